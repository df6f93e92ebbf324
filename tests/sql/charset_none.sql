-- charset: NONE
-- A database of the character set NONE: lrTrim's WIN1251 argument makes
-- the server convert a text literal (UTF-8, the connection's) to
-- Windows-1251, so Cyrillic comes back right.  Columns of NONE hold bytes
-- without a character set, which the server hands over as they are: bytes
-- written as Windows-1251 come back right, bytes written as UTF-8 are
-- taken as Windows-1251 characters.
SET LIST ON;
CREATE TABLE PERSON (ID INTEGER, NAME VARCHAR(100));
COMMIT;
INSERT INTO PERSON VALUES (1, CAST('  Щука Иванова ' AS VARCHAR(100) CHARACTER SET WIN1251));
INSERT INTO PERSON VALUES (2, '  Щука Иванова ');
COMMIT;
SELECT '[' || lrTrim('  Щука Иванова ') || ']' AS LITERAL FROM RDB$DATABASE;
SELECT ID, OCTET_LENGTH(NAME) AS BYTES, '[' || lrTrim(NAME) || ']' AS TRIMMED FROM PERSON ORDER BY ID;
SELECT lrTrim('Café') AS LACKING FROM RDB$DATABASE;
-- The UTF8 declarations: literals arrive as UTF-8.
SELECT udf_translit('Щука') AS TRANSLIT, UDF_StrReplace_Utf8('Да да', 'да', 'нет') AS REPLW FROM RDB$DATABASE;

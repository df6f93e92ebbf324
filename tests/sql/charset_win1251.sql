-- charset: WIN1251
-- A WIN1251 database: its columns hold Windows-1251, the UTF8 declarations
-- get their texts converted to UTF-8 and the results converted back, and
-- lrTrim's WIN1251 argument gets the column's bytes unconverted.
SET LIST ON;
CREATE TABLE PERSON (ID INTEGER, NAME VARCHAR(100), SHOWN VARCHAR(100));
COMMIT;
SELECT TRIM(RDB$CHARACTER_SET_NAME) AS DATABASE_CHARSET FROM RDB$DATABASE;
INSERT INTO PERSON VALUES (1, '  Щука Иванова ', NULL);
INSERT INTO PERSON VALUES (2, 'Ёлкин «Ёж»', NULL);
COMMIT;
SELECT '[' || lrTrim('  Щука Иванова ') || ']' AS LITERAL FROM RDB$DATABASE;
SELECT ID, '[' || lrTrim(NAME) || ']' AS TRIMMED, udf_translit(NAME) AS TRANSLIT,
       udf_QuotedStrU(NAME, '') AS QUOTED, UDF_StrReplace(NAME, 'Ё', 'Е') AS REPL,
       UDF_StrReplace_Utf8(NAME, 'Ё', 'Е') AS REPLW, UDF_cmp_transcript(NAME, NAME) AS SAME,
       UDF_UTF8String_Is_Valid(NAME, 1251) AS VALID
  FROM PERSON ORDER BY ID;
-- Results into WIN1251 columns.
UPDATE PERSON SET SHOWN = lrTrim(NAME) || ', ' || UDF_Integer_In_Words_New(ID, 2, 1);
SELECT SHOWN FROM PERSON ORDER BY ID;
-- A character that Windows-1251 lacks: the server's transliteration error,
-- for a text literal and for a result into a WIN1251 column alike.
SELECT lrTrim('Café') AS LACKING FROM RDB$DATABASE;
UPDATE PERSON SET SHOWN = UDF_StrReplace_Utf8(NAME, 'Щ', '中') WHERE ID = 1;
COMMIT;
-- Expression indexes over WIN1251 columns, used by the optimiser.
CREATE INDEX IX_PERSON_TRANSLIT ON PERSON COMPUTED BY (udf_translit(NAME));
CREATE INDEX IX_PERSON_TRIM ON PERSON COMPUTED BY (lrTrim(NAME));
COMMIT;
SET PLAN ON;
SELECT ID FROM PERSON WHERE udf_translit(NAME) STARTING WITH 'Jolkin';
SELECT ID FROM PERSON WHERE lrTrim(NAME) = 'Щука Иванова';

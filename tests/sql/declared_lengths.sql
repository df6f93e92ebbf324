-- The default declarations (sql/KX_UDF_u8.sql) in ordinary SQL on a UTF8
-- database with the default page size: a view of every text function, the
-- expression indexes the optimiser uses, texts of 255 characters, and what
-- a result longer than declared gives.
SET LIST ON;
CREATE TABLE PERSON (ID INTEGER, NAME VARCHAR(100), CITY VARCHAR(100));
COMMIT;
INSERT INTO PERSON VALUES (1, '  Щука Иванова ', 'Москва');
INSERT INTO PERSON VALUES (2, 'Ёлкин', 'Київ');
COMMIT;

-- Every text function over the two columns in one view (with 8191
-- characters a view's row holds one such column, not two).
CREATE VIEW PERSON_TEXTS AS SELECT
  lrTrim(NAME) AS TRIM_NAME, udf_QuotedStrU(NAME, '') AS QUOTED_NAME,
  UDF_StrReplace(NAME, 'а', 'a') AS REPL_NAME, UDF_StrReplace_Utf8(NAME, 'а', 'a') AS REPLW_NAME,
  udf_translit(NAME) AS TRANSLIT_NAME, UDF_Test1(NAME, 2) AS T1_NAME, UDF_Test2(NAME, 2) AS T2_NAME,
  UDF_cmp_transcript(NAME, CITY) AS SAME_SHAPE, UDF_UTF8String_Is_Valid(NAME, 1252) AS NAME_IN_1252,
  lrTrim(CITY) AS TRIM_CITY, udf_QuotedStrU(CITY, 'U') AS QUOTED_CITY,
  UDF_StrReplace(CITY, 'а', 'a') AS REPL_CITY, UDF_StrReplace_Utf8(CITY, 'ї', 'i') AS REPLW_CITY,
  udf_translit(CITY) AS TRANSLIT_CITY, UDF_Test1(CITY, 2) AS T1_CITY, UDF_Test2(CITY, 2) AS T2_CITY,
  UDF_UTF8String_Is_Valid(CITY, 1251) AS CITY_IN_1251,
  UDF_Trans(1, 1, ID) AS LABEL, UDF_RoundStr(ID / 3.0, 2) AS ID_THIRD,
  UDF_Integer_In_Words(ID) AS ID_WORDS, UDF_Integer_In_Words_New(ID, 2, 1) AS ID_WORDS_RU,
  OCTET_LENGTH(UDF_GetChar(ID) || UDF_GetChar_1() || UDF_GetChar_9() || UDF_GetChar_10() || UDF_GetChar_13()) AS CHARS,
  UDF_DecimalSeparator() AS DECIMAL_SEP, CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH
FROM PERSON;
COMMIT;
SELECT * FROM PERSON_TEXTS ORDER BY TRIM_NAME;
-- Its row, in bytes, against the 65535 a record may hold.
SELECT SUM(F.RDB$FIELD_LENGTH) AS VIEW_ROW_BYTES
  FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE
 WHERE R.RDB$RELATION_NAME = 'PERSON_TEXTS';

-- Expression indexes without a CAST, and the optimiser uses them.
CREATE INDEX IX_PERSON_TRANSLIT ON PERSON COMPUTED BY (udf_translit(NAME));
CREATE INDEX IX_PERSON_TRIM ON PERSON COMPUTED BY (lrTrim(NAME));
COMMIT;
SET PLAN ON;
SELECT ID FROM PERSON WHERE udf_translit(NAME) = 'Jolkin';
SELECT ID FROM PERSON WHERE lrTrim(NAME) = 'Щука Иванова';
SELECT ID FROM PERSON WHERE lrTrim(NAME) STARTING WITH 'Щу';
SET PLAN OFF;

-- Every text argument takes 255 characters whole, of any width (two-byte
-- Щ, three-byte № and €, four-byte 😀).
SELECT CHAR_LENGTH(lrTrim(LPAD('', 255, 'Щ'))) AS TRIM_255,
       CHAR_LENGTH(udf_QuotedStrU(LPAD('', 255, 'Щ'), LPAD('', 255, 'x'))) AS QUOTED_255,
       UDF_StrReplace(LPAD('', 255, 'Щ'), LPAD('', 255, 'Щ'), LPAD('', 255, '№')) = LPAD('', 255, '№') AS REPL_255,
       UDF_StrReplace_Utf8(LPAD('', 255, '№'), LPAD('', 255, '№'), LPAD('', 255, 'Щ')) = LPAD('', 255, 'Щ') AS REPLW_255,
       udf_translit(LPAD('', 255, '€')) = LPAD('', 255, '€') AS TRANSLIT_255,
       UDF_cmp_transcript(LPAD('', 255, 'Щ'), LPAD('', 255, 'Щ')) AS TRANSCRIPT_255,
       UDF_UTF8String_Is_Valid(LPAD('', 255, '№'), 1251) AS VALID_255,
       UDF_Test1(LPAD('', 255, '№'), 1) = LPAD('', 255, '№') AS T1_255,
       CHAR_LENGTH(UDF_Test2(LPAD('', 255, '😀'), 1)) AS T2_255_FOUR_BYTE
  FROM RDB$DATABASE;
-- A result as long as the function can make it: quoted, 2 + 4 * 255 in
-- mode U (each byte of a four-byte form one ANSI character), 2 + 2 * 255
-- apostrophes otherwise.
SELECT CHAR_LENGTH(udf_QuotedStrU(LPAD('', 255, '😀'), 'U')) AS QUOTED_U_LONGEST,
       CHAR_LENGTH(udf_QuotedStrU(LPAD('', 255, ''''), '')) AS QUOTED_LONGEST
  FROM RDB$DATABASE;
-- A 256th character is the server's "string right truncation".
SELECT lrTrim(LPAD('', 256, 'a')) FROM RDB$DATABASE;
SELECT udf_QuotedStrU('a', LPAD('', 256, 'U')) FROM RDB$DATABASE;
SELECT UDF_StrReplace('a', 'a', LPAD('', 256, 'a')) FROM RDB$DATABASE;
SELECT UDF_StrReplace_Utf8(LPAD('', 256, 'a'), 'a', 'b') FROM RDB$DATABASE;
SELECT udf_translit(LPAD('', 256, 'a')) FROM RDB$DATABASE;
SELECT UDF_cmp_transcript('a', LPAD('', 256, 'a')) FROM RDB$DATABASE;
SELECT UDF_UTF8String_Is_Valid(LPAD('', 256, 'a'), 1251) FROM RDB$DATABASE;
SELECT UDF_Test1(LPAD('', 256, 'a'), 1) FROM RDB$DATABASE;

-- A result longer than declared: the server keeps its first 4 * 509 = 2036
-- bytes.  Where that cut falls between characters it counts too many of
-- them, "string right truncation"; where it falls inside a character
-- (three-byte №: 2036 = 3 * 678 + 2), what it kept is no UTF-8, "Malformed
-- string".
SELECT UDF_Test1('№', 510) AS CUT_BETWEEN FROM RDB$DATABASE;
SELECT UDF_Test1('№', 10922) AS CUT_INSIDE FROM RDB$DATABASE;
SELECT UDF_StrReplace(LPAD('', 255, 'a'), 'a', '№№') AS REPLACE_CUT_BETWEEN FROM RDB$DATABASE;
SELECT UDF_StrReplace(LPAD('', 255, 'a'), 'a', '№№№') AS REPLACE_CUT_INSIDE FROM RDB$DATABASE;
-- An argument alike: the server keeps 4 * 255 = 1020 bytes of it.
SELECT udf_translit(LPAD('', 400, '№')) AS ARG_CUT_BETWEEN FROM RDB$DATABASE;
SELECT udf_translit('a' || LPAD('', 400, '№')) AS ARG_CUT_INSIDE FROM RDB$DATABASE;

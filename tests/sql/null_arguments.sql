-- env: LC_ALL=C
-- An SQL NULL argument: the declarations have no NULL keyword, so the
-- server passes 0 for an integer or a double and the empty text for a
-- string.  No function returns NULL for it, and in a WHERE clause a NULL
-- column then matches what 0 or the empty text matches.
SET LIST ON;
SELECT UDF_Abs(NULL) AS ABS_NULL, UDF_Round(NULL, 2) AS ROUND_NULL, UDF_Round(2.5, NULL) AS ROUND_COUNT_NULL,
       UDF_Power(NULL, 2) AS POWER_NULL, UDF_Power(2, NULL) AS POWER_EXP_NULL,
       UDF_Div(7, NULL) AS DIV_BY_NULL, UDF_Mod(NULL, 7) AS MOD_NULL, UDF_Ceil(NULL) AS CEIL_NULL,
       UDF_RoundStr(NULL, 2) AS ROUNDSTR_NULL, UDF_Integer_In_Words(NULL) AS WORDS_NULL,
       UDF_Integer_In_Words_New(5, NULL, NULL) AS WORDS_MODE_NULL,
       UDF_Random(NULL) AS RANDOM_NULL, UDF_GetChar(NULL) = '' AS GETCHAR_NULL_EMPTY
  FROM RDB$DATABASE;
SELECT lrTrim(NULL) IS NULL AS TRIM_IS_NULL, '[' || lrTrim(NULL) || ']' AS TRIM_NULL,
       udf_QuotedStrU(NULL, NULL) AS QUOTED_NULL, udf_QuotedStrU('Да', NULL) AS QUOTED_MODE_NULL,
       UDF_StrReplace(NULL, 'a', 'b') = '' AS REPL_TEXT_NULL, UDF_StrReplace('abc', NULL, 'x') AS REPL_PATTERN_NULL,
       UDF_StrReplace_Utf8('abc', 'b', NULL) AS REPLW_REPLACEMENT_NULL,
       '[' || udf_translit(NULL) || ']' AS TRANSLIT_NULL, UDF_cmp_transcript(NULL, '') AS TRANSCRIPT_NULL,
       UDF_UTF8String_Is_Valid(NULL, 1251) AS VALID_NULL, UDF_Test1('ab', NULL) = '' AS T1_COUNT_NULL,
       UDF_Test2(NULL, 3) = '' AS T2_TEXT_NULL
  FROM RDB$DATABASE;

-- In a WHERE clause: NULL names and amounts count as empty and 0.
CREATE TABLE PAYMENT (ID INTEGER, NAME VARCHAR(40), AMOUNT DOUBLE PRECISION);
COMMIT;
INSERT INTO PAYMENT VALUES (1, 'Щука', 10);
INSERT INTO PAYMENT VALUES (2, '   ', 0);
INSERT INTO PAYMENT VALUES (3, NULL, NULL);
COMMIT;
SELECT CAST(LIST(ID) AS VARCHAR(20)) AS BLANK_NAMES FROM PAYMENT WHERE lrTrim(NAME) = '';
SELECT CAST(LIST(ID) AS VARCHAR(20)) AS ZERO_AMOUNTS FROM PAYMENT WHERE UDF_Round(AMOUNT, 2) = 0;
SELECT COUNT(*) AS NULL_RESULTS FROM PAYMENT WHERE udf_translit(NAME) IS NULL;
-- To keep NULL out, test the column itself.
SELECT CAST(LIST(ID) AS VARCHAR(20)) AS BLANK_NOT_NULL FROM PAYMENT WHERE NAME IS NOT NULL AND lrTrim(NAME) = '';

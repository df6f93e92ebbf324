-- Run by two attachments to the server at once.  Each first waits until
-- the other is attached too (both have written their attachment number),
-- so the calls below really run side by side; then it calls a function of
-- every family.  The server runs under LC_ALL=C with the default ANSI code
-- page 1251 and a translation file udf_trans_p$1_l$2.ktb beside it.
SET LIST ON;
INSERT INTO rendezvous VALUES (CURRENT_CONNECTION);
COMMIT;
-- Read committed, to see the other attachment's row as soon as it commits.
SET TRANSACTION READ COMMITTED;
SET TERM ^;
EXECUTE BLOCK RETURNS (both_attached INTEGER) AS
  DECLARE tries INTEGER = 0;
BEGIN
  both_attached = 0;
  WHILE (both_attached = 0 AND tries < 400) DO
  BEGIN
    SELECT IIF(COUNT(*) = 2, 1, 0) FROM rendezvous INTO :both_attached;
    IF (both_attached = 0) THEN
      tries = tries + 1 + UDF_Sleep(25);
  END
  SUSPEND;
END^
SET TERM ;^
COMMIT;

-- Characters and separators; rounding and arithmetic.
SELECT UDF_DecimalSeparator() AS decimal_separator,
       OCTET_LENGTH(UDF_GetChar_13()) AS cr_length,
       UDF_Round(1.005, 2) AS round_1_005,
       UDF_Round_Bank(2.5, 0) AS bank_2_5,
       UDF_RoundStr(3.14159, 2) AS roundstr,
       UDF_Div(-7, 2) AS div_minus_7_2,
       UDF_Mod(-7, 2) AS mod_minus_7_2,
       UDF_Power(2, 10) AS power_2_10
  FROM RDB$DATABASE;
-- Text editing.
SELECT '[' || lrTrim('  ab  ') || ']' AS lrtrim,
       udf_QuotedStrU('it''s', '') AS quoted,
       UDF_StrReplace('aaa', 'aa', 'b') AS str_replace,
       UDF_StrReplace_Utf8('Да да', 'да', 'нет') AS str_replace_utf8
  FROM RDB$DATABASE;
-- Numbers in words.
SELECT UDF_Integer_In_Words(1015) AS words_en,
       UDF_Integer_In_Words_New(21001, 2, 1) AS words_ru
  FROM RDB$DATABASE;
-- Transliteration, transcription and the code-page test.
SELECT udf_translit('Щука, Ёлка, № 5') AS translit,
       UDF_cmp_transcript('КОТ', 'KOT') AS transcript_same,
       UDF_cmp_transcript('кот', 'kot') AS transcript_differs,
       UDF_UTF8String_Is_Valid('Привет', 1251) AS valid_1251,
       UDF_UTF8String_Is_Valid('Привет', 1252) AS valid_1252
  FROM RDB$DATABASE;
-- Translation, from the file beside the server's executable.
SELECT UDF_Trans(1, 2, 1) AS trans_1,
       UDF_Trans(1, 2, 3) AS trans_3,
       UDF_Trans(1, 2, 4) = '' AS trans_missing
  FROM RDB$DATABASE;
-- Test and timing.
SELECT UDF_Test1('ab', 3) AS test1,
       UDF_Test2('Да', 2) AS test2,
       UDF_Sleep(10) AS slept
  FROM RDB$DATABASE;

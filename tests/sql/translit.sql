-- env: LC_ALL=C
-- Transliteration, comparison by transcription class and the code-page
-- round trip under the default ANSI code page 1251.
SET LIST ON;
SELECT udf_translit('Щука') AS SHCHUKA, udf_translit('ЩУКА') AS SHCHUKA_CAPS,
       udf_translit('Ёлка') AS JOLKA, udf_translit('№ 5') AS NUMBER_SIGN,
       udf_translit('25°') AS DEGREES, udf_translit('«Да» и “да”') AS QUOTES,
       udf_translit('Съешь же ещё этих мягких французских булок, да выпей чаю.') AS PANGRAM,
       udf_translit('Київ, Ґанок, Ђак') AS OTHER_CYRILLIC,
       udf_translit('Café, 中文') AS LACKING
  FROM RDB$DATABASE;
-- A four-byte character empties the whole text; the empty text stays empty,
-- and NULL comes in as the empty text.
SELECT '[' || udf_translit('Щука 😀') || ']' AS FOUR_BYTE, '[' || udf_translit('') || ']' AS EMPTY,
       udf_translit(NULL) IS NULL AS NULL_IS_NULL, '[' || udf_translit(NULL) || ']' AS NULL_ARG
  FROM RDB$DATABASE;
-- Up to four times longer, declared 509 characters (the longest an index
-- keys): 127 letters Щ pass whatever they are, 255 characters pass when
-- their letters fit; past that the server refuses the result (8000 through
-- the long declarations: long_results.sql).
SELECT CHAR_LENGTH(udf_translit(LPAD('', 127, 'Щ'))) AS LONG_OK,
       CHAR_LENGTH(udf_translit(LPAD('', 255, 'a'))) AS ASCII_255,
       CHAR_LENGTH(udf_translit(LPAD('', 254, 'Ж') || 'a')) AS ZH_254
  FROM RDB$DATABASE;
SELECT CHAR_LENGTH(udf_translit(LPAD('', 128, 'Щ'))) AS TOO_LONG FROM RDB$DATABASE;
SELECT CHAR_LENGTH(udf_translit(LPAD('', 255, 'Ж'))) AS ZH_255 FROM RDB$DATABASE;

-- Positions count characters of the ANSI text, not UTF-8 bytes.
SELECT UDF_cmp_transcript('КОТ', 'KOT') AS CYR_LAT_CAPS, UDF_cmp_transcript('кот', 'kot') AS CYR_LAT_SMALL,
       UDF_cmp_transcript('А', 'a') AS CASE_COUNTS,
       UDF_cmp_transcript('“Привет”', '"Привет"') AS TYPO_QUOTES,
       UDF_cmp_transcript('«Привет»', '"Привет"') AS ANGLE_QUOTES,
       UDF_cmp_transcript('a – b — c', 'a - b - c') AS DASHES,
       UDF_cmp_transcript('abc', 'ab') AS PREFIX, UDF_cmp_transcript('', '') AS BOTH_EMPTY,
       UDF_cmp_transcript('😀', '') AS FOUR_BYTE_IS_EMPTY, UDF_cmp_transcript('Вася', 'Bacя') AS MIXED_SCRIPTS
  FROM RDB$DATABASE;

-- Only the low 16 bits of the code page count (66787 is 65536 + 1251, -1 is
-- 65535, which names no page); NULL arguments arrive as '' and 0.
SELECT UDF_UTF8String_Is_Valid('Привет', 1251) AS CYR_1251, UDF_UTF8String_Is_Valid('Привет', 866) AS CYR_866,
       UDF_UTF8String_Is_Valid('Привет', 65001) AS CYR_UTF8, UDF_UTF8String_Is_Valid('Привет', 1252) AS CYR_1252,
       UDF_UTF8String_Is_Valid('Привет', 0) AS CYR_ANSI, UDF_UTF8String_Is_Valid('Привет', 66787) AS CYR_66787,
       UDF_UTF8String_Is_Valid('Hello', -1) AS ASCII_65535, UDF_UTF8String_Is_Valid('', 12345) AS EMPTY_NO_PAGE,
       UDF_UTF8String_Is_Valid('“x”', 1251) AS QUOTES_1251, UDF_UTF8String_Is_Valid('“x”', 866) AS QUOTES_866,
       UDF_UTF8String_Is_Valid('Café', 1251) AS BEST_FIT, UDF_UTF8String_Is_Valid('中', 1251) AS DEFAULT_CHAR,
       UDF_UTF8String_Is_Valid('aЖ€中', 65001) AS BMP_UTF8, UDF_UTF8String_Is_Valid('a😀', 65001) AS FOUR_BYTE_UTF8,
       UDF_UTF8String_Is_Valid(NULL, 1251) AS NULL_TEXT, UDF_UTF8String_Is_Valid('x', NULL) AS NULL_PAGE
  FROM RDB$DATABASE;

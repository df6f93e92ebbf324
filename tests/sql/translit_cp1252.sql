-- env: LC_ALL=C
-- env: KX_UDF_ANSI_CODEPAGE=1252
-- The same functions with the ANSI code page 1252: the tables work on the
-- bytes, so Latin letters with accents now take the places of Cyrillic ones,
-- and Cyrillic text is lost to the default character.
SET LIST ON;
SELECT udf_translit('Щука') AS SHCHUKA, udf_translit('Café') AS CAFE, udf_translit('Ä Ñ ÿ') AS ACCENTS,
       udf_translit('«Da» © 25°') AS SIGNS, udf_translit('¿Qué?') AS BF_KEPT,
       '[' || udf_translit('Café 😀') || ']' AS FOUR_BYTE
  FROM RDB$DATABASE;
SELECT UDF_cmp_transcript('КОТ', 'KOT') AS CYR_LAT, UDF_cmp_transcript('КОТ', 'ДОМ') AS ANY_CYRILLIC,
       UDF_cmp_transcript('Àb', 'Ab') AS A_GRAVE, UDF_cmp_transcript('“x”', '"x"') AS TYPO_QUOTES
  FROM RDB$DATABASE;
SELECT UDF_UTF8String_Is_Valid('Привет', 0) AS CYR_ANSI, UDF_UTF8String_Is_Valid('Café', 0) AS LATIN_ANSI,
       UDF_UTF8String_Is_Valid('Привет', 1251) AS CYR_1251, UDF_UTF8String_Is_Valid('Café', 1) AS LATIN_OEM_850
  FROM RDB$DATABASE;
-- lrTrim under another page: the default declaration hands it Windows-1251
-- bytes, which page 1252 reads as other letters (Щ is Ù there); declared in
-- the page's own character set, as README.md shows, it is right.
DECLARE EXTERNAL FUNCTION lrTrim_1252
    CSTRING(255) CHARACTER SET WIN1252
    RETURNS CSTRING(255) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'lrTrim' MODULE_NAME 'KX_UDF_u8';
COMMIT;
SELECT '[' || lrTrim(' Щука ') || ']' AS DEFAULT_DECLARED, '[' || lrTrim_1252(' Café ') || ']' AS DECLARED_1252
  FROM RDB$DATABASE;

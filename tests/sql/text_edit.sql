-- Trimming, quoting and both replaces through the server.  The ANSI code
-- page is the default, Windows-1251.  The server passes only valid UTF-8, so
-- bytes are shown in hex through OCTETS where they matter.
SET LIST ON;

-- lrTrim: control characters and blanks go at both ends only.  Its argument
-- is declared WIN1251, so the server hands it Windows-1251 bytes and
-- Cyrillic comes back right; the no-break space (A0) stays.
SELECT '[' || lrTrim('  ab ' || ASCII_CHAR(9)) || ']' AS TRIMMED,
       '[' || lrTrim(ASCII_CHAR(13) || ASCII_CHAR(10) || ' a b ' || ASCII_CHAR(1)) || ']' AS INSIDE_STAYS,
       CHAR_LENGTH(lrTrim(' ' || ASCII_CHAR(9) || ASCII_CHAR(13) || ASCII_CHAR(10))) AS ONLY_BLANKS,
       CHAR_LENGTH(lrTrim('')) AS EMPTY,
       CAST(lrTrim(' Да ') AS VARCHAR(40) CHARACTER SET OCTETS) AS DA_BYTES,
       '[' || lrTrim('  Щука Иванова ') || ']' AS CYRILLIC,
       CAST(lrTrim('  a  ') AS VARCHAR(40) CHARACTER SET OCTETS) AS NBSP_BYTES
  FROM RDB$DATABASE;
-- A character that Windows-1251 lacks: the server's own transliteration error.
SELECT lrTrim(' Café ') AS LACKING FROM RDB$DATABASE;

-- udf_QuotedStrU: apostrophes doubled; mode U alone converts.
SELECT udf_QuotedStrU('it''s', '') AS PLAIN, udf_QuotedStrU('it''s', 'U') AS MODE_U,
       udf_QuotedStrU('', '') AS EMPTY, udf_QuotedStrU('''', 'x') AS APOSTROPHE,
       udf_QuotedStrU('Да', '') AS DA_UNCHANGED, udf_QuotedStrU('Да', 'U ') AS U_BLANK_IS_NO_MODE,
       CAST(udf_QuotedStrU('Да', 'u') AS VARCHAR(40) CHARACTER SET OCTETS) AS DA_MODE_U
  FROM RDB$DATABASE;

-- Mode U with ANSI text: the declaration README.md shows, its text in the
-- ANSI page's character set.  Other modes would hand back Windows-1251
-- bytes as UTF-8, which the server refuses.
DECLARE EXTERNAL FUNCTION udf_QuotedStrU_1251
    CSTRING(255) CHARACTER SET WIN1251,
    CSTRING(255) CHARACTER SET UTF8
    RETURNS CSTRING(512) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'udf_QuotedStrU' MODULE_NAME 'KX_UDF_u8';
COMMIT;
SELECT udf_QuotedStrU_1251('Щука''s', 'U') AS ANSI_MODE_U,
       CHAR_LENGTH(udf_QuotedStrU_1251(LPAD('', 255, ''''), 'U')) AS LONGEST
  FROM RDB$DATABASE;
SELECT udf_QuotedStrU_1251('Щука', '') AS ANSI_NO_MODE FROM RDB$DATABASE;

-- Both replaces: all occurrences, left to right, case matters.
SELECT UDF_StrReplace('Да да', 'да', 'нет') AS ANSI_CYR, UDF_StrReplace_Utf8('Да да', 'да', 'нет') AS WIDE_CYR,
       UDF_StrReplace('aaa', 'aa', 'b') AS ANSI_NO_OVERLAP, UDF_StrReplace_Utf8('aaa', 'aa', 'b') AS WIDE_NO_OVERLAP,
       UDF_StrReplace('aXa', 'a', 'aa') AS ANSI_NOT_AGAIN, UDF_StrReplace_Utf8('aXa', 'a', 'aa') AS WIDE_NOT_AGAIN,
       UDF_StrReplace('abc', '', 'x') AS ANSI_EMPTY_PATTERN, UDF_StrReplace_Utf8('abc', '', 'x') AS WIDE_EMPTY_PATTERN,
       UDF_StrReplace('a-b-c', '-', '') AS ANSI_DELETE, UDF_StrReplace_Utf8('a-b-c', '-', '') AS WIDE_DELETE,
       UDF_StrReplace('a', 'A', 'x') AS ANSI_CASE, UDF_StrReplace_Utf8('a', 'A', 'x') AS WIDE_CASE,
       CHAR_LENGTH(UDF_StrReplace('', 'a', 'x')) AS ANSI_EMPTY_TEXT,
       CHAR_LENGTH(UDF_StrReplace_Utf8('', 'a', 'x')) AS WIDE_EMPTY_TEXT
  FROM RDB$DATABASE;

-- A character that Windows-1251 lacks becomes ? in the 8-bit replace and
-- stays in the wide one; one beyond U+FFFF empties its argument in both.
SELECT UDF_StrReplace('?中', '中', 'x') AS ANSI_LACKING, UDF_StrReplace_Utf8('?中', '中', 'x') AS WIDE_LACKING,
       UDF_StrReplace('中', 'a', 'x') AS ANSI_SUBSTITUTE,
       CHAR_LENGTH(UDF_StrReplace('a😀b', 'a', 'x')) AS ANSI_ASTRAL_TEXT,
       CHAR_LENGTH(UDF_StrReplace_Utf8('a😀b', 'a', 'x')) AS WIDE_ASTRAL_TEXT,
       UDF_StrReplace_Utf8('abc', 'b', '😀') AS WIDE_ASTRAL_REPLACEMENT
  FROM RDB$DATABASE;

-- A text as long as declared: 63 occurrences in 252 characters (378 bytes);
-- long_results.sql has 8000 characters through the long declarations.
SELECT OCTET_LENGTH(UDF_StrReplace_Utf8(UDF_Test2('abда', 63), 'да', 'x')) AS WIDE_LONG,
       UDF_StrReplace_Utf8(UDF_Test2('abда', 63), 'да', 'x') = UDF_Test2('abx', 63) AS WIDE_LONG_OK,
       UDF_StrReplace(UDF_Test2('abда', 63), 'да', 'x') = UDF_Test2('abx', 63) AS ANSI_LONG_OK
  FROM RDB$DATABASE;

-- A result up to the declared 509 characters passes, a longer one is the
-- server's clean error.
SELECT CHAR_LENGTH(UDF_StrReplace_Utf8(LPAD('c', 255, 'a'), 'a', 'bb')) AS LONGEST FROM RDB$DATABASE;
SELECT UDF_StrReplace_Utf8(LPAD('', 255, 'a'), 'a', 'bb') AS TOO_LONG FROM RDB$DATABASE;

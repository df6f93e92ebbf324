-- Trimming, quoting and both replaces through the server.  The ANSI code
-- page is the default, Windows-1251.  The server passes only valid UTF-8, so
-- bytes are shown in hex through OCTETS where they matter.
SET LIST ON;

-- lrTrim: control characters and blanks go at both ends only; the bytes are
-- read as Windows-1251, so UTF-8 Cyrillic comes back as other characters.
SELECT '[' || lrTrim('  ab ' || ASCII_CHAR(9)) || ']' AS TRIMMED,
       '[' || lrTrim(ASCII_CHAR(13) || ASCII_CHAR(10) || ' a b ' || ASCII_CHAR(1)) || ']' AS INSIDE_STAYS,
       CHAR_LENGTH(lrTrim(' ' || ASCII_CHAR(9) || ASCII_CHAR(13) || ASCII_CHAR(10))) AS ONLY_BLANKS,
       CHAR_LENGTH(lrTrim('')) AS EMPTY,
       CAST(lrTrim(' Да ') AS VARCHAR(40) CHARACTER SET OCTETS) AS DA_AS_1251,
       lrTrim(' Да ') AS DA_SHOWN
  FROM RDB$DATABASE;

-- udf_QuotedStrU: apostrophes doubled; mode U alone converts.
SELECT udf_QuotedStrU('it''s', '') AS PLAIN, udf_QuotedStrU('it''s', 'U') AS MODE_U,
       udf_QuotedStrU('', '') AS EMPTY, udf_QuotedStrU('''', 'x') AS APOSTROPHE,
       udf_QuotedStrU('Да', '') AS DA_UNCHANGED, udf_QuotedStrU('Да', 'U ') AS U_BLANK_IS_NO_MODE,
       CAST(udf_QuotedStrU('Да', 'u') AS VARCHAR(40) CHARACTER SET OCTETS) AS DA_MODE_U
  FROM RDB$DATABASE;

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

-- A long text: 2000 occurrences in 8000 characters (12000 bytes).
SELECT OCTET_LENGTH(UDF_StrReplace_Utf8(UDF_Test2('abда', 2000), 'да', 'x')) AS WIDE_LONG,
       UDF_StrReplace_Utf8(UDF_Test2('abда', 2000), 'да', 'x') = UDF_Test2('abx', 2000) AS WIDE_LONG_OK,
       UDF_StrReplace(UDF_Test2('abда', 2000), 'да', 'x') = UDF_Test2('abx', 2000) AS ANSI_LONG_OK
  FROM RDB$DATABASE;

-- A result longer than the declared 8191 characters is the server's clean error.
SELECT UDF_StrReplace_Utf8(UDF_Test2('a', 5000), 'a', 'bb') AS TOO_LONG FROM RDB$DATABASE;

-- script: long
-- The long declarations (sql/KX_UDF_u8_long.sql, 8191 characters).
-- The server reads the length of a string result in 16 bits.  Results too
-- long for any declaration are handed over so that it refuses them with
-- "string right truncation" rather than showing them cut short, however
-- long they are.
SET LIST ON;
SELECT CHAR_LENGTH(UDF_Test1('ab', 16382)) AS LONGEST_ASCII FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('a', 65535)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('a', 65536)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test2('ab', 100000)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('Да', 100000)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_StrReplace_Utf8(UDF_Test2('a', 8000), 'a', 'Щука')) FROM RDB$DATABASE;

-- Long texts pass whole through the long declarations: 8000 characters
-- into the replaces, 8190 out of the repeats, four times 2000 out of the
-- transliteration.
SELECT OCTET_LENGTH(UDF_StrReplace_Utf8(UDF_Test2('abда', 2000), 'да', 'x')) AS WIDE_LONG,
       UDF_StrReplace_Utf8(UDF_Test2('abда', 2000), 'да', 'x') = UDF_Test2('abx', 2000) AS WIDE_LONG_OK,
       UDF_StrReplace(UDF_Test2('abда', 2000), 'да', 'x') = UDF_Test2('abx', 2000) AS ANSI_LONG_OK,
       OCTET_LENGTH(UDF_Test1('abc', 2730)) AS T1_LONG, UDF_Test1('abc', 2730) = UDF_Test2('abc', 2730) AS SAME,
       CHAR_LENGTH(udf_translit(LPAD('', 2000, 'Щ'))) AS TRANSLIT_LONG,
       CHAR_LENGTH(lrTrim(' ' || LPAD('', 8190, 'Щ'))) AS TRIM_LONG
  FROM RDB$DATABASE;
SELECT UDF_StrReplace_Utf8(UDF_Test2('a', 5000), 'a', 'bb') AS TOO_LONG FROM RDB$DATABASE;
SELECT CHAR_LENGTH(udf_translit(LPAD('', 2100, 'Щ'))) AS TRANSLIT_TOO_LONG FROM RDB$DATABASE;

-- The server keeps the first 4 * 8191 = 32764 bytes of a longer result.
-- Where that cut falls between characters, it counts too many of them:
-- "string right truncation"; where it falls inside a character (three-byte
-- characters, 32764 = 3 * 10921 + 1), what it kept is no UTF-8: "Malformed
-- string".
SELECT CHAR_LENGTH(UDF_Test1('Да', 8192)) AS CUT_BETWEEN FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('№', 10922)) AS CUT_INSIDE FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_StrReplace(LPAD('', 8191, 'a'), 'a', '№№')) AS REPLACE_CUT_INSIDE FROM RDB$DATABASE;

-- env: LC_ALL=C
-- Numbers in words, English and Russian, under the default ANSI code page 1251.
SET LIST ON;
-- English: the brackets show the blank that "zero " keeps; whole hundreds
-- have no "and" after them; a negative number reads as its unsigned 32 bits.
SELECT '[' || UDF_Integer_In_Words(0) || ']' AS ZERO,
       UDF_Integer_In_Words(15) AS TEEN,
       UDF_Integer_In_Words(115) AS HUNDRED_AND_TEEN,
       UDF_Integer_In_Words(1015) AS THOUSAND_AND_TEEN,
       UDF_Integer_In_Words(1100) AS WHOLE_HUNDRED,
       UDF_Integer_In_Words(100000) AS HUNDRED_THOUSAND,
       UDF_Integer_In_Words(2015000000) AS MILLIARD,
       UDF_Integer_In_Words(2147483647) AS INT_MAX,
       UDF_Integer_In_Words(-2147483648) AS INT_MIN,
       UDF_Integer_In_Words(-1) AS MINUS_ONE
  FROM RDB$DATABASE;
-- Russian (mode 1): 2 feminine, 3 neuter, other codes masculine, by the low
-- 8 bits of the code (258 is 2, -254 is 2, 259 is 3).
SELECT UDF_Integer_In_Words_New(1, 1, 1) AS ONE_M,
       UDF_Integer_In_Words_New(1, 2, 1) AS ONE_F,
       UDF_Integer_In_Words_New(1, 3, 1) AS ONE_N,
       UDF_Integer_In_Words_New(1, 0, 1) AS ONE_CODE_0,
       UDF_Integer_In_Words_New(1, 258, 1) AS ONE_CODE_258,
       UDF_Integer_In_Words_New(1, -254, 1) AS ONE_CODE_M254,
       UDF_Integer_In_Words_New(1, 259, 1) AS ONE_CODE_259,
       UDF_Integer_In_Words_New(22, 2, 1) AS TWENTY_TWO_F,
       UDF_Integer_In_Words_New(1001000, 3, 1) AS GENDER_NOT_IN_THOUSANDS,
       UDF_Integer_In_Words_New(2000, 1, 1) AS THOUSANDS_FEMININE,
       UDF_Integer_In_Words_New(5000000, 1, 1) AS MILLIONS,
       UDF_Integer_In_Words_New(-2147483648, 1, 1) AS INT_MIN,
       UDF_Integer_In_Words_New(-1, 2, 1) AS MINUS_ONE
  FROM RDB$DATABASE;
-- Cyrillic arrives as UTF-8: two bytes a letter, equal to a literal.
SELECT UDF_Integer_In_Words_New(0, 1, 1) AS NOL,
       CHAR_LENGTH(UDF_Integer_In_Words_New(0, 1, 1)) AS NOL_CHARS,
       OCTET_LENGTH(UDF_Integer_In_Words_New(0, 1, 1)) AS NOL_BYTES,
       UDF_Integer_In_Words_New(21000, 2, 1) = 'двадцать одна тысяча' AS EQUALS_LITERAL
  FROM RDB$DATABASE;
-- Mode 2 is the English of UDF_Integer_In_Words whatever the gender code.
SELECT UDF_Integer_In_Words_New(1015, 2, 2) AS MODE_2,
       UDF_Integer_In_Words_New(-1, 3, 2) = UDF_Integer_In_Words(-1) AS MODE_2_SAME
  FROM RDB$DATABASE;
-- Modes 3, 4 and any other give the empty string, not NULL.
SELECT UDF_Integer_In_Words_New(5, 2, 3) IS NULL AS MODE_3_NULL,
       CHAR_LENGTH(UDF_Integer_In_Words_New(5, 2, 3)) AS MODE_3_LENGTH,
       CHAR_LENGTH(UDF_Integer_In_Words_New(-1, 2, 4)) AS MODE_4_LENGTH,
       CHAR_LENGTH(UDF_Integer_In_Words_New(5, 2, 0)) AS MODE_0_LENGTH,
       CHAR_LENGTH(UDF_Integer_In_Words_New(5, 2, 5)) AS MODE_5_LENGTH,
       CHAR_LENGTH(UDF_Integer_In_Words_New(5, 2, -1)) AS MODE_MINUS_1_LENGTH
  FROM RDB$DATABASE;
-- Once per row, and the longest Russian words (117 letters and blanks) fit
-- the declared result.
SELECT n, UDF_Integer_In_Words(n) AS EN, UDF_Integer_In_Words_New(n, 2, 1) AS RU
  FROM (SELECT 1 AS n FROM RDB$DATABASE UNION ALL SELECT 12 FROM RDB$DATABASE
        UNION ALL SELECT 1488484484 FROM RDB$DATABASE)
  ORDER BY n;
-- A NULL argument reaches these functions, declared without NULL, as 0.
SELECT '[' || UDF_Integer_In_Words(NULL) || ']' AS NULL_NUMBER,
       UDF_Integer_In_Words_New(NULL, 1, 1) AS NULL_NUMBER_RU,
       UDF_Integer_In_Words_New(1, NULL, 1) AS NULL_GENDER,
       CHAR_LENGTH(UDF_Integer_In_Words_New(1, 1, NULL)) AS NULL_MODE_LENGTH
  FROM RDB$DATABASE;

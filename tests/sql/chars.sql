-- env: LC_ALL=C
-- A character by its code, the control characters and the separators.
SET LIST ON;
SELECT UDF_GetChar(65) AS A, UDF_GetChar(321) AS A_TOO, UDF_GetChar(-191) AS A_AGAIN,
       CHAR_LENGTH(UDF_GetChar(0)) AS NUL_IS_EMPTY, CHAR_LENGTH(UDF_GetChar(512)) AS MULTIPLE_OF_256,
       OCTET_LENGTH(UDF_GetChar(200)) AS ONE_BYTE
  FROM RDB$DATABASE;
-- Two single bytes joined make the UTF-8 form of U+041F.
SELECT CAST(UDF_GetChar(208) || UDF_GetChar(159) AS VARCHAR(1) CHARACTER SET UTF8) AS PE FROM RDB$DATABASE;
SELECT ASCII_VAL(UDF_GetChar_1()) AS C1, ASCII_VAL(UDF_GetChar_9()) AS C9,
       ASCII_VAL(UDF_GetChar_10()) AS C10, ASCII_VAL(UDF_GetChar_13()) AS C13,
       UDF_GetChar_13() = UDF_GetChar(13) AS SAME_AS_GETCHAR
  FROM RDB$DATABASE;
-- The "C" locale: a full stop, and no thousands separator at all.
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP, CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH
  FROM RDB$DATABASE;

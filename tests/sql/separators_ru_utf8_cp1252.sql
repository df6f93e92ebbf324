-- locale: ru_RU.UTF-8
-- env: LC_ALL=ru_RU.UTF-8
-- env: KX_UDF_ANSI_CODEPAGE=1252
-- The same under Windows-1252, which lacks U+202F too and keeps its
-- no-break space at A0 as well.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES,
       CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH,
       UDF_RoundStr(3.14159e0, 2) AS S_PI, UDF_RoundStr(-1234567.891e0, 1) AS S_NO_THOUSANDS
  FROM RDB$DATABASE;

-- env: LC_ALL=C
-- The "C" locale: the decimal point, and no thousands separator at all.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES,
       CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH,
       UDF_RoundStr(3.14159e0, 2) AS S_PI, UDF_RoundStr(-1234567.891e0, 1) AS S_NO_THOUSANDS
  FROM RDB$DATABASE;

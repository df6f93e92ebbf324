-- locale: ps_AF.UTF-8
-- env: LC_ALL=ps_AF.UTF-8
-- Pashto (Afghanistan): the Arabic decimal and thousands separators U+066B
-- and U+066C have no place in the ANSI page, so the fallbacks "." and ","
-- stand in for them; UDF_RoundStr writes 3.14, not 3?14.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES,
       CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH,
       UDF_RoundStr(3.14159e0, 2) AS S_PI, UDF_RoundStr(-1234567.891e0, 1) AS S_NO_THOUSANDS
  FROM RDB$DATABASE;

-- locale: ru_RU.UTF-8
-- env: LC_ALL=ru_RU.UTF-8
-- glibc's Russian thousands separator is the narrow no-break space U+202F,
-- which Windows-1251 lacks: the no-break space (C2 A0) comes back, not "?".
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES,
       CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH,
       UDF_RoundStr(3.14159e0, 2) AS S_PI, UDF_RoundStr(-1234567.891e0, 1) AS S_NO_THOUSANDS
  FROM RDB$DATABASE;

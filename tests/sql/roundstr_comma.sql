-- locale: de_DE.UTF-8
-- env: LC_ALL=de_DE.UTF-8
-- Under a locale whose decimal separator is a comma, UDF_RoundStr writes
-- the comma; the thousands separator never appears.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       UDF_RoundStr(2e0 / 3e0, 10) AS S_TWO_THIRDS, UDF_RoundStr(1.005e0, 2) AS S_1_005,
       UDF_RoundStr(1234567.891e0, 2) AS S_NO_THOUSANDS, UDF_RoundStr(1234567890123456e0, 0) AS S_EXPONENT,
       UDF_RoundStr(0.00005e0, 5) AS S_5E_5, UDF_RoundStr(1200e0, 0) AS S_1200
  FROM RDB$DATABASE;

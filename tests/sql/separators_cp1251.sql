-- locale: ru_RU.CP1251
-- env: LC_ALL=ru_RU.CP1251
-- A Russian locale in its Windows character set: the thousands separator
-- is the no-break space, which reaches the server as UTF-8 (C2 A0).
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES
  FROM RDB$DATABASE;

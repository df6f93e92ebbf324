-- locale: fr_FR.UTF-8
-- env: LC_ALL=fr_FR.UTF-8
-- French: the decimal comma, and U+202F between digit groups, which the
-- page lacks: the no-break space comes back.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP,
       CAST(UDF_ThousandSeparator() AS VARCHAR(4) CHARACTER SET OCTETS) AS THOUSAND_SEP_BYTES,
       CHAR_LENGTH(UDF_ThousandSeparator()) AS THOUSAND_SEP_LENGTH,
       UDF_RoundStr(3.14159e0, 2) AS S_PI, UDF_RoundStr(-1234567.891e0, 1) AS S_NO_THOUSANDS
  FROM RDB$DATABASE;

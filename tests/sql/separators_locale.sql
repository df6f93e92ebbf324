-- locale: de_DE.UTF-8
-- env: LC_ALL=de_DE.UTF-8
-- Under a German locale the decimal separator is the comma and the
-- thousands separator the full stop.
SET LIST ON;
SELECT UDF_DecimalSeparator() AS DECIMAL_SEP, UDF_ThousandSeparator() AS THOUSAND_SEP FROM RDB$DATABASE;

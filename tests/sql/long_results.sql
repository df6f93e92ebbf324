-- The server reads the length of a string result in 16 bits.  Results too
-- long for any declaration are handed over so that it refuses them with
-- "string right truncation" rather than showing them cut short, however
-- long they are.
SET LIST ON;
SELECT CHAR_LENGTH(UDF_Test1('ab', 16382)) AS LONGEST_ASCII FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('a', 65535)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('a', 65536)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test2('ab', 100000)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Test1('Да', 100000)) FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_StrReplace_Utf8(UDF_Test2('a', 8000), 'a', 'Щука')) FROM RDB$DATABASE;

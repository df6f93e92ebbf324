-- script: long
-- file: data/long_translations.sh
-- Translation texts too long for any declaration (declared here with the
-- long script's 8191 characters).  The server reads a result's length in
-- 16 bits: a text of 64 KiB or more would come back cut modulo 65536 (a
-- 65,541-byte text as 5 characters), so such a text is kept cut to at most
-- 65,535 bytes, as every result is handed over, and the server refuses it
-- like any other over-long result; the short texts around the long ones
-- stay as they are.  The file is written here, and the new connection
-- loads the module anew, which reads it.
SHELL sh long_translations.sh;
CONNECT 'test.fdb';
SET LIST ON;
SELECT UDF_Trans(7, 1, 1) AS SHORT_TEXT, UDF_Trans(7, 1, 6) AS SHORT_TOO FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Trans(7, 1, 2)) AS ASCII_40000 FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Trans(7, 1, 3)) AS ASCII_65535 FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Trans(7, 1, 4)) AS ASCII_65541 FROM RDB$DATABASE;
SELECT CHAR_LENGTH(UDF_Trans(7, 1, 5)) AS CYRILLIC_70000 FROM RDB$DATABASE;
SELECT UDF_Trans(7, 1, 6) AS STILL_THERE FROM RDB$DATABASE;

-- file: data/trans_ru.ktb udf_trans_p$1_l$2.ktb
-- file: data/trans_en.ktb udf_trans_p$1_l$1.ktb
-- file: data/trans_many.ktb udf_trans_p$3_l$1.ktb
-- The translation look-up from SQL: files beside the host executable (here
-- the copy of isql-fb), UTF-8 texts handed over byte for byte, an empty
-- string for every miss, and texts that stay intact over many statements,
-- transactions and connections.
SET LIST ON;
SELECT UDF_Trans(1, 2, 10) AS RU_10, UDF_Trans(1, 2, 20) AS RU_20, UDF_Trans(1, 2, 30) AS RU_30,
       UDF_Trans(1, 1, 10) AS EN_10, UDF_Trans(1, 1, -7) AS EN_MINUS_7, UDF_Trans(1, 1, 40) AS EN_40
  FROM RDB$DATABASE;
-- The bytes themselves: OCTETS shows them in hex.
SELECT CAST(UDF_Trans(1, 2, 1) AS VARCHAR(10) CHARACTER SET OCTETS) AS RU_1_BYTES,
       OCTET_LENGTH(UDF_Trans(1, 2, 30)) AS RU_30_OCTETS, CHAR_LENGTH(UDF_Trans(1, 2, 30)) AS RU_30_CHARS,
       CAST(UDF_Trans(1, 1, 40) AS VARCHAR(60) CHARACTER SET OCTETS) AS EN_40_BYTES
  FROM RDB$DATABASE;
-- Misses: an empty text, a key that is absent, numbers no file has; all
-- the empty string, never NULL.
SELECT UDF_Trans(1, 2, 11) = '' AS EMPTY_TEXT, UDF_Trans(1, 2, 12) = '' AS ABSENT_KEY,
       UDF_Trans(1, 2, 0) = '' AS BELOW_FIRST, UDF_Trans(1, 2, 31) = '' AS ABOVE_LAST,
       UDF_Trans(2, 1, 10) = '' AS NO_SUCH_FILE, UDF_Trans(1, 2, NULL) = '' AS NULL_KEY_IS_ZERO
  FROM RDB$DATABASE;
-- A thousand look-ups in one statement, each compared with the text built
-- in SQL.
WITH RECURSIVE n(k) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT k + 1 FROM n WHERE k < 1000)
SELECT COUNT(*) AS LOOKUPS, SUM(IIF(UDF_Trans(3, 1, k) = 'строка ' || k, 1, 0)) AS MATCHING FROM n;
-- The same texts in many statements: the server takes back the memory of a
-- statement when it ends, and the library's texts must not be among it.
SELECT UDF_Trans(1, 2, 10) AS AGAIN_1 FROM RDB$DATABASE;
SELECT UDF_Trans(1, 2, 10) AS AGAIN_2 FROM RDB$DATABASE;
COMMIT;
SELECT UDF_Trans(1, 2, 10) AS AFTER_COMMIT, UDF_Trans(3, 1, 500) AS MANY_500 FROM RDB$DATABASE;
CONNECT 'test.fdb';
SELECT UDF_Trans(1, 2, 10) AS SECOND_CONNECTION, UDF_Trans(1, 2, 30) AS RU_30 FROM RDB$DATABASE;
WITH RECURSIVE n(k) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT k + 1 FROM n WHERE k < 1000)
SELECT SUM(IIF(UDF_Trans(3, 1, k) = 'строка ' || k, 1, 0)) AS MATCHING FROM n;
CONNECT 'test.fdb';
SELECT UDF_Trans(1, 2, 10) AS THIRD_CONNECTION, UDF_Trans(1, 1, 2) AS EN_2 FROM RDB$DATABASE;
WITH RECURSIVE n(k) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT k + 1 FROM n WHERE k < 1000)
SELECT SUM(IIF(UDF_Trans(3, 1, k) = 'строка ' || k, 1, 0)) AS MATCHING,
       SUM(IIF(UDF_Trans(1, 2, MOD(k, 3) * 10) = DECODE(MOD(k, 3), 0, '', 1, 'Привет, мир!', 'Сохранить изменения?'), 1, 0)) AS MIXED
  FROM n;

-- The two repeats and the pause through the server.
SET LIST ON;

SELECT UDF_Test1('ab', 3) AS T1, UDF_Test2('ab', 3) AS T2,
       UDF_Test1('ab', 1) AS T1_ONCE, UDF_Test2('ab', 1) AS T2_ONCE,
       CHAR_LENGTH(UDF_Test1('ab', 0)) AS T1_ZERO, CHAR_LENGTH(UDF_Test2('ab', 0)) AS T2_ZERO,
       CHAR_LENGTH(UDF_Test1('ab', -7)) AS T1_NEGATIVE, CHAR_LENGTH(UDF_Test2('ab', -7)) AS T2_NEGATIVE,
       CHAR_LENGTH(UDF_Test1('', 2147483647)) AS T1_EMPTY, CHAR_LENGTH(UDF_Test2('', 2147483647)) AS T2_EMPTY,
       UDF_Test1('Да', 3) AS T1_CYR, UDF_Test2('Да', 3) AS T2_CYR,
       OCTET_LENGTH(UDF_Test1('Да', 3)) AS T1_CYR_BYTES
  FROM RDB$DATABASE;

-- Up to the declared 509 characters, both give the same text (8190 through
-- the long declarations: long_results.sql).
SELECT OCTET_LENGTH(UDF_Test1('abc', 169)) AS T1_LONG, UDF_Test1('abc', 169) = UDF_Test2('abc', 169) AS SAME,
       CHAR_LENGTH(UDF_Test2('a', 509)) AS T2_LONGEST
  FROM RDB$DATABASE;

-- Past 2147483647 bytes with the NUL: NULL.
SELECT UDF_Test1('ab', 1073741824) AS T1_HUGE, UDF_Test2('ab', 1073741824) AS T2_HUGE,
       UDF_Test1('a', 2147483647) AS T1_JUST_PAST, UDF_Test2('a', 2147483647) AS T2_JUST_PAST
  FROM RDB$DATABASE;

-- Longer than declared, but within the limit: the server's clean error.
SELECT UDF_Test1('a', 510) AS T1_TOO_LONG FROM RDB$DATABASE;
SELECT UDF_Test1('ab', 5000) AS T1_FAR_TOO_LONG FROM RDB$DATABASE;

-- The pause: 0 and negative counts return at once, a real one lasts.
SELECT UDF_Sleep(0) AS S_ZERO, UDF_Sleep(-5) AS S_NEGATIVE, UDF_Sleep(-1) AS S_MINUS_ONE FROM RDB$DATABASE;
SET TERM ^;
EXECUTE BLOCK RETURNS (RESULT INTEGER, AT_LEAST_200_MS BOOLEAN) AS
  DECLARE t0 TIMESTAMP;
BEGIN
  t0 = CAST('NOW' AS TIMESTAMP);
  RESULT = UDF_Sleep(200);
  AT_LEAST_200_MS = DATEDIFF(MILLISECOND FROM t0 TO CAST('NOW' AS TIMESTAMP)) >= 200;
  SUSPEND;
END^
SET TERM ;^

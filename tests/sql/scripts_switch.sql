-- A database switches from the default declarations to the long ones and
-- back through the drop script.  The driver declared the default ones.
SET LIST ON;
CREATE VIEW DECLARED (FUNCTIONS, LONGEST_TEXT) AS
  SELECT COUNT(DISTINCT F.RDB$FUNCTION_NAME), MAX(A.RDB$CHARACTER_LENGTH)
    FROM RDB$FUNCTIONS F LEFT JOIN RDB$FUNCTION_ARGUMENTS A ON A.RDB$FUNCTION_NAME = F.RDB$FUNCTION_NAME
   WHERE F.RDB$MODULE_NAME = 'KX_UDF_u8';
CREATE TABLE PERSON (NAME VARCHAR(100));
CREATE INDEX IX_PERSON_TRANSLIT ON PERSON COMPUTED BY (udf_translit(NAME));
COMMIT;
SELECT * FROM DECLARED;
SELECT CHAR_LENGTH(UDF_Test1('a', 8000)) AS LONG_TEXT FROM RDB$DATABASE;

-- A function that an index (or a view, a trigger...) uses cannot be dropped
-- until that goes first.
DROP EXTERNAL FUNCTION udf_translit;
DROP INDEX IX_PERSON_TRANSLIT;
COMMIT;

SET ECHO OFF;
INPUT '../../sql/KX_UDF_u8_drop.sql';
COMMIT;
SET ECHO ON;
SELECT * FROM DECLARED;
SELECT lrTrim('a') FROM RDB$DATABASE;

SET ECHO OFF;
INPUT '../../sql/KX_UDF_u8_long.sql';
COMMIT;
SET ECHO ON;
SELECT * FROM DECLARED;
SELECT CHAR_LENGTH(UDF_Test1('a', 8000)) AS LONG_TEXT, '[' || lrTrim(' Щука ') || ']' AS TRIMMED FROM RDB$DATABASE;
-- What the long declarations cost: no expression index on such a result,
-- and a view's row holds one such column, not two.
CREATE INDEX IX_PERSON_TRANSLIT ON PERSON COMPUTED BY (udf_translit(NAME));
CREATE VIEW PERSON_TEXTS AS SELECT lrTrim(NAME) AS TRIMMED, udf_translit(NAME) AS LATIN FROM PERSON;
COMMIT;

SET ECHO OFF;
INPUT '../../sql/KX_UDF_u8_drop.sql';
COMMIT;
INPUT '../../sql/KX_UDF_u8.sql';
COMMIT;
SET ECHO ON;
SELECT * FROM DECLARED;
SELECT CHAR_LENGTH(UDF_Test1('a', 509)) AS LONGEST, '[' || lrTrim(' Щука ') || ']' AS TRIMMED FROM RDB$DATABASE;
CREATE INDEX IX_PERSON_TRANSLIT ON PERSON COMPUTED BY (udf_translit(NAME));
COMMIT;

-- env: KX_UDF_ANSI_CODEPAGE=abc
-- A start-up that fails leaves no entry point to bind: the server answers
-- as for a missing module (the reason goes to the system log, which the
-- module tests check).
SET LIST ON;
SELECT UDF_GetChar(65) FROM RDB$DATABASE;
SELECT UDF_Abs(-1) FROM RDB$DATABASE;

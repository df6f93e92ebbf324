-- env: LC_ALL=C
-- The arithmetic functions through the server, double results compared
-- exactly with the doubles they must be.
SET LIST ON;
SELECT UDF_SQR(3e0) AS SQR_3, UDF_SQR(-1.5e0) = 2.25e0 AS OK_SQR,
       UDF_SQRT(9e0) AS SQRT_9, UDF_SQRT(2e0) = 1.4142135623730951e0 AS OK_SQRT_2,
       UDF_Sin(0e0) = 0e0 AS OK_SIN_0, UDF_Cos(0e0) = 1e0 AS OK_COS_0,
       UDF_Sin(3e0) = 0.1411200080598672e0 AS OK_SIN_3, UDF_Cos(1e18) = 0.11837199021871073e0 AS OK_COS_1E18,
       UDF_Sin(1e19) = 0e0 AS OK_SIN_1E19, UDF_Cos(1e19) = 0e0 AS OK_COS_1E19,
       UDF_Trunc(2.7e0) = 2e0 AS OK_TRUNC, UDF_Trunc(-2.7e0) = -2e0 AS OK_TRUNC_NEG,
       UDF_Trunc(1e300) = 1e300 AS OK_TRUNC_HUGE,
       UDF_Abs(-2.5e0) = 2.5e0 AS OK_ABS, UDF_Not_Null(1.2345e-300) = 1.2345e-300 AS OK_NOT_NULL,
       UDF_Mult(0.5e0, -4e0) = -2e0 AS OK_MULT
  FROM RDB$DATABASE;
-- A negative square root is a NaN, which the server refuses clearly.
SELECT UDF_SQRT(-1e0) FROM RDB$DATABASE;
SELECT UDF_Mult_Or_Last(2e0, 3e0) AS M_2_3, UDF_Mult_Or_Last(0e0, 3e0) AS M_0_3,
       UDF_Mult_Or_Last(2e0, 0e0) AS M_2_0, UDF_Mult_Or_Last(0.5e0, -4e0) AS M_HALF_M4
  FROM RDB$DATABASE;
-- Power: integral exponents by squaring, others as e^(y ln x); 0 on failure.
SELECT UDF_Power(2e0, 10e0) AS P_2_10, UDF_Power(2e0, -2e0) = 0.25e0 AS OK_2_M2,
       UDF_Power(-2e0, 3e0) = -8e0 AS OK_M2_3, UDF_Power(0e0, 0e0) = 1e0 AS OK_0_0,
       UDF_Power(0e0, 2e0) = 0e0 AS OK_0_2, UDF_Power(9e0, 0.5e0) = 3e0 AS OK_9_HALF,
       UDF_Power(-8e0, 1e0 / 3e0) AS P_INVALID, UDF_Power(0e0, -2e0) AS P_DIV_ZERO,
       UDF_Power(1e300, 2e0) AS P_OVERFLOW
  FROM RDB$DATABASE;
SELECT UDF_Div(7, 2) AS D_7_2, UDF_Mod(7, 2) AS M_7_2, UDF_Div(-7, 2) AS D_M7_2, UDF_Mod(-7, 2) AS M_M7_2,
       UDF_Div(7, -2) AS D_7_M2, UDF_Mod(7, -2) AS M_7_M2, UDF_Div(-7, -2) AS D_M7_M2, UDF_Mod(-7, -2) AS M_M7_M2,
       UDF_Div(-2147483648, 2) AS D_MIN_2, UDF_Mod(-2147483648, 2) AS M_MIN_2
  FROM RDB$DATABASE;
-- No quotient exists: 0 for a divisor of 0, and -2147483648 / -1 wraps;
-- neither takes the server down.
SELECT UDF_Div(5, 0) AS D_5_0, UDF_Mod(5, 0) AS M_5_0,
       UDF_Div(-2147483648, -1) AS D_MIN_M1, UDF_Mod(-2147483648, -1) AS M_MIN_M1
  FROM RDB$DATABASE;
SELECT UDF_Ceil(2e0) AS C_2, UDF_Ceil(2.1e0) AS C_2_1, UDF_Ceil(-2.1e0) AS C_M2_1, UDF_Ceil(-0.5e0) AS C_M0_5,
       UDF_Ceil(2147483647.5e0) AS C_WRAPS, UDF_Ceil(4294967296.5e0) AS C_4294967296_5,
       UDF_Ceil(-2147483649e0) AS C_M2147483649, UDF_Ceil(1e19) AS C_1E19
  FROM RDB$DATABASE;
-- Random integers: one call per row, always in range.
WITH RECURSIVE ROWS_ (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM ROWS_ WHERE I < 1000),
     DRAWS (R100, R1, R0, RNEG) AS (SELECT UDF_Random(100), UDF_Random(1), UDF_Random(0), UDF_Random(-5) FROM ROWS_)
SELECT MIN(R100) >= 0 AND MAX(R100) <= 99 AS IN_0_TO_99, COUNT(DISTINCT R100) > 80 AS VARIES,
       MIN(R1) = 0 AND MAX(R1) = 0 AS ONE_GIVES_0, MIN(R0) = 0 AND MAX(R0) = 0 AS ZERO_GIVES_0,
       SUM(CASE WHEN RNEG BETWEEN -5 AND -1 THEN 1 ELSE 0 END) = 0 AS NEGATIVE_SKIPS_N_TO_M1
  FROM DRAWS;

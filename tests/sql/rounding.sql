-- env: LC_ALL=C
-- The rounding functions through the server: each double result shown as
-- isql prints it and compared exactly with the double it must be.
SET LIST ON;
-- Halves up, with the bias that catches decimal halves stored slightly low.
SELECT UDF_Round(2.5e0, 0) AS R_2_5, UDF_Round(2.5e0, 0) = 3e0 AS OK_2_5,
       UDF_Round(-2.5e0, 0) AS R_M2_5, UDF_Round(-2.5e0, 0) = -2e0 AS OK_M2_5,
       UDF_Round(2.675e0, 2) AS R_2_675, UDF_Round(2.675e0, 2) = 2.68e0 AS OK_2_675,
       UDF_Round(1.005e0, 2) AS R_1_005, UDF_Round(1.005e0, 2) = 1.01e0 AS OK_1_005,
       UDF_Round(0.125e0, 2) = 0.13e0 AS OK_0_125,
       UDF_Round(1234.5678e0, -2) = 1200e0 AS OK_TO_HUNDREDS,
       UDF_Round(-1250e0, -2) = -1200e0 AS OK_M1250,
       UDF_Round(5000000000e0, -10) = 1e10 AS OK_TO_1E10,
       UDF_Round(2e0 / 3e0, 10) = 0.6666666667e0 AS OK_TWO_THIRDS,
       UDF_Round(1099511627776.5e0, 0) = 1099511627777e0 AS OK_2_40,
       UDF_Round(2199023255552.5e0, 0) = 2199023255552e0 AS OK_2_41
  FROM RDB$DATABASE;
-- Halves to even.
SELECT UDF_Round_Bank(2.5e0, 0) = 2e0 AS OK_2_5, UDF_Round_Bank(3.5e0, 0) = 4e0 AS OK_3_5,
       UDF_Round_Bank(-1.5e0, 0) = -2e0 AS OK_M1_5, UDF_Round_Bank(0.125e0, 2) = 0.12e0 AS OK_0_125,
       UDF_Round_Bank(1.005e0, 2) = 1e0 AS OK_1_005, UDF_Round_Bank(1250e0, -2) = 1200e0 AS OK_1250,
       UDF_Round_Bank(1350e0, -2) = 1400e0 AS OK_1350
  FROM RDB$DATABASE;
-- Up, forgiving an excess of about 2E-7; negative counts to multiples, an
-- exact multiple staying; counts from 7 up never below x.
SELECT UDF_Round_Up(1.01e0, 0) = 2e0 AS OK_1_01, UDF_Round_Up(1.00000005e0, 0) = 1e0 AS OK_FORGIVEN,
       UDF_Round_Up(1.00000015e0, 0) = 2e0 AS OK_NOT_FORGIVEN, UDF_Round_Up(-1.5e0, 0) = -1e0 AS OK_M1_5,
       UDF_Round_Up(2.001e0, 2) = 2.01e0 AS OK_2_001, UDF_Round_Up(1.0000005e0, 6) = 1.000001e0 AS OK_COUNT_6,
       UDF_Round_Up(1200e0, -2) AS R_1200, UDF_Round_Up(1200e0, -2) = 1200e0 AS OK_1200,
       UDF_Round_Up(1234e0, -2) = 1300e0 AS OK_1234, UDF_Round_Up(-1234e0, -2) = -1200e0 AS OK_M1234,
       UDF_Round_Up(0e0, -1) = 0e0 AS OK_ZERO,
       UDF_Round_Up(1e0, 7) = 1e0 AS OK_COUNT_7, UDF_Round_Up(1e0, 10) = 1e0 AS OK_COUNT_10,
       UDF_Round_Up(2147483649e0, 0) = 2147483649e0 AS OK_LARGE_INTEGER
  FROM RDB$DATABASE;
-- Counts beyond -10 to 10, and scaled values beyond 2^63: x unchanged where
-- nothing is left to round, never -2^63.
SELECT UDF_Round(1.7e-15, 15) = 2e-15 AS OK_COUNT_15, UDF_Round(123456789012345e0, -11) = 123500000000000e0 AS OK_COUNT_M11,
       UDF_Round(0.1e0, 2147483647) = 0.1e0 AS OK_COUNT_MAX, UDF_Round(1e308, -2147483648) = 0e0 AS OK_COUNT_MIN,
       UDF_Round(1e20, 0) AS R_1E20, UDF_Round(1e20, 0) = 1e20 AS OK_1E20,
       UDF_Round_Bank(-1e20, 0) = -1e20 AS OK_BANK_M1E20, UDF_Round_Up(1e20, 0) = 1e20 AS OK_UP_1E20
  FROM RDB$DATABASE;
-- The value as text: 15 significant digits, no plus sign, no leading zeros
-- in the exponent, no separator without fraction digits.
SELECT UDF_RoundStr(1.005e0, 2) AS S_1_005, UDF_RoundStr(1234.5678e0, -2) AS S_1200,
       UDF_RoundStr(2e0 / 3e0, 10) AS S_TWO_THIRDS, UDF_RoundStr(0.0001e0, 4) AS S_1E_4,
       UDF_RoundStr(0.00005e0, 5) AS S_5E_5, UDF_RoundStr(1e-10, 10) AS S_1E_10,
       UDF_RoundStr(123456789012345e0, 0) AS S_15_DIGITS, UDF_RoundStr(1e15, 0) AS S_1E15,
       UDF_RoundStr(1234567890123456e0, 0) AS S_16_DIGITS, UDF_RoundStr(-0.4e0, 0) AS S_M0_4,
       UDF_RoundStr(-2.5e0, 0) AS S_M2_5, UDF_RoundStr(1.7976931348623157e308, 400) AS S_MAX,
       UDF_RoundStr(1.234567890123905e0, 400) AS S_18_THEN_15
  FROM RDB$DATABASE;
-- An SQL NULL count arrives as 0.
SELECT UDF_Round(2.5e0, NULL) AS R_NULL_COUNT FROM RDB$DATABASE;

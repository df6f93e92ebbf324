-- file: data/trans_en.ktb udf_trans_p$1_l$1.ktb
-- file: data/trans_bad.ktb udf_trans_p$1_l$2.ktb
-- One malformed translation file (a line without a key) beside good ones:
-- the module's start-up fails and no function binds, the look-up as
-- little as any other.  The system log gets "udf_trans_p$1_l$2.ktb line 2:
-- no separator (byte 6)"; the module tests check such lines.
SET LIST ON;
SELECT UDF_Trans(1, 1, 10) FROM RDB$DATABASE;
SELECT UDF_Abs(-1) FROM RDB$DATABASE;

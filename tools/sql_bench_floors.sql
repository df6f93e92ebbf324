/*
 * Floors with as many text arguments as the entry points they stand beside:
 * UDF_Test2 declared again with one or two more CSTRING arguments, which
 * the server converts and passes like any other and the function ignores
 * (the C calling convention lets a callee ignore trailing arguments).  They
 * show what the server's conversion of each further argument costs.  Their
 * lengths are those of sql/KX_UDF_u8.sql: texts of 255 characters, a
 * result of 509 as UDF_Test2's.
 */
DECLARE EXTERNAL FUNCTION KX_FLOOR_2S
    CSTRING(255) CHARACTER SET UTF8, INTEGER, CSTRING(255) CHARACTER SET UTF8
    RETURNS CSTRING(509) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Test2' MODULE_NAME 'KX_UDF_u8';
DECLARE EXTERNAL FUNCTION KX_FLOOR_3S
    CSTRING(255) CHARACTER SET UTF8, INTEGER, CSTRING(255) CHARACTER SET UTF8,
    CSTRING(255) CHARACTER SET UTF8
    RETURNS CSTRING(509) CHARACTER SET UTF8 FREE_IT
    ENTRY_POINT 'UDF_Test2' MODULE_NAME 'KX_UDF_u8';
COMMIT;

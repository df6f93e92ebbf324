// The one list of the module's exported entry points: QIR_UDF1.cpp exports
// each under this name, QIR_UDF1.map makes these the only dynamic symbols,
// and the scripts in sql/ declare each to the server (a test keeps them
// in step).
#pragma once

#define KX_UDF_ENTRY_POINTS(X)                                                              \
  X(UDF_GetChar) X(UDF_GetChar_1) X(UDF_GetChar_9) X(UDF_GetChar_10) X(UDF_GetChar_13)     \
  X(UDF_DecimalSeparator) X(UDF_ThousandSeparator)                                         \
  X(UDF_Trans)                                                                              \
  X(UDF_Round) X(UDF_Round_Up) X(UDF_Round_Bank) X(UDF_RoundStr)                            \
  X(UDF_Random) X(UDF_SQR) X(UDF_SQRT) X(UDF_Sin) X(UDF_Cos) X(UDF_Trunc) X(UDF_Mult)       \
  X(UDF_Mod) X(UDF_Div) X(UDF_Abs) X(UDF_Mult_Or_Last) X(UDF_Power) X(UDF_Not_Null)         \
  X(UDF_Ceil)                                                                               \
  X(lrTrim) X(udf_QuotedStrU) X(UDF_StrReplace) X(UDF_StrReplace_Utf8)                      \
  X(UDF_Integer_In_Words) X(UDF_Integer_In_Words_New)                                       \
  X(udf_translit) X(UDF_cmp_transcript) X(UDF_UTF8String_Is_Valid)                          \
  X(UDF_Test1) X(UDF_Test2) X(UDF_Sleep)

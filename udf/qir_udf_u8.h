// The library's 38 entry points and the unit's initialisation, finalisation
// and notification handler.  The module exports each entry point under its
// own name (see QIR_UDF1.cpp); here they are plain C++ functions with the
// server's calling convention, so that the tests call them directly.
//
// Every argument comes by reference and is only read.  Integer arguments
// point to signed 32-bit integers and double arguments to 64-bit doubles;
// the server always passes valid pointers for them (the declaration scripts
// in sql/ see to it).  A string argument is a NUL-terminated byte
// string; a null pointer reads as the empty text.  A char* result is a Result
// string from ib_util_malloc that the server frees, or null when memory ran
// out; UDF_Trans alone returns a string the library keeps.
#pragma once

#include <cstdint>

namespace qir_udf_u8 {

// Characters and separators.
char* UDF_GetChar(const int32_t* code) noexcept;
char* UDF_GetChar_1() noexcept;
char* UDF_GetChar_9() noexcept;
char* UDF_GetChar_10() noexcept;
char* UDF_GetChar_13() noexcept;
char* UDF_DecimalSeparator() noexcept;
char* UDF_ThousandSeparator() noexcept;

// Translation look-up.
const char* UDF_Trans(const int32_t* p, const int32_t* l, const int32_t* key) noexcept;

// Rounding.
double UDF_Round(const double* x, const int32_t* count) noexcept;
double UDF_Round_Up(const double* x, const int32_t* count) noexcept;
double UDF_Round_Bank(const double* x, const int32_t* count) noexcept;
char* UDF_RoundStr(const double* x, const int32_t* count) noexcept;

// Arithmetic.
int32_t UDF_Random(const int32_t* n) noexcept;
double UDF_SQR(const double* x) noexcept;
double UDF_SQRT(const double* x) noexcept;
double UDF_Sin(const double* x) noexcept;
double UDF_Cos(const double* x) noexcept;
double UDF_Trunc(const double* x) noexcept;
double UDF_Mult(const double* a, const double* b) noexcept;
int32_t UDF_Mod(const int32_t* a, const int32_t* b) noexcept;
int32_t UDF_Div(const int32_t* a, const int32_t* b) noexcept;
double UDF_Abs(const double* x) noexcept;
double UDF_Mult_Or_Last(const double* a, const double* b) noexcept;
double UDF_Power(const double* x, const double* y) noexcept;
double UDF_Not_Null(const double* x) noexcept;
int32_t UDF_Ceil(const double* x) noexcept;

// Text editing.
char* lrTrim(const char* text) noexcept;
char* udf_QuotedStrU(const char* text, const char* mode) noexcept;
char* UDF_StrReplace(const char* text, const char* pattern, const char* replacement) noexcept;
char* UDF_StrReplace_Utf8(const char* text, const char* pattern, const char* replacement) noexcept;

// Numbers in words.
char* UDF_Integer_In_Words(const int32_t* number) noexcept;
char* UDF_Integer_In_Words_New(const int32_t* number, const int32_t* gender, const int32_t* mode) noexcept;

// Transliteration, transcription classes and the code-page round trip.
char* udf_translit(const char* text) noexcept;
int32_t UDF_cmp_transcript(const char* first, const char* second) noexcept;
int32_t UDF_UTF8String_Is_Valid(const char* text, const int32_t* codePage) noexcept;

// Test and timing.
char* UDF_Test1(const char* text, const int32_t* count) noexcept;
char* UDF_Test2(const char* text, const int32_t* count) noexcept;
int32_t UDF_Sleep(const int32_t* milliseconds) noexcept;

// The unit's start-up (the translation tables and EmptyResult; throws when
// a translation file is malformed or unreadable) and its finalisation.
void LoadTranslationTables();
void FinalizeUnit();

// The module's notification handler, installed by LoadTranslationTables:
// on process detach it releases the translation arrays.
void LibDllProc(int reason);

}  // namespace qir_udf_u8

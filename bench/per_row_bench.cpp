// One row of the SQL benchmark's queries (tools/sql_bench_queries.tsv) as
// the core sees it: every entry point with the same arguments, short texts
// of about 20 bytes, ASCII and Cyrillic apart.  Its time per call is what
// our code adds to the server's cost per row; tools/perf_chart.py sets it
// beside the SQL floor.  String results are freed through the tests'
// allocator, whose bookkeeping BM_Floor_ResultString measures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

const std::string kS = "Row text, no. 123456";                    // 20 bytes, as column S
const std::string kC = "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 123456";  // "Строка 123456", as column C
const char* const kO = "\xD0\xBE";                                 // о
const char* const kOO = "\xD0\xBE\xD0\xBE";                        // оо

template <class Call>
void Text(benchmark::State& state, Call call) {
  for (auto _ : state) kx_test::Take(call());
  state.counters["string_result"] = 1;
}
template <class Call>
void Number(benchmark::State& state, Call call) {
  for (auto _ : state) benchmark::DoNotOptimize(call());
}

// The rows' arguments; the server passes pointers to its own copies.
int32_t g_i = 123456, g_key = 123456, g_i7 = 7, g_i0 = 0, g_i1 = 1, g_i2 = 2, g_i3 = 3, g_i100 = 100, g_i1251 = 1251,
        g_i65 = 65;
double g_x = 845.97, g_x15 = 1.5;

#define KX_NUM(name, expr) \
  void BM_PerRow_##name(benchmark::State& s) { Number(s, [] { return expr; }); } \
  BENCHMARK(BM_PerRow_##name)
#define KX_STR(name, expr) \
  void BM_PerRow_##name(benchmark::State& s) { Text(s, [] { return expr; }); } \
  BENCHMARK(BM_PerRow_##name)

KX_NUM(UDF_Random, UDF_Random(&g_i100));
KX_NUM(UDF_SQR, UDF_SQR(&g_x));
KX_NUM(UDF_SQRT, UDF_SQRT(&g_x));
KX_NUM(UDF_Sin, UDF_Sin(&g_x));
KX_NUM(UDF_Cos, UDF_Cos(&g_x));
KX_NUM(UDF_Trunc, UDF_Trunc(&g_x));
KX_NUM(UDF_Mult, UDF_Mult(&g_x, &g_x));
KX_NUM(UDF_Round, UDF_Round(&g_x, &g_i0));
KX_NUM(UDF_Round_Up, UDF_Round_Up(&g_x, &g_i2));
KX_NUM(UDF_Round_Bank, UDF_Round_Bank(&g_x, &g_i2));
KX_STR(UDF_RoundStr, UDF_RoundStr(&g_x, &g_i2));
KX_NUM(UDF_Mod, UDF_Mod(&g_i, &g_i7));
KX_NUM(UDF_Div, UDF_Div(&g_i, &g_i7));
KX_NUM(UDF_Abs, UDF_Abs(&g_x));
KX_NUM(UDF_Mult_Or_Last, UDF_Mult_Or_Last(&g_x, &g_x));
KX_NUM(UDF_Power, UDF_Power(&g_x, &g_x15));
KX_NUM(UDF_Not_Null, UDF_Not_Null(&g_x));
KX_NUM(UDF_Ceil, UDF_Ceil(&g_x));
KX_NUM(UDF_Sleep, UDF_Sleep(&g_i0));
KX_NUM(UDF_Trans, UDF_Trans(&g_i1, &g_i1, &g_key));
KX_STR(UDF_GetChar, UDF_GetChar(&g_i65));
KX_STR(UDF_GetChar_1, UDF_GetChar_1());
KX_STR(UDF_GetChar_9, UDF_GetChar_9());
KX_STR(UDF_GetChar_10, UDF_GetChar_10());
KX_STR(UDF_GetChar_13, UDF_GetChar_13());
KX_STR(UDF_DecimalSeparator, UDF_DecimalSeparator());
KX_STR(UDF_ThousandSeparator, UDF_ThousandSeparator());
KX_STR(lrTrim, lrTrim(kS.c_str()));
KX_STR(lrTrim_Cyrillic, lrTrim(kC.c_str()));
KX_STR(udf_QuotedStrU, udf_QuotedStrU(kS.c_str(), "U"));
KX_STR(udf_QuotedStrU_Cyrillic, udf_QuotedStrU(kC.c_str(), "U"));
KX_STR(UDF_StrReplace, UDF_StrReplace(kS.c_str(), "o", "00"));
KX_STR(UDF_StrReplace_Cyrillic, UDF_StrReplace(kC.c_str(), kO, kOO));
KX_STR(UDF_StrReplace_Utf8, UDF_StrReplace_Utf8(kS.c_str(), "o", "00"));
KX_STR(UDF_StrReplace_Utf8_Cyrillic, UDF_StrReplace_Utf8(kC.c_str(), kO, kOO));
KX_NUM(UDF_UTF8String_Is_Valid, UDF_UTF8String_Is_Valid(kS.c_str(), &g_i1251));
KX_NUM(UDF_UTF8String_Is_Valid_Cyrillic, UDF_UTF8String_Is_Valid(kC.c_str(), &g_i1251));
KX_STR(udf_translit, udf_translit(kS.c_str()));
KX_STR(udf_translit_Cyrillic, udf_translit(kC.c_str()));
KX_NUM(UDF_cmp_transcript, UDF_cmp_transcript(kS.c_str(), kS.c_str()));
KX_NUM(UDF_cmp_transcript_Cyrillic, UDF_cmp_transcript(kC.c_str(), kC.c_str()));
KX_STR(UDF_Integer_In_Words, UDF_Integer_In_Words(&g_i));
KX_STR(UDF_Integer_In_Words_New, UDF_Integer_In_Words_New(&g_i, &g_i1, &g_i1));
KX_STR(UDF_Test1, UDF_Test1(kS.c_str(), &g_i3));
KX_STR(UDF_Test2, UDF_Test2(kS.c_str(), &g_i3));
KX_STR(UDF_Test2_copy, UDF_Test2(kS.c_str(), &g_i1));
KX_STR(UDF_Test2_copy_Cyrillic, UDF_Test2(kC.c_str(), &g_i1));

}  // namespace

// The boundary conversions, each beside its plain definition (per character
// through the converter, as first written), on the four texts; and every
// string entry point over growing texts, with the fitted complexity, so
// that nothing quadratic goes unseen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "bench/bench_texts.h"
#include "tests/support/conversion_models.h"
#include "tests/support/fake_ib_util.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_bench::Text;

// The four texts with the names the benchmarks carry.
constexpr std::pair<Text, const char*> kTexts[] = {{Text::kShortAscii, "short_ascii"},
                                                   {Text::kShortCyrillic, "short_cyrillic"},
                                                   {Text::kLongAscii, "long_ascii"},
                                                   {Text::kLongCyrillic, "long_cyrillic"}};

// Has the same four static signatures as Plain, so RegisterAll can take either as Impl and both
// sides of a comparison run through one harness. A conversion added here needs its twin in Plain.
struct Fast {
  static std::u16string Decode(std::string_view s) { return qir_udf_u8::Utf8Decode(s); }
  static std::string Encode(std::u16string_view s) { return qir_udf_u8::Utf8Encode(s); }
  static std::string Utf8ToAnsi(std::string_view s) { return qir_udf_u8::Utf8ToAnsi(s); }
  static std::string AnsiToUtf8(std::string_view s) { return qir_udf_u8::AnsiToUtf8(s); }
};
// The plain definitions (tests/support/conversion_models.h).
struct Plain {
  static std::u16string Decode(std::string_view s) { return kx_model::Utf8Decode(s); }
  static std::string Encode(std::u16string_view s) { return kx_model::Utf8Encode(s); }
  static std::string Utf8ToAnsi(std::string_view s) { return kx_model::Utf8ToAnsi(s); }
  static std::string AnsiToUtf8(std::string_view s) { return kx_model::AnsiToUtf8(s); }
};

// Bytes per second count the UTF-8 form of the text for every conversion,
// so that all rows compare with the floor on the same 30,000 bytes.
template <class F>
void Loop(benchmark::State& state, Text which, F f) {
  // DoNotOptimize keeps the compiler from dropping a call whose result nobody reads. The result
  // string is destroyed inside the loop, so its release is part of the time, alike for both
  // implementations.
  for (auto _ : state) benchmark::DoNotOptimize(f());
  const size_t bytes = kx_bench::Get(which).size();
  // The short texts (20 and 19 bytes) report time per call only. For the long Cyrillic text the
  // count is 526 repeats of 57 bytes, 29,982, even when the input is the ANSI form of 526 * 32 =
  // 16,832 bytes.
  if (bytes > 1000) state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Named BM_Conversions_<conversion>/<fast|plain>/<text>.
template <class Impl>
void RegisterAll(const char* impl) {
  for (const auto& [which, textName] : kTexts) {
    const std::string suffix = std::string("/") + impl + "/" + textName;
    // The lambdas run long after this function has returned, so they hold the enum by value. The
    // plain copy is needed because C++17 does not let a lambda capture a structured binding.
    const Text w = which;
    benchmark::RegisterBenchmark(("BM_Conversions_Utf8ToAnsi" + suffix).c_str(), [w](benchmark::State& st) {
      // Fetched before the loop starts: the first use of a text builds it, and that must not be
      // timed.
      const std::string& in = kx_bench::Get(w);
      Loop(st, w, [&] { return Impl::Utf8ToAnsi(in); });
    });
    benchmark::RegisterBenchmark(("BM_Conversions_AnsiToUtf8" + suffix).c_str(), [w](benchmark::State& st) {
      const std::string& in = kx_bench::GetAnsi(w);
      Loop(st, w, [&] { return Impl::AnsiToUtf8(in); });
    });
    benchmark::RegisterBenchmark(("BM_Conversions_Utf8Decode" + suffix).c_str(), [w](benchmark::State& st) {
      const std::string& in = kx_bench::Get(w);
      Loop(st, w, [&] { return Impl::Decode(in); });
    });
    benchmark::RegisterBenchmark(("BM_Conversions_Utf8Encode" + suffix).c_str(), [w](benchmark::State& st) {
      // The model makes the UTF-16 input for both implementations, so they encode identical text
      // and a change to the fast decoder cannot alter this row.
      const std::u16string in = kx_model::Utf8Decode(kx_bench::Get(w));
      Loop(st, w, [&] { return Impl::Encode(in); });
    });
  }
}

// The last step of a string entry point: ANSI text to UTF-8 into a Result
// string directly, against the conversion followed by AllocResultString.
void RegisterResults() {
  // Both rows end in Take and so pay the same for the allocator's bookkeeping; what separates them
  // is the intermediate std::string of the second.
  for (const auto& [which, textName] : kTexts) {
    const Text w = which;
    benchmark::RegisterBenchmark((std::string("BM_Conversions_AnsiToUtf8Result/") + textName).c_str(),
                                 [w](benchmark::State& st) {
                                   const std::string& in = kx_bench::GetAnsi(w);
                                   Loop(st, w, [&] { return kx_test::Take(qir_udf_u8::AnsiToUtf8Result(in)).isNull; });
                                 });
    benchmark::RegisterBenchmark(
        (std::string("BM_Conversions_AnsiToUtf8ThenResult/") + textName).c_str(), [w](benchmark::State& st) {
          const std::string& in = kx_bench::GetAnsi(w);
          Loop(st, w, [&] { return kx_test::Take(ib_util::AllocResultString(qir_udf_u8::AnsiToUtf8(in))).isNull; });
        });
  }
}

// The comma expression runs the registrations during static initialisation; the value true is
// there only to give the constant an initialiser.
const bool kRegistered = (RegisterAll<Fast>("fast"), RegisterAll<Plain>("plain"), RegisterResults(), true);

// ---------------------------------------------------------------------------
// Entry points over texts of 1 KiB to 32 KiB, half ASCII, half Cyrillic.

std::string Mixed(size_t bytes) {
  // The unit is 26 bytes and only whole units are added, so no character is cut: a request for
  // 1,024 gives 39 units, 1,014 bytes.
  return kx_bench::Repeat("Mixed text \xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 o\xD0\xBE ", bytes);
}

// The call must consume its own result, through Drop or DoNotOptimize, since the loop ignores what
// it returns.
template <class Call>
void Scaling(benchmark::State& state, Call call) {
  const std::string text = Mixed(static_cast<size_t>(state.range(0)));
  for (auto _ : state) call(text.c_str());
  // The fit uses the size asked for, the throughput the slightly smaller real size.
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Each string result has to be taken back, or the blocks would pile up over the iterations.
inline void Drop(char* result) { kx_test::Take(result); }

// The entry points take integers by address; at namespace scope these can be used by lambdas that
// capture nothing.
int32_t g_two = 2;
int32_t g_1251 = 1251;

void BM_Boundary_lrTrim(benchmark::State& s) { Scaling(s, [](const char* t) { Drop(qir_udf_u8::lrTrim(t)); }); }
void BM_Boundary_udf_QuotedStrU(benchmark::State& s) {
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::udf_QuotedStrU(t, "U")); });
}
void BM_Boundary_UDF_StrReplace(benchmark::State& s) {
  // The Latin "o" occurs once in each unit, so the number of replacements grows in step with the
  // text.
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::UDF_StrReplace(t, "o", "\xD0\xBE\xD0\xBE")); });
}
void BM_Boundary_UDF_StrReplace_Utf8(benchmark::State& s) {
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::UDF_StrReplace_Utf8(t, "o", "\xD0\xBE\xD0\xBE")); });
}
void BM_Boundary_udf_translit(benchmark::State& s) {
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::udf_translit(t)); });
}
void BM_Boundary_UDF_cmp_transcript(benchmark::State& s) {
  // The same text on both sides leaves no early difference at which a comparison could stop.
  Scaling(s, [](const char* t) { benchmark::DoNotOptimize(qir_udf_u8::UDF_cmp_transcript(t, t)); });
}
void BM_Boundary_UDF_UTF8String_Is_Valid(benchmark::State& s) {
  Scaling(s, [](const char* t) { benchmark::DoNotOptimize(qir_udf_u8::UDF_UTF8String_Is_Valid(t, &g_1251)); });
}
void BM_Boundary_UDF_Test1(benchmark::State& s) {
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::UDF_Test1(t, &g_two)); });
}
void BM_Boundary_UDF_Test2(benchmark::State& s) {
  Scaling(s, [](const char* t) { Drop(qir_udf_u8::UDF_Test2(t, &g_two)); });
}

// Six sizes, doubling from 1,024 to 32,768. Complexity() without an argument lets the library pick
// the best-fitting curve, so quadratic growth shows in the report as N^2.
#define KX_SCALING(fn) BENCHMARK(fn)->RangeMultiplier(2)->Range(1 << 10, 1 << 15)->Complexity()
KX_SCALING(BM_Boundary_lrTrim);
KX_SCALING(BM_Boundary_udf_QuotedStrU);
KX_SCALING(BM_Boundary_UDF_StrReplace);
KX_SCALING(BM_Boundary_UDF_StrReplace_Utf8);
KX_SCALING(BM_Boundary_udf_translit);
KX_SCALING(BM_Boundary_UDF_cmp_transcript);
KX_SCALING(BM_Boundary_UDF_UTF8String_Is_Valid);
KX_SCALING(BM_Boundary_UDF_Test1);
KX_SCALING(BM_Boundary_UDF_Test2);

}  // namespace

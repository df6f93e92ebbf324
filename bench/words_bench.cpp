// Numbers in words, per language: ns per call for the routine alone (the
// caller's string reused, as a loop over rows could) and for the entry
// point (the conversion to UTF-8 and the Result string included), for a
// one-word number, a middling one and the longest words of each language.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "routines/uQirRout.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

constexpr int32_t kFeminine = 2;
constexpr int32_t kModeRu = 1;

void BM_Words_RuRoutine(benchmark::State& state, uint32_t number) {
  std::string words;
  for (auto _ : state) {
    uQirRout::IntegerInWordsRu(number, kFeminine, words);
    benchmark::DoNotOptimize(words.data());
  }
}
void BM_Words_EnRoutine(benchmark::State& state, uint32_t number) {
  std::string text;
  for (auto _ : state) {
    uQirRout::IntegerInWordsEn(number, text);
    benchmark::DoNotOptimize(text.data());
  }
}
void BM_Words_RuEntryPoint(benchmark::State& state, int32_t number) {
  for (auto _ : state) {
    char* r = qir_udf_u8::UDF_Integer_In_Words_New(&number, &kFeminine, &kModeRu);
    benchmark::DoNotOptimize(r);
    kx_test::Take(r);
  }
}
void BM_Words_EnEntryPoint(benchmark::State& state, int32_t number) {
  for (auto _ : state) {
    char* r = qir_udf_u8::UDF_Integer_In_Words(&number);
    benchmark::DoNotOptimize(r);
    kx_test::Take(r);
  }
}

BENCHMARK_CAPTURE(BM_Words_RuRoutine, one_word, 7u);
BENCHMARK_CAPTURE(BM_Words_RuRoutine, middling, 12345u);
BENCHMARK_CAPTURE(BM_Words_RuRoutine, longest, 1488484484u);
BENCHMARK_CAPTURE(BM_Words_EnRoutine, one_word, 7u);
BENCHMARK_CAPTURE(BM_Words_EnRoutine, middling, 12345u);
BENCHMARK_CAPTURE(BM_Words_EnRoutine, longest, 3373373373u);
BENCHMARK_CAPTURE(BM_Words_RuEntryPoint, one_word, 7);
BENCHMARK_CAPTURE(BM_Words_RuEntryPoint, middling, 12345);
BENCHMARK_CAPTURE(BM_Words_RuEntryPoint, longest, 1488484484);
BENCHMARK_CAPTURE(BM_Words_EnEntryPoint, one_word, 7);
BENCHMARK_CAPTURE(BM_Words_EnEntryPoint, middling, 12345);
BENCHMARK_CAPTURE(BM_Words_EnEntryPoint, longest, static_cast<int32_t>(3373373373u));

}  // namespace

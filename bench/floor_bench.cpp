// The physical floor beside the entry points' benchmarks: what a call that
// only copies its argument into a new block must cost at least.
//   Memcpy:          copying the bytes, nothing else.
//   MallocMemcpy:    a new block of the same size from malloc, the copy, the
//                    free: the least a string entry point does per call,
//                    since its result is a new block (the server's
//                    ib_util_malloc is malloc).
//   ResultString:    the same through AllocResultString and the tests'
//                    allocator, which keeps a map of blocks under a mutex;
//                    the family benchmarks pay it on every string result,
//                    so it is their floor, and the difference to
//                    MallocMemcpy is the tests' bookkeeping, not ours.
//   Test2, NotNull:  the core of the two entry points the SQL benchmark
//                    uses as the floor of the server's UDF call path.
// Short: about 20 bytes; long: 30,000 bytes, as bytes per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_texts.h"
#include "tests/support/fake_ib_util.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_bench::Text;

void SetBytes(benchmark::State& state, const std::string& text) {
  if (text.size() > 1000) state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Floor_Memcpy(benchmark::State& state, Text which) {
  const std::string& text = kx_bench::Get(which);
  std::string target(text.size(), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    std::memcpy(target.data(), text.data(), text.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state, text);
}

void BM_Floor_MallocMemcpy(benchmark::State& state, Text which) {
  const std::string& text = kx_bench::Get(which);
  for (auto _ : state) {
    auto* block = static_cast<char*>(std::malloc(text.size() + 1));
    benchmark::DoNotOptimize(block);
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    benchmark::ClobberMemory();
    std::free(block);
  }
  SetBytes(state, text);
}

void BM_Floor_ResultString(benchmark::State& state, Text which) {
  const std::string& text = kx_bench::Get(which);
  for (auto _ : state) {
    char* block = ib_util::AllocResultString(text);
    benchmark::DoNotOptimize(block);
    kx_test::Take(block);
  }
  SetBytes(state, text);
}

void BM_Floor_Test2(benchmark::State& state, Text which) {
  const std::string& text = kx_bench::Get(which);
  const int32_t once = 1;
  for (auto _ : state) {
    char* block = qir_udf_u8::UDF_Test2(text.c_str(), &once);
    benchmark::DoNotOptimize(block);
    kx_test::Take(block);
  }
  SetBytes(state, text);
}

void BM_Floor_NotNull(benchmark::State& state) {
  double x = 12.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(qir_udf_u8::UDF_Not_Null(&x));
  }
}

KX_BENCH_TEXTS(BM_Floor_Memcpy);
KX_BENCH_TEXTS(BM_Floor_MallocMemcpy);
KX_BENCH_TEXTS(BM_Floor_ResultString);
KX_BENCH_TEXTS(BM_Floor_Test2);
BENCHMARK(BM_Floor_NotNull);

}  // namespace

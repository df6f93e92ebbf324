// Cost per call of the rounding and arithmetic entry points.  Each loop
// walks a small ring of different arguments so that no result is known in
// advance; the ring's indexing is part of every figure (about 1 ns).
//   Round*:  the usual counts 0 to 6 and -3 to -1 (the table), and counts
//            beyond the table (the extended powers of ten).
//   RoundStr: UDF_Round, the 15-digit format and the Result string through
//            the tests' allocator (which keeps a map under a mutex).
//   Random:  one compare-and-swap on the shared seed, uncontended, and with
//            the benchmark's threads all drawing at once.
#include <benchmark/benchmark.h>

#include <array>
#include <cfenv>
#include <cstdint>

#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"
#include "udf/random_state.h"

namespace {

using namespace qir_udf_u8;

constexpr std::array<double, 8> kValues = {2.675, -1234.5678, 0.125, 1.005, 98765.4321, -0.4, 2.0 / 3.0, 1e6 + 0.5};

template <size_t N>
struct Ring {
  std::array<double, N> x;
  size_t i = 0;
  const double* Next() { return &x[i++ & (N - 1)]; }
};

using RoundFn = double (*)(const double*, const int32_t*);

void Rounding(benchmark::State& state, RoundFn fn, std::array<int32_t, 8> counts) {
  Ring<8> ring{kValues};
  size_t k = 0;
  for (auto _ : state) {
    const int32_t* count = &counts[k++ & 7];
    benchmark::DoNotOptimize(fn(ring.Next(), count));
  }
}

constexpr std::array<int32_t, 8> kTableCounts = {0, 2, 6, -1, -3, 1, 4, -2};
constexpr std::array<int32_t, 8> kLargeCounts = {12, 15, 20, -12, -15, 30, -20, 11};

void BM_Rounding_Round(benchmark::State& state) { Rounding(state, UDF_Round, kTableCounts); }
void BM_Rounding_Round_LargeCounts(benchmark::State& state) { Rounding(state, UDF_Round, kLargeCounts); }
void BM_Rounding_Round_Bank(benchmark::State& state) { Rounding(state, UDF_Round_Bank, kTableCounts); }
void BM_Rounding_Round_Up(benchmark::State& state) { Rounding(state, UDF_Round_Up, kTableCounts); }
void BM_Rounding_Round_Up_NegativeCounts(benchmark::State& state) {
  Rounding(state, UDF_Round_Up, {-1, -2, -3, -4, -5, -6, -7, -10});
}
BENCHMARK(BM_Rounding_Round);
BENCHMARK(BM_Rounding_Round_LargeCounts);
BENCHMARK(BM_Rounding_Round_Bank);
BENCHMARK(BM_Rounding_Round_Up);
BENCHMARK(BM_Rounding_Round_Up_NegativeCounts);

void BM_Rounding_RoundStr(benchmark::State& state) {
  Ring<8> ring{kValues};
  const std::array<int32_t, 8> counts = {2, 0, 10, -2, 4, 1, 15, 3};
  size_t k = 0;
  for (auto _ : state) kx_test::Take(UDF_RoundStr(ring.Next(), &counts[k++ & 7]));
}
BENCHMARK(BM_Rounding_RoundStr);

// ---------------------------------------------------------------------------

using UnaryFn = double (*)(const double*);
using BinaryFn = double (*)(const double*, const double*);

void Unary(benchmark::State& state, UnaryFn fn, std::array<double, 8> values) {
  Ring<8> ring{values};
  for (auto _ : state) benchmark::DoNotOptimize(fn(ring.Next()));
}

void Binary(benchmark::State& state, BinaryFn fn, std::array<double, 8> a, std::array<double, 8> b) {
  Ring<8> first{a};
  Ring<8> second{b};
  for (auto _ : state) benchmark::DoNotOptimize(fn(first.Next(), second.Next()));
}

constexpr std::array<double, 8> kAngles = {0.5, -1.25, 3.0, 100.0, 1e6, -7.5, 1e15, 0.001};
constexpr std::array<double, 8> kPositive = {2.0, 9.0, 0.5, 1e10, 3.75, 1e-3, 123456.0, 7.0};

void BM_Arithmetic_SQR(benchmark::State& s) { Unary(s, UDF_SQR, kValues); }
void BM_Arithmetic_SQRT(benchmark::State& s) { Unary(s, UDF_SQRT, kPositive); }
void BM_Arithmetic_Sin(benchmark::State& s) { Unary(s, UDF_Sin, kAngles); }
void BM_Arithmetic_Cos(benchmark::State& s) { Unary(s, UDF_Cos, kAngles); }
void BM_Arithmetic_Trunc(benchmark::State& s) { Unary(s, UDF_Trunc, kValues); }
void BM_Arithmetic_Abs(benchmark::State& s) { Unary(s, UDF_Abs, kValues); }
void BM_Arithmetic_Not_Null(benchmark::State& s) { Unary(s, UDF_Not_Null, kValues); }
void BM_Arithmetic_Mult(benchmark::State& s) { Binary(s, UDF_Mult, kValues, kPositive); }
void BM_Arithmetic_Mult_Or_Last(benchmark::State& s) {
  Binary(s, UDF_Mult_Or_Last, {0.0, 2.0, -0.0, 3.5, 0.0, -1.0, 7.0, 0.0}, kPositive);
}
void BM_Arithmetic_Power_Integral(benchmark::State& s) {
  Binary(s, UDF_Power, kPositive, {2.0, 10.0, -3.0, 5.0, 100.0, -1.0, 3.0, 31.0});
}
void BM_Arithmetic_Power_General(benchmark::State& s) {
  Binary(s, UDF_Power, kPositive, {0.5, 1.5, -0.25, 2.5, 0.1, -1.5, 3.3, 0.75});
}
void BM_Arithmetic_Power_Failing(benchmark::State& s) {
  Binary(s, UDF_Power, {-8.0, -2.0, 0.0, 1e300, -8.0, -2.0, 0.0, 1e300}, {0.3, 0.5, -2.0, 2.0, 0.3, 0.5, -2.0, 2.0});
}
// A server thread has usually raised "inexact" long ago; then a power that
// only rounds leaves the flags as they were and nothing is rewritten.
void BM_Arithmetic_Power_General_InexactRaised(benchmark::State& s) {
  feraiseexcept(FE_INEXACT);
  BM_Arithmetic_Power_General(s);
  feclearexcept(FE_ALL_EXCEPT);
}
BENCHMARK(BM_Arithmetic_SQR);
BENCHMARK(BM_Arithmetic_SQRT);
BENCHMARK(BM_Arithmetic_Sin);
BENCHMARK(BM_Arithmetic_Cos);
BENCHMARK(BM_Arithmetic_Trunc);
BENCHMARK(BM_Arithmetic_Abs);
BENCHMARK(BM_Arithmetic_Not_Null);
BENCHMARK(BM_Arithmetic_Mult);
BENCHMARK(BM_Arithmetic_Mult_Or_Last);
BENCHMARK(BM_Arithmetic_Power_Integral);
BENCHMARK(BM_Arithmetic_Power_General);
BENCHMARK(BM_Arithmetic_Power_General_InexactRaised);
BENCHMARK(BM_Arithmetic_Power_Failing);

void BM_Arithmetic_Ceil(benchmark::State& state) {
  Ring<8> ring{kValues};
  for (auto _ : state) benchmark::DoNotOptimize(UDF_Ceil(ring.Next()));
}
BENCHMARK(BM_Arithmetic_Ceil);

void IntegerPair(benchmark::State& state, int32_t (*fn)(const int32_t*, const int32_t*)) {
  const std::array<int32_t, 8> a = {7, -7, 123456789, -2147483647 - 1, 1000, 5, -99, 2147483647};
  const std::array<int32_t, 8> b = {2, 3, -10, -1, 0, 7, 11, 65536};
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ & 7;
    benchmark::DoNotOptimize(fn(&a[k], &b[k]));
  }
}
void BM_Arithmetic_Div(benchmark::State& s) { IntegerPair(s, UDF_Div); }
void BM_Arithmetic_Mod(benchmark::State& s) { IntegerPair(s, UDF_Mod); }
BENCHMARK(BM_Arithmetic_Div);
BENCHMARK(BM_Arithmetic_Mod);

void BM_Arithmetic_Random(benchmark::State& state) {
  if (state.thread_index() == 0) SetRandomSeedForTest(12345);
  const int32_t n = 100;
  for (auto _ : state) benchmark::DoNotOptimize(UDF_Random(&n));
}
BENCHMARK(BM_Arithmetic_Random);
BENCHMARK(BM_Arithmetic_Random)->Threads(8)->UseRealTime();

}  // namespace

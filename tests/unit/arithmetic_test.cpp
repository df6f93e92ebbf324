// The arithmetic entry points: doubles compared bit for bit (-0.0 apart from
// +0.0), the random generator's sequence, seeding and sharing across threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "udf/qir_udf_u8.h"
#include "udf/random_state.h"

namespace {

using namespace qir_udf_u8;

// The range is lopsided: -2^31 has no positive counterpart in 32 bits. That is why kMin / -1 needs
// a case of its own below, and why kMin as an argument of Draw stands for N = 2^31.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo63 = 9223372036854775808.0;
// Doubles just below 2^63 lie 1024 apart, so this is 2^63 - 1024. It is the last value that still
// fits a signed 64-bit integer.
constexpr double kBelowTwo63 = 9223372036854774784.0;  // the largest double below 2^63

// Comparing the representation separates -0.0 from +0.0 and lets a NaN equal itself when sign and
// payload match. The == operator does neither.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Seventeen significant digits identify any finite double, and the hex form shows what decimal
// hides, such as a NaN's payload. The longest text is 24 + 4 + 16 + 1 = 45 characters, so 64 bytes
// leave room for the NUL.
std::string Show(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", v, static_cast<unsigned long long>(Bits(v)));
  return text;
}

// The got expression is evaluated a second time when the comparison fails, so it must give the
// same value twice. The macro ends in a stream, which lets callers append their own context with
// <<.
#define EXPECT_SAME_DOUBLE(got, want) EXPECT_EQ(Bits(got), Bits(want)) << Show(got) << ", want " << Show(want)

// The server's arguments are only read: every entry point takes pointers to
// const.  The cases below hold to it, since each is const and reaches the
// entry point through such a pointer (the function types here, the tables'
// `&c.x`), so a call compiles only while the parameters stay const.
using UnaryFn = double (*)(const double*);
using BinaryFn = double (*)(const double*, const double*);

struct Unary {
  double x;
  double want;
};

// A failure is reported at the line in this helper, whichever test called it. The function name
// and the argument added to the message are what lead back to the case.
void ExpectUnary(UnaryFn fn, const char* name, std::initializer_list<Unary> cases) {
  for (const Unary& c : cases) EXPECT_SAME_DOUBLE(fn(&c.x), c.want) << " from " << name << "(" << Show(c.x) << ")";
}

struct Binary {
  double a, b;
  double want;
};

void ExpectBinary(BinaryFn fn, const char* name, std::initializer_list<Binary> cases) {
  for (const Binary& c : cases)
    EXPECT_SAME_DOUBLE(fn(&c.a, &c.b), c.want) << " from " << name << "(" << Show(c.a) << ", " << Show(c.b) << ")";
}

// ---------------------------------------------------------------------------
// The random generator.

constexpr uint32_t Step(uint32_t seed) { return seed * 134775813u + 1u; }

int32_t Draw(const int32_t n) { return UDF_Random(&n); }

// With n = -1 (N = 2^32 - 1) a draw is seed - 1 for every seed from 1 up:
// it shows the step that the draw consumed.
uint32_t SeedOfDraw() { return static_cast<uint32_t>(Draw(-1)) + 1u; }

// Each draw steps the seed first and then scales it: the result is the high 32 bits of seed * N.
// Seed 0 therefore steps to 0 * 134775813 + 1 = 1 before the first draw uses it.
TEST(UdfRandom, FollowsTheLinearCongruentialRule) {
  SetRandomSeedForTest(0);
  EXPECT_EQ(Draw(100), 0);  // seed 1
  // 134775814 * 100 = 13477581400, which is 3.14 times 2^32, so the draw is 3.
  EXPECT_EQ(Draw(100), 3);  // seed 134775814
  EXPECT_EQ(Draw(100), 86);  // seed 3698175007
  EXPECT_EQ(Draw(100), 20);  // seed 870078620
  // Starting again from 0 replays the same four steps, now read through SeedOfDraw. A fault in the
  // stepping thus shows apart from one in the scaling.
  SetRandomSeedForTest(0);
  EXPECT_EQ(SeedOfDraw(), 1u);
  EXPECT_EQ(SeedOfDraw(), 134775814u);
  EXPECT_EQ(SeedOfDraw(), 3698175007u);
  EXPECT_EQ(SeedOfDraw(), 870078620u);
}

TEST(UdfRandom, StaysInItsRange) {
  // A fixed seed makes the run repeatable. Every pass consumes six steps, so the various bounds
  // are tried on different parts of the sequence.
  SetRandomSeedForTest(987654321);
  for (int i = 0; i < 20000; ++i) {
    EXPECT_EQ(Draw(1), 0);
    EXPECT_EQ(Draw(0), 0);
    const int32_t r = Draw(100);
    EXPECT_TRUE(r >= 0 && r < 100) << r;
    // As unsigned, -5 is N = 4294967291, so the largest draw is 4294967290, which reads as -6 in
    // 32 signed bits. Draws from 2^31 up come out negative, and only the top five values are out
    // of reach.
    const int32_t negative = Draw(-5);  // never one of -5 to -1
    EXPECT_TRUE(negative >= 0 || negative < -5) << negative;
    // Every draw is below 2^31 here, so the sign bit stays clear although the argument itself is
    // negative.
    EXPECT_GE(Draw(kMin), 0);  // N = 2^31
    EXPECT_GE(Draw(kMax), 0);
  }
}

TEST(UdfRandom, SeedsOnceFromTheUtcClock) {
  // Without this reset the generator would continue from the seed an earlier test left, and the
  // first draw would say nothing about the clock.
  ResetRandomForTest();
  // The two readings bracket the draw, so the clock value it used must lie between them, however
  // slowly the test runs.
  const uint32_t before = platform::MillisecondsSinceMidnightUtc();
  const uint32_t first = SeedOfDraw();
  const uint32_t after = platform::MillisecondsSinceMidnightUtc();
  // Undo the step: 134775813 * 3645876429 = 1 modulo 2^32.
  static_assert(134775813u * 3645876429u == 1u);
  // The first step made first = clock * 134775813 + 1 modulo 2^32. Subtracting 1 and multiplying
  // by the inverse gives the clock back, since unsigned arithmetic wraps at the same modulus.
  const uint32_t clock = (first - 1u) * 3645876429u;
  if (before <= after) {
    EXPECT_TRUE(clock >= before && clock <= after) << before << " <= " << clock << " <= " << after;
  } else {  // midnight passed between the readings
    // With before = 86399999 and after = 2, a valid clock is either at least 86399999 or at most
    // 2; no value could satisfy both bounds at once.
    EXPECT_TRUE(clock >= before || clock <= after) << clock;
  }
  // Later draws continue that sequence; the clock is not read again.
  EXPECT_EQ(SeedOfDraw(), Step(first));
  EXPECT_EQ(SeedOfDraw(), Step(Step(first)));
  // Leaves a known seed behind instead of one that depends on the time of day.
  SetRandomSeedForTest(0);
}

TEST(UdfRandom, ThreadsShareOneSequenceAndNeverReuseAStep) {
  constexpr int kThreads = 8;
  constexpr int kDraws = 25000;
  constexpr uint32_t kStart = 20240601;
  std::vector<uint32_t> expected;
  // The assignment inside push_back both advances the seed and stores it. kStart itself is left
  // out, because a draw steps before it uses the seed.
  for (uint32_t seed = kStart; expected.size() < kThreads * kDraws;) expected.push_back(seed = Step(seed));
  // Seed 0 would draw as seed 1 does; this stretch of the sequence has neither.
  ASSERT_EQ(std::count_if(expected.begin(), expected.end(), [](uint32_t s) { return s <= 1; }), 0);

  SetRandomSeedForTest(kStart);
  // The outer vector gets its full size before any thread starts, so it never reallocates and each
  // thread writes only its own element. No lock is needed for that.
  std::vector<std::vector<uint32_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value, because t changes while earlier threads are still running.
    threads.emplace_back([&seen, t] {
      seen[t].reserve(kDraws);
      for (int i = 0; i < kDraws; ++i) seen[t].push_back(SeedOfDraw());
    });
  }
  // The joins must come before seen is read; they also make each thread's writes visible here.
  for (auto& th : threads) th.join();
  std::vector<uint32_t> all;
  for (const auto& s : seen) all.insert(all.end(), s.begin(), s.end());
  // Which thread gets which step is up to the scheduler, so only the sorted collections can be
  // compared. Two threads sharing a step would leave a duplicate and drop a later value, and the
  // comparison would fail.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(all == expected) << "the threads' draws are not exactly the sequence's first steps";
  SetRandomSeedForTest(0);
}

TEST(Clock, MillisecondsSinceMidnightUtc) {
  // The reference time is read first and has whole seconds only, so ms may be ahead of it by
  // almost a second plus the time between the calls.
  const time_t now = time(nullptr);
  const uint32_t ms = platform::MillisecondsSinceMidnightUtc();
  EXPECT_LT(ms, 86400000u);
  tm utc{};
  gmtime_r(&now, &utc);
  const int64_t expected = ((utc.tm_hour * 60 + utc.tm_min) * 60 + utc.tm_sec) * 1000LL;
  const int64_t diff = static_cast<int64_t>(ms) - expected;
  // The second condition covers midnight between the readings: expected = 86399000 and ms = 5 give
  // -86398995.
  EXPECT_TRUE((diff >= 0 && diff < 2000) || diff < -86398000) << ms << " vs " << expected;
}

// ---------------------------------------------------------------------------
// Integer quotient and remainder.

TEST(UdfDivMod, TruncatesTowardZeroAndNeverFaults) {
  struct Case {
    int32_t a, b, quotient, remainder;
  };
  // Where a quotient exists, a = b * quotient + remainder and the remainder takes the sign of a:
  // -7 = 2 * -3 - 1, but 7 = -2 * -3 + 1. The plain C++ operators are undefined for a zero divisor
  // and for kMin / -1, so those rows pin results the language does not give.
  const Case cases[] = {
      {7, 2, 3, 1},
      {-7, 2, -3, -1},
      {7, -2, -3, 1},
      {-7, -2, 3, -1},
      {0, 5, 0, 0},
      {kMin, 2, -1073741824, 0},
      {kMin, kMax, -1, -1},
      {kMax, kMin, 0, kMax},
      {kMax, -1, -kMax, 0},
      // No quotient exists: 0 for a divisor of 0; -2^31 / -1 wraps.
      {5, 0, 0, 0},
      {0, 0, 0, 0},
      {kMin, 0, 0, 0},
      {kMin, -1, kMin, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UDF_Div(&c.a, &c.b), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(UDF_Mod(&c.a, &c.b), c.remainder) << c.a << " mod " << c.b;
  }
}

// ---------------------------------------------------------------------------
// The double functions.

TEST(UdfSqrSqrt, SquareAndSquareRoot) {
  // 1e200 squared is beyond the largest double and becomes infinity; 1e-200 squared is below the
  // smallest subnormal and becomes 0. Neither counts as a failure here.
  ExpectUnary(UDF_SQR, "UDF_SQR",
              {{3.0, 9.0}, {-1.5, 2.25}, {-0.0, 0.0}, {1e200, kInf}, {1e-200, 0.0}, {-kInf, kInf}});
  // A negative x: a NaN, which the server refuses as an invalid value.
  ExpectUnary(UDF_SQRT, "UDF_SQRT",
              {{9.0, 3.0}, {2.0, 1.4142135623730951}, {0.0, 0.0}, {-0.0, -0.0}, {kInf, kInf}, {5e-324, 2.2227587494850775e-162}});
  // This case stands outside the table because the sign and payload of a generated NaN depend on
  // the processor, and the table compares bits.
  const double negative = -1.0;
  EXPECT_TRUE(std::isnan(UDF_SQRT(&negative)));
}

TEST(UdfSinCos, ExactlyReducedBelow2To63AndZeroAbove) {
  // The large arguments need a reduction by pi with many more digits than a double holds;
  // otherwise the results for 1e18 and kBelowTwo63 would be noise. From 2^63 on, in either
  // direction, the result is a plain +0.0.
  ExpectUnary(UDF_Sin, "UDF_Sin",
              {{0.0, 0.0},
               {-0.0, -0.0},
               {3.0, 0.1411200080598672},
               {1e10, -0.4875060250875107},
               {1e18, -0.9929693207404051},
               {kBelowTwo63, 0.989155581390811},
               {kTwo63, 0.0},
               {-kTwo63, 0.0},
               {1e19, 0.0},
               {kInf, 0.0},
               {-kInf, 0.0}});
  // Beyond the limit the cosine is 0.0 too, not the 1.0 that an argument replaced by zero would
  // give.
  ExpectUnary(UDF_Cos, "UDF_Cos",
              {{0.0, 1.0},
               {-0.0, 1.0},
               {3.0, -0.9899924966004454},
               {1e10, 0.873119622676856},
               {1e18, 0.11837199021871073},
               {kBelowTwo63, -0.1468714941825225},
               {kTwo63, 0.0},
               {1e19, 0.0},
               {-kInf, 0.0}});
  EXPECT_TRUE(std::isnan(UDF_Sin(&kNaN)));
  EXPECT_TRUE(std::isnan(UDF_Cos(&kNaN)));
}

TEST(UdfTruncAbsNotNull, ExactOnTheBits) {
  // 4503599627370495.5 is 2^52 - 0.5, the largest double with a fraction. From 2^52 up each double
  // is whole and must come back unchanged, and -0.5 keeps its sign as -0.0.
  ExpectUnary(UDF_Trunc, "UDF_Trunc",
              {{2.7, 2.0},
               {-2.7, -2.0},
               {-0.5, -0.0},
               {0.5, 0.0},
               {-0.0, -0.0},
               {4503599627370495.5, 4503599627370495.0},
               {4503599627370497.0, 4503599627370497.0},
               {1e300, 1e300},
               {-kInf, -kInf}});
  const double negativeNaN = std::bit_cast<double>(uint64_t{0xfff8000000000042});
  // The quiet bit is clear in this NaN. Arithmetic on it would normally set that bit, so it
  // survives UDF_Not_Null only if the value is passed through untouched.
  const double signalingNaN = std::bit_cast<double>(uint64_t{0x7ff0000000000001});
  ExpectUnary(UDF_Abs, "UDF_Abs",
              {{-0.0, 0.0}, {-2.5, 2.5}, {2.5, 2.5}, {-kInf, kInf}, {negativeNaN, std::bit_cast<double>(uint64_t{0x7ff8000000000042})}});
  ExpectUnary(UDF_Not_Null, "UDF_Not_Null",
              {{-0.0, -0.0}, {1.5, 1.5}, {5e-324, 5e-324}, {negativeNaN, negativeNaN}, {signalingNaN, signalingNaN}, {-kInf, -kInf}});
}

TEST(UdfMult, ProductAndProductOrLast) {
  ExpectBinary(UDF_Mult, "UDF_Mult",
               {{2.0, 3.0, 6.0}, {0.5, -4.0, -2.0}, {-0.0, 5.0, -0.0}, {1e300, 1e300, kInf}, {1e-300, 1e-300, 0.0}});
  const double payloadNaN = std::bit_cast<double>(uint64_t{0x7ff800000000beef});
  // The product is returned unless a is zero or a NaN; then b is. A zero b with a nonzero a still
  // gives the product, 0.0.
  ExpectBinary(UDF_Mult_Or_Last, "UDF_Mult_Or_Last",
               {{2.0, 3.0, 6.0},
                {0.0, 3.0, 3.0},
                {-0.0, 3.0, 3.0},
                {2.0, 0.0, 0.0},
                {0.5, -4.0, -2.0},
                {0.0, -0.0, -0.0},          // b exactly as it came
                {0.0, payloadNaN, payloadNaN},
                {kNaN, 7.0, 7.0},           // an unordered a counts as zero
                {-2.0, 1e308, -kInf}});
}

TEST(UdfPower, IntegralAndGeneralPowers) {
  ExpectBinary(UDF_Power, "UDF_Power",
               {
                   {2.0, 10.0, 1024.0},
                   {2.0, -2.0, 0.25},
                   {-2.0, 3.0, -8.0},
                   {-2.0, 2.0, 4.0},
                   {0.0, 0.0, 1.0},
                   {kNaN, 0.0, 1.0},  // y = 0 decides before anything else
                   {0.0, 2.0, 0.0},
                   {0.0, 0.5, 0.0},
                   {9.0, 0.5, 3.0},
                   {2.0, 0.5, 1.4142135623730951},
                   {8.0, 1.0 / 3.0, 2.0},
                   {-1.0, 2147483647.0, -1.0},
                   {2.0, 1023.0, 8.98846567431158e307},
                   {2.0, -1074.0, 5e-324},
                   {10.0, -2147483647.0, 0.0},  // underflow is a result, not a failure
                   {0.5, 1e10, 0.0},
                   {kInf, -1.0, 0.0},
               });
  // The result is about e^214.7. Rounding errors of early squarings grow by up to about 2^31,
  // which in plain double could reach some 2e-7. The check is therefore relative, and its 1e-9
  // still demands more than double precision.
  const double base = 1.0000001;
  const double exponent = 2147483647.0;
  // 31 squarings in extended precision: close to 1.8366448196907325e93.
  EXPECT_NEAR(UDF_Power(&base, &exponent) / 1.8366448196907325e93, 1.0, 1e-9);
}

// Every failure gives 0.0: an invalid operation, a division by zero, an
// overflow, a result that is not finite.
TEST(UdfPower, FailuresGiveZero) {
  // An overflow gives 0.0 here, whereas UDF_Mult returns infinity for 1e300 * 1e300. A NaN base
  // fails with y = 2 although it gives 1.0 with y = 0.
  ExpectBinary(UDF_Power, "UDF_Power",
               {
                   {-8.0, 1.0 / 3.0, 0.0},
                   {-2.0, 0.5, 0.0},
                   {0.0, -2.0, 0.0},
                   {-0.0, -1.0, 0.0},
                   {0.0, -0.5, 0.0},
                   {1e300, 2.0, 0.0},
                   {2.0, 1024.0, 0.0},
                   {2.0, 1e10, 0.0},
                   {-1.0, 2147483648.0, 0.0},  // beyond the integral exponents: e^(y ln x)
                   {kNaN, 2.0, 0.0},
                   {2.0, kNaN, 0.0},
                   {kInf, 2.0, 0.0},
                   {2.0, kInf, 0.0},
               });
}

TEST(UdfPower, LeavesTheStatusFlagsAsTheyWere) {
  const double cases[][2] = {{-8.0, 1.0 / 3.0}, {0.0, -2.0}, {1e300, 2.0}, {2.0, 0.5}, {2.0, 10.0}, {10.0, -2147483647.0}};
  // Starting from none, some and all flags checks both directions: the call may neither leave a
  // flag of its own nor clear one already raised. Raising underflow may raise inexact as well, so
  // that set names both.
  for (int raised : {0, FE_INEXACT | FE_UNDERFLOW, FE_INVALID, FE_ALL_EXCEPT}) {
    for (const auto& c : cases) {
      feclearexcept(FE_ALL_EXCEPT);
      if (raised) feraiseexcept(raised);
      UDF_Power(&c[0], &c[1]);
      EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), raised) << c[0] << " ^ " << c[1];
    }
  }
  // The flags belong to the thread, so they would otherwise stay raised for the tests that run
  // after this one.
  feclearexcept(FE_ALL_EXCEPT);
}

TEST(UdfCeil, TheCeilingInThirtyTwoBits) {
  struct Case {
    double x;
    int32_t want;
  };
  // Wrapping keeps the low 32 bits of the 64-bit ceiling: 4294967296.5 rounds up to 2^32 + 1 and
  // leaves 1, and 2147483647.5 rounds up to 2^31, which reads as kMin.
  const Case cases[] = {
      {2.0, 2},
      {2.1, 3},
      {-2.1, -2},
      {-0.5, 0},
      {-0.0, 0},
      {5e-324, 1},
      {-1.0, -1},
      {2147483647.0, kMax},
      // Outside 32 bits the result wraps.
      {2147483647.5, kMin},
      {4294967296.5, 1},
      {-2147483649.0, kMax},
      {kBelowTwo63, -1024},  // 0x7ffffffffffffc00
      // No 64-bit truncation: 0.
      {kTwo63, 0},
      {-kTwo63, 0},
      {1e19, 0},
      {kInf, 0},
      {-kInf, 0},
      {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UDF_Ceil(&c.x), c.want) << Show(c.x);
}

// The declarations never let the server pass a null pointer; one that came
// all the same reads as 0.
TEST(Arithmetic, NullPointersReadAsZero) {
  // Each expected value follows from putting 0 in the missing place: cos 0 = 1, 0 ^ 0 = 1, 3 ^ 0 =
  // 1, 0 ^ 3 = 0. UDF_Mult_Or_Last with a missing a hands back b, and a missing divisor falls
  // under the zero-divisor rule.
  const double three = 3.0;
  EXPECT_SAME_DOUBLE(UDF_SQR(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_SQRT(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Sin(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Cos(nullptr), 1.0);
  EXPECT_SAME_DOUBLE(UDF_Trunc(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Abs(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Not_Null(nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Mult(&three, nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Mult_Or_Last(nullptr, &three), 3.0);
  EXPECT_SAME_DOUBLE(UDF_Mult_Or_Last(nullptr, nullptr), 0.0);
  EXPECT_SAME_DOUBLE(UDF_Power(nullptr, nullptr), 1.0);
  EXPECT_SAME_DOUBLE(UDF_Power(&three, nullptr), 1.0);
  EXPECT_SAME_DOUBLE(UDF_Power(nullptr, &three), 0.0);
  EXPECT_EQ(UDF_Ceil(nullptr), 0);
  const int32_t seven = 7;
  EXPECT_EQ(UDF_Div(nullptr, &seven), 0);
  EXPECT_EQ(UDF_Div(&seven, nullptr), 0);
  EXPECT_EQ(UDF_Mod(&seven, nullptr), 0);
  EXPECT_EQ(UDF_Random(nullptr), 0);
}

}  // namespace

// The rounding entry points: every result compared bit for bit, -0.0 apart
// from +0.0.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fpu_control.h>
#include <limits>
#include <string>

#include "platform/locale.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

constexpr int32_t kMinCount = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo63 = 9223372036854775808.0;

std::string Show(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", v,
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return text;
}

#define EXPECT_SAME_BITS(got, want) \
  EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << Show(got) << ", want " << Show(want)

struct Case {
  double x;
  int32_t count;
  double want;
};

// The server's arguments are only read: every entry point takes pointers to
// const.  The cases below hold to it, since each is const and reaches the
// entry point through such a pointer, so a call compiles only while the
// parameters stay const.
using RoundFn = double (*)(const double*, const int32_t*);

void ExpectCases(RoundFn fn, const char* name, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const double got = fn(&c.x, &c.count);
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(c.want))
        << name << "(" << Show(c.x) << ", " << c.count << ") = " << Show(got) << ", want " << Show(c.want);
  }
}

std::string RoundStr(const double x, const int32_t count) {
  auto r = kx_test::Take(UDF_RoundStr(&x, &count));
  EXPECT_FALSE(r.isNull);
  return r.bytes;
}

TEST(UdfRound, HalvesGoUpAndTheBiasCatchesDecimalHalves) {
  ExpectCases(UDF_Round, "UDF_Round",
              {
                  {2.5, 0, 3.0},
                  {-2.5, 0, -2.0},
                  {3.5, 0, 4.0},
                  {0.125, 2, 0.13},
                  {2.675, 2, 2.68},  // stored as 2.67499999999999982...
                  {1.005, 2, 1.01},
                  {1234.5678, -2, 1200.0},
                  {1250.0, -2, 1300.0},
                  {-1250.0, -2, -1200.0},
                  {5000000000.0, -10, 10000000000.0},
                  {2.0 / 3.0, 10, 0.6666666667},
                  {-0.4, 0, 0.0},
                  {-0.0, 0, 0.0},  // a negative zero comes back positive
                  {-0.0, -3, 0.0},
                  {0.0, 10, 0.0},
              });
}

TEST(UdfRound, TheBiasFadesOutAt2To41) {
  ExpectCases(UDF_Round, "UDF_Round",
              {
                  {1099511627776.5, 0, 1099511627777.0},  // 2^40 + 0.5: still up
                  {2199023255552.5, 0, 2199023255552.0},  // 2^41 + 0.5: to even
                  {2199023255553.5, 0, 2199023255554.0},
              });
}

TEST(UdfRoundBank, HalvesGoToTheEvenNeighbour) {
  ExpectCases(UDF_Round_Bank, "UDF_Round_Bank",
              {
                  {2.5, 0, 2.0},
                  {3.5, 0, 4.0},
                  {-2.5, 0, -2.0},
                  {-1.5, 0, -2.0},
                  {0.125, 2, 0.12},
                  {1.005, 2, 1.0},  // no bias: the stored value is below the half
                  {2.675, 2, 2.67},
                  {1250.0, -2, 1200.0},
                  {1350.0, -2, 1400.0},
                  {2.0 / 3.0, 10, 0.6666666667},
                  {-0.4, 0, 0.0},
                  {-0.0, 0, 0.0},
              });
}

TEST(UdfRoundUp, RoundsUpForgivingAnExcessOfAbout2E7) {
  ExpectCases(UDF_Round_Up, "UDF_Round_Up",
              {
                  {1.0, 0, 1.0},
                  {1.01, 0, 2.0},
                  {1.00000005, 0, 1.0},
                  {1.00000015, 0, 2.0},
                  {-1.5, 0, -1.0},
                  {-1.0000001, 0, -1.0},
                  {2.001, 2, 2.01},
                  {2.0000001, 2, 2.0},
                  {1.0000005, 6, 1.000001},
                  {1.0000001, 6, 1.0},
                  {0.0, 2, 0.0},
                  {-0.0, 0, 0.0},
                  {-0.2, 0, 0.0},
                  {1073741823.5, 0, 1073741824.0},
              });
}

// The shifted value, held as a double, cannot keep the tolerance from 2^31
// up; those magnitudes round up through the scaled value instead.
TEST(UdfRoundUp, LargeValuesAreNotPushedPastTheirMultiple) {
  ExpectCases(UDF_Round_Up, "UDF_Round_Up",
              {
                  {2147483649.0, 0, 2147483649.0},
                  {2147483649.5, 0, 2147483650.0},
                  {-2147483649.5, 0, -2147483649.0},
                  {4294967297.0, 1, 4294967297.0},
                  {6901806709.0, 1, 6901806709.0},
                  {-6901806709.0, 1, -6901806709.0},
                  {1000000000000000.5, 0, 1000000000000001.0},
                  {4503599627370497.0, 0, 4503599627370497.0},  // 2^52 + 1
                  {1e18, 0, 1e18},
                  {-1073741824.5, 0, -1073741824.0},
              });
}

// Negative counts: up to multiples of 10^k; an exact multiple stays, and an
// excess below 1E-7 of a step is forgiven.
TEST(UdfRoundUp, NegativeCountsRoundUpToMultiples) {
  ExpectCases(UDF_Round_Up, "UDF_Round_Up",
              {
                  {1200.0, -2, 1200.0},
                  {1234.0, -2, 1300.0},
                  {-1234.0, -2, -1200.0},
                  {-1200.0, -2, -1200.0},
                  {1200.001, -2, 1300.0},
                  {1200.000001, -2, 1200.0},
                  {0.0, -1, 0.0},
                  {-0.0, -1, 0.0},
                  {-5.0, -1, 0.0},  // -0 would be wrong: the result is +0
                  {2000.0, -10, 10000000000.0},
                  {1.0, -10, 0.0},  // 1E-10 of a step is within the tolerance
                  {1e10, -10, 1e10},
              });
}

// Counts 7 to 10: the formula's tolerance would be a step or more and pull
// results below x (1.0 with count 7 would give 0.9999999).
TEST(UdfRoundUp, CountsFrom7UpNeverGoBelowX) {
  ExpectCases(UDF_Round_Up, "UDF_Round_Up",
              {
                  {1.0, 7, 1.0},
                  {1.0, 10, 1.0},
                  {1.00000001, 7, 1.0000001},
                  {0.1 + 0.2, 7, 0.3},
                  {0.1 + 0.2, 16, 0.3000000000000001},
                  {-1.00000001, 7, -1.0},
                  {2.0 / 3.0, 10, 0.6666666667},
              });
}

// Counts beyond -10 to 10 never index past the table of powers: the power
// of ten is the extended value nearest to it (exact up to 10^27).
TEST(Rounding, CountsBeyondTenUseTheExactPower) {
  for (RoundFn fn : {UDF_Round, UDF_Round_Bank}) {
    ExpectCases(fn, "round",
                {
                    {1.7e-15, 15, 2e-15},
                    {1.234567e-20, 22, 1.23e-20},
                    {std::ldexp(1.0, -40), 13, 9e-13},
                    {123456789012345.0, -11, 123500000000000.0},
                    {456789012345678.0, -14, 500000000000000.0},
                    {4e14, -15, 0.0},
                    {-4e14, -15, 0.0},
                    {6e299, -300, 1e300},
                    {1e308, kMinCount, 0.0},
                    {1e308, -400, 0.0},
                    {-1e308, -309, 0.0},
                });
  }
  // Where x has no digits left at the count, it is already rounded.
  ExpectCases(UDF_Round, "UDF_Round",
              {
                  {0.1, 20, 0.1},
                  {123.456, kMaxCount, 123.456},
                  {5e-324, 400, 5e-324},
                  {0.0, kMaxCount, 0.0},
                  {-0.0, kMaxCount, 0.0},
                  {1.5e-300, 300, 2e-300},
              });
  ExpectCases(UDF_Round_Up, "UDF_Round_Up",
              {
                  {1.5e-20, 20, 2e-20},
                  {1.0000000000000002, 30, 1.0000000000000002},
                  {1e308, -309, kInf},  // 10^309 is beyond the double range
                  {3.0, -400, 0.0},
                  {-3.0, -400, 0.0},
                  {0.0, kMinCount, 0.0},
              });
}

// A scaled value without a 64-bit integer: x back unchanged, not -2^63.
TEST(Rounding, NonFiniteAndHugeValuesComeBackUnchanged) {
  const double nanBits = std::bit_cast<double>(uint64_t{0x7ff8000000000123});
  for (RoundFn fn : {UDF_Round, UDF_Round_Bank, UDF_Round_Up}) {
    ExpectCases(fn, "round",
                {
                    {1e20, 0, 1e20},
                    {-1e20, 0, -1e20},
                    {kTwo63, 0, kTwo63},
                    {-kTwo63, 0, -kTwo63},
                    {1e10, 10, 1e10},
                    {1e300, -10, 1e300},
                    {kInf, 2, kInf},
                    {-kInf, -2, -kInf},
                    {kNaN, 0, kNaN},
                    {nanBits, 3, nanBits},
                    {std::numeric_limits<double>::max(), 0, std::numeric_limits<double>::max()},
                });
  }
  // Just below 2^63 the integer still exists.
  ExpectCases(UDF_Round, "UDF_Round", {{9223372036854774784.0, 0, 9223372036854774784.0}});
}

// Counts past +-400 act as +-400: from 343 up every nonzero finite double
// scales to 2^63 or more, and from -309 down every finite double lies below
// half a step, so no count beyond 400 could change a result, and none is
// looked up beyond the powers of ten.
TEST(Rounding, CountsPast400ActAs400) {
  const double xs[] = {-0.0, 2.5, -1234.5678, 1e20, 1e308, 5e-324, kNaN, kInf};
  const struct {
    int32_t count, actsAs;
  } counts[] = {{401, 400}, {kMaxCount, 400}, {-401, -400}, {kMinCount, -400}};
  for (const double& x : xs) {
    for (const auto& c : counts) {
      for (RoundFn fn : {UDF_Round, UDF_Round_Bank, UDF_Round_Up})
        EXPECT_SAME_BITS(fn(&x, &c.count), fn(&x, &c.actsAs)) << Show(x) << " count " << c.count;
      EXPECT_EQ(RoundStr(x, c.count), RoundStr(x, c.actsAs)) << Show(x) << " count " << c.count;
    }
  }
}

// The calling thread's rounding mode and precision apply, and are left as
// they were.
TEST(Rounding, FollowsTheThreadsFloatingPointSettings) {
  ASSERT_EQ(fegetround(), FE_TONEAREST);
  const double half = 2.5;
  const int32_t zero = 0;
  ASSERT_EQ(fesetround(FE_UPWARD), 0);
  EXPECT_EQ(UDF_Round_Bank(&half, &zero), 3.0);
  EXPECT_EQ(fegetround(), FE_UPWARD);
  ASSERT_EQ(fesetround(FE_TOWARDZERO), 0);
  EXPECT_EQ(UDF_Round_Bank(&half, &zero), 2.0);
  const double twoPointSeven = 2.7;
  EXPECT_EQ(UDF_Round(&twoPointSeven, &zero), 2.0);
  EXPECT_EQ(fegetround(), FE_TOWARDZERO);
  ASSERT_EQ(fesetround(FE_TONEAREST), 0);

  // Intermediates rounded to double precision: the bias no longer lifts an
  // exact half at 2^30.
  fpu_control_t saved;
  _FPU_GETCW(saved);
  const fpu_control_t doublePrecision = (saved & ~_FPU_EXTENDED) | _FPU_DOUBLE;
  const double atTwo30 = 1073741824.5;
  EXPECT_EQ(UDF_Round(&atTwo30, &zero), 1073741825.0);
  _FPU_SETCW(doublePrecision);
  const double got = UDF_Round(&atTwo30, &zero);
  fpu_control_t after;
  _FPU_GETCW(after);
  _FPU_SETCW(saved);
  EXPECT_EQ(got, 1073741824.0);
  EXPECT_EQ(after, doublePrecision);
}

// The declarations never let the server pass a null pointer; one that came
// all the same reads as 0.
TEST(Rounding, NullPointersReadAsZero) {
  const double x = 2.5;
  const int32_t count = 0;
  for (RoundFn fn : {UDF_Round, UDF_Round_Bank, UDF_Round_Up}) {
    EXPECT_SAME_BITS(fn(nullptr, nullptr), 0.0);
    EXPECT_SAME_BITS(fn(nullptr, &count), 0.0);
  }
  EXPECT_SAME_BITS(UDF_Round(&x, nullptr), 3.0);
  EXPECT_EQ(kx_test::Take(UDF_RoundStr(nullptr, nullptr)).bytes, "0");
  EXPECT_EQ(kx_test::Take(UDF_RoundStr(&x, nullptr)).bytes, "3");
}

TEST(UdfRoundStr, WritesFifteenSignificantDigits) {
  struct StrCase {
    double x;
    int32_t count;
    const char* want;
  };
  // Count 400 leaves every nonzero x as it is: the format alone is tested.
  const StrCase cases[] = {
      {1.005, 2, "1.01"},
      {1234.5678, -2, "1200"},
      {2.0 / 3.0, 10, "0.6666666667"},
      {0.0001, 4, "0.0001"},
      {0.00005, 5, "5E-5"},
      {1e-10, 10, "1E-10"},
      {123456789012345.0, 0, "123456789012345"},
      {1e15, 0, "1E15"},
      {1234567890123456.0, 0, "1.23456789012346E15"},
      {-0.4, 0, "0"},
      {-0.0, 0, "0"},
      {-2.5, 0, "-2"},
      {0.0, 400, "0"},
      {100.0, 400, "100"},
      {1e14, 400, "100000000000000"},
      {123456.7, 400, "123456.7"},
      {0.1, 400, "0.1"},
      {1.0 / 3.0, 400, "0.333333333333333"},
      {2.0 / 3.0, 400, "0.666666666666667"},
      {0.00012345, 400, "0.00012345"},
      {0.000099999999999999995, 400, "0.0001"},  // rounds up into the fixed range
      {0.00009999, 400, "9.999E-5"},
      {999999999999999.5, 400, "1E15"},  // the carry runs out of the first digit
      {999999999999999.0, 400, "999999999999999"},
      {-1.5e-7, 400, "-1.5E-7"},
      {1e300, 400, "1E300"},
      {1e-300, 400, "1E-300"},
      {5e-324, 400, "4.94065645841247E-324"},
      {std::numeric_limits<double>::max(), 400, "1.79769313486232E308"},
      // 1.2345678901239049984...: its 18 digits end in ...0500, which then
      // round up at the 15th; rounding straight to 15 would give ...239.
      {1.234567890123905, 400, "1.23456789012391"},
      {kNaN, 0, "NAN"},
      {kInf, 0, "INF"},
      {-kInf, 0, "-INF"},
      {1.7e308, -308, "INF"},
  };
  for (const StrCase& c : cases) EXPECT_EQ(RoundStr(c.x, c.count), c.want) << Show(c.x) << " count " << c.count;
}

TEST(UdfRoundStr, UsesTheLocalesDecimalSeparatorInUtf8) {
  platform::SetSeparators(',', ' ');
  EXPECT_EQ(RoundStr(2.0 / 3.0, 10), "0,6666666667");
  EXPECT_EQ(RoundStr(0.00005, 5), "5E-5");
  EXPECT_EQ(RoundStr(1234567890123456.0, 0), "1,23456789012346E15");
  EXPECT_EQ(RoundStr(1200.0, 0), "1200");
  // A separator from 0x80 up is ANSI text (here 1251's middle dot) and
  // leaves as UTF-8.
  platform::SetSeparators('\xB7', ' ');
  EXPECT_EQ(RoundStr(1.5, 1), "1\xC2\xB7" "5");
  platform::SetSeparators('.', ',');
}

TEST(UdfRoundStr, NullWhenTheAllocatorFails) {
  kx_test::FailIbUtilMallocAfter(0);
  const double x = 1.5;
  const int32_t count = 1;
  EXPECT_EQ(UDF_RoundStr(&x, &count), nullptr);
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

}  // namespace

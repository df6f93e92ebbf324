// Rounding to a count of decimal places: halves up with a small bias
// (UDF_Round), halves to even (UDF_Round_Bank), upward with a tolerance
// (UDF_Round_Up), and UDF_Round's value as text (UDF_RoundStr).
//
// The results depend on every intermediate being an x87 80-bit extended
// value: the bias of 1E-7 of a step only works because the scaled value
// keeps 64 significant bits.  All arithmetic here is on long double, each
// step one operation rounded to extended, and the round to integer uses the
// calling thread's rounding mode (ties to even under the usual settings).
// The thread's floating-point settings are never changed.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/locale.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

static_assert(LDBL_MANT_DIG == 64, "the rounding needs the x87 80-bit extended long double");

namespace qir_udf_u8 {
namespace {

// Powers of ten for the counts from -10 to 10; every entry is exact.
constexpr double Pow10[11] = {1.0,   1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// The extended values nearest to 1E-7 and 2E-7 (the second exactly twice
// the first).  The bias lifts scaled values that lie just below a half
// because the double cannot hold a decimal half exactly (1.005 is stored
// as 1.00499999999999989...).
constexpr long double RoundBias = 1e-7L;
constexpr long double RoundUpTolerance = 2 * RoundBias;
constexpr float kHalf = 0.5f;

constexpr long double kTwoTo63 = 9223372036854775808.0L;

// Counts beyond -10 to 10.  From a count of 343 up every nonzero finite
// double scales to 2^63 or more (so it comes back unchanged), and from -309
// down every finite double lies below half a step (so it rounds to 0, or up
// to a step beyond the double range): counts past +-400 behave as +-400.
constexpr int kMaxCountMagnitude = 400;

// 10^k for k from 11 to 400, each the extended value nearest to it (exact
// up to 10^27).  Read from decimal text once: strtold rounds correctly,
// which repeated multiplication would not.
long double LargePowerOfTen(int k) {
  struct Table {
    long double value[kMaxCountMagnitude + 1];
    Table() {
      for (int i = 0; i <= kMaxCountMagnitude; ++i) {
        char literal[8] = {'1', 'e'};
        *std::to_chars(literal + 2, literal + sizeof literal - 1, i).ptr = '\0';
        value[i] = std::strtold(literal, nullptr);
      }
    }
  };
  static const Table kTable;
  return kTable.value[k];
}

// s = 10^|d|.  Counts outside the table's -10 to 10 never index it: they
// take an extended power of ten instead (see kMaxCountMagnitude).
long double StepScale(int32_t d) {
  const int64_t k = d < 0 ? -static_cast<int64_t>(d) : d;
  if (k <= 10) return Pow10[k];
  return LargePowerOfTen(static_cast<int>(k < kMaxCountMagnitude ? k : kMaxCountMagnitude));
}

// The common steps of UDF_Round and UDF_Round_Bank.  A non-finite x, or a
// scaled value of 2^63 or more in magnitude, has no 64-bit integer to round
// to; x then comes back unchanged.  That is also the correctly rounded
// value: such a scaled value puts the rounding position far below x's last
// bit.  (The processor itself would give -2^63, the "integer indefinite".)
double RoundToCount(double x, int32_t d, bool withBias) {
  const long double s = StepScale(d);
  long double v = d >= 0 ? x * s : x / s;
  if (withBias) v = v + RoundBias;
  if (!(std::fabs(v) < kTwoTo63)) return x;
  const long double n = static_cast<long double>(std::llrint(v));
  const long double r = d >= 0 ? n / s : n * s;
  // A large negative count can round up to a step beyond the double range:
  // that gives an infinity, which the server refuses with a clear error.
  return static_cast<double>(r);
}

// Rounding up wherever the shifted-value formula of UDF_Round_Up does not
// hold: the least multiple of the step not below x less a tolerance, found
// with an exact ceiling of the scaled value.  The tolerance, in steps, is
// the formula's own for counts 0 to 6 (2E-7 less 1E-7 of a step), and 1E-7
// of a step for negative counts and counts from 7 up, where 2E-7 would be
// two steps or more and push results below x.
double RoundUpScaled(double x, int32_t d) {
  const long double s = StepScale(d);
  long double w = d >= 0 ? x * s : x / s;
  const long double tolerance = (d >= 0 && d <= 6) ? RoundUpTolerance * s - RoundBias : RoundBias;
  w = w - tolerance;
  if (!(std::fabs(w) < kTwoTo63)) return x;
  // Through the integer so that a zero result is +0, never -0.
  const long double n = static_cast<long double>(std::llrint(std::ceil(w)));
  const long double r = d >= 0 ? n / s : n * s;
  return static_cast<double>(r);
}

// The formula of UDF_Round_Up loses its tolerance once t, held as a double,
// is rounded more coarsely than 2E-7: from 2^31 up an exact integer would
// go to the next one (2147483649 with count 0 gave 2147483650).  Below this
// bound the formula gives the least multiple not below x - tolerance.
constexpr double kRoundUpFormulaLimit = 1073741824.0;  // 2^30

// General format with 15 significant digits and the given decimal
// separator, in the form the library has always written: "0" for zero,
// fixed notation from 0.0001 to below 10^15, otherwise d.dddE-x with no
// plus sign and no leading zeros in the exponent.
std::string GeneralFormat15(double r, char separator) {
  if (r == 0) return "0";
  // Never produced from a finite x; written as words rather than digits.
  if (std::isnan(r)) return "NAN";
  if (std::isinf(r)) return r < 0 ? "-INF" : "INF";

  // The 18 leading significant digits, correctly rounded (to_chars works
  // from the exact binary value): "d.ddddddddddddddddde[+-]xx".
  char sci[40];
  const auto done = std::to_chars(sci, sci + sizeof sci, std::fabs(r), std::chars_format::scientific, 17);
  char digits[18];
  digits[0] = sci[0];
  for (int i = 1; i < 18; ++i) digits[i] = sci[i + 1];
  const char* exp = sci + 20;  // after "e"
  const bool negativeExp = *exp == '-';
  int exp10 = 0;
  std::from_chars(exp + 1, done.ptr, exp10);
  if (negativeExp) exp10 = -exp10;
  int e = exp10 + 1;  // digits before the decimal point

  // Cut to 15, rounding half up on the 16th digit.  Going through 18
  // digits first is deliberate: ...4999 beyond the 15th digit rounds up.
  int m = 15;
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      m = 1;
      ++e;
    }
  }
  while (m > 1 && digits[m - 1] == '0') --m;

  std::string out;
  if (r < 0) out += '-';
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      for (int i = 0; i < e; ++i) out += i < m ? digits[i] : '0';
      if (m > e) {
        out += separator;
        out.append(digits + e, static_cast<size_t>(m - e));
      }
    } else {
      out += '0';
      out += separator;
      out.append(static_cast<size_t>(-e), '0');
      out.append(digits, static_cast<size_t>(m));
    }
  } else {
    out += digits[0];
    if (m > 1) {
      out += separator;
      out.append(digits + 1, static_cast<size_t>(m - 1));
    }
    out += 'E';
    int shown = e - 1;
    if (shown < 0) {
      out += '-';
      shown = -shown;
    }
    out += std::to_string(shown);
  }
  return out;
}

}  // namespace

double UDF_Round(const double* x, const int32_t* count) noexcept {
  return RoundToCount(DoubleArg(x), IntArg(count), true);
}

double UDF_Round_Bank(const double* x, const int32_t* count) noexcept {
  return RoundToCount(DoubleArg(x), IntArg(count), false);
}

// For counts 0 to 6: t = half / s + x - RoundUpTolerance, held as a double,
// then UDF_Round(t) with the same count.  Other counts, and magnitudes where
// the double t cannot keep the tolerance, round up through RoundUpScaled.
double UDF_Round_Up(const double* x, const int32_t* count) noexcept {
  const double value = DoubleArg(x);
  const int32_t d = IntArg(count);
  if (d >= 0 && d <= 6 && std::fabs(value) < kRoundUpFormulaLimit) {
    const long double s = Pow10[d];
    long double t = kHalf / s;
    t = t + value;
    t = t - RoundUpTolerance;
    const double shifted = static_cast<double>(t);
    return UDF_Round(&shifted, &d);
  }
  return RoundUpScaled(value, d);
}

char* UDF_RoundStr(const double* x, const int32_t* count) noexcept {
  return AnsiTextResult([&] { return GeneralFormat15(UDF_Round(x, count), platform::DecimalSeparator()); });
}

}  // namespace qir_udf_u8

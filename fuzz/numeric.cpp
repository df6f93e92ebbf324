// The numeric entry points (characters by code, rounding, arithmetic) on
// any bits: never a crash or undefined behaviour (UBSan's float-cast and
// integer overflow checks run in the sanitizer builds), and every result
// within the bounds its rule gives.
//
// Input: a control byte, then x and y (8 bytes each), a, b and the count
// (4 bytes each).  The control byte turns x and y into short decimal
// values now and then, which raw bits rarely are.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/locale.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// |got - want| within `ulps` units in the last place of want (both finite).
bool Near(double got, double want, double ulps) {
  if (std::isnan(want)) return std::isnan(got);
  if (got == want || std::isinf(want)) return got == want;
  const double ulp = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
  return std::fabs(got - want) <= ulps * ulp + std::numeric_limits<double>::denorm_min();
}

double Decimal(int32_t bits, unsigned scale) { return bits / std::pow(10.0, scale % 12); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  double x = in.Double(), y = in.Double();
  const int32_t a = in.Int(), b = in.Int();
  const int32_t count = in.Int();
  if (control & 1) {
    int32_t low;
    std::memcpy(&low, &x, sizeof low);
    x = Decimal(low, control >> 1);
  }
  if (control & 2) y = Decimal(a, control >> 4);
  // Counts mostly in the range the rounding is made for.
  const int32_t d = (control & 4) ? count : count % 12;
  platform::SetSeparators('.', ',');

  // UDF_GetChar: the low 8 bits, as one byte.
  {
    const kx_fuzz::Result r = kx_fuzz::TakeResult(UDF_GetChar(&a), /*nulInside=*/true);
    KX_CHECK(!r.isNull && r.bytes.size() == 1 && static_cast<unsigned char>(r.bytes[0]) == (a & 0xFF));
  }

  // Rounding.
  const double round = UDF_Round(&x, &d), bank = UDF_Round_Bank(&x, &d), up = UDF_Round_Up(&x, &d);
  const std::string text = kx_fuzz::TakeText(UDF_RoundStr(&x, &d));
  KX_CHECK(text.size() <= 32);  // the declared CSTRING(32)
  if (std::isfinite(x) && d >= -10 && d <= 10) {
    const double s = std::pow(10.0, d);
    const double step = 1 / s;  // the rounding step, 10^-d
    const double scaled = std::fabs(x) * s;
    if (scaled < 4503599627370496.0) {  // 2^52: the step is still above x's last bit
      const double slack = std::fabs(x) * 4 * std::numeric_limits<double>::epsilon() + step * 1e-6;
      KX_CHECK(std::fabs(round - x) <= step / 2 + slack);
      KX_CHECK(std::fabs(bank - x) <= step / 2 + slack);
      KX_CHECK(std::fabs(round - bank) <= step + slack);
      if (d >= 0 && d <= 6) {
        // Up, except that an excess of less than 2E-7 is forgiven.
        KX_CHECK(up >= x - 2e-7 - slack);
        KX_CHECK(up <= x + step + slack);
      }
    }
    // The text is the value with 15 significant digits.
    if (std::isfinite(round)) {
      // Read back in extended precision: the 15 digits of a value near
      // the top of the double range may lie above it.
      const long double back = std::strtold(text.c_str(), nullptr);
      KX_CHECK(std::fabs(back - round) <= std::fabs(static_cast<long double>(round)) * 1e-14L);
      KX_CHECK(text.find('+') == std::string::npos);
    }
  }

  // Arithmetic.
  const long double xl = x, yl = y;
  KX_CHECK(Near(UDF_SQR(&x), static_cast<double>(xl * xl), 0));
  const double root = UDF_SQRT(&x);
  if (x >= 0) KX_CHECK(Near(root, std::sqrt(x), 1));
  if (x < 0) KX_CHECK(std::isnan(root));
  if (x == 0) KX_CHECK(SameBits(root, x));  // -0 gives -0
  for (double r : {UDF_Sin(&x), UDF_Cos(&x)}) {
    if (std::isfinite(x) && std::fabs(x) < 9223372036854775808.0) KX_CHECK(r >= -1 && r <= 1);
    else if (std::isinf(x)) KX_CHECK(r == 0);
  }
  if (std::isfinite(x) && std::fabs(x) < 1e4) {
    KX_CHECK(std::fabs(UDF_Sin(&x) - std::sin(x)) <= 1e-15);
    KX_CHECK(std::fabs(UDF_Cos(&x) - std::cos(x)) <= 1e-15);
  }
  const double trunc = UDF_Trunc(&x);
  KX_CHECK(std::isnan(x) ? std::isnan(trunc) : SameBits(trunc, std::trunc(x)));
  KX_CHECK(Near(UDF_Mult(&x, &y), static_cast<double>(xl * yl), 0));
  const double abs = UDF_Abs(&x);
  KX_CHECK(!std::signbit(abs) && (std::isnan(x) ? std::isnan(abs) : abs == std::fabs(x)));
  const double orLast = UDF_Mult_Or_Last(&x, &y);
  if (x == 0 || std::isnan(x)) KX_CHECK(SameBits(orLast, y));
  else KX_CHECK(Near(orLast, static_cast<double>(xl * yl), 0));
  const double notNull = UDF_Not_Null(&x);
  KX_CHECK(std::isnan(x) ? std::isnan(notNull) : SameBits(notNull, x));

  // The power: 1 for y = 0, 0 for 0^y with y > 0, and never a value the
  // server refuses: a failed computation gives 0.
  const double power = UDF_Power(&x, &y);
  KX_CHECK(std::isfinite(power));
  if (y == 0) KX_CHECK(power == 1);
  else if (x == 0 && y > 0) KX_CHECK(power == 0);
  if (std::isfinite(x) && y == std::trunc(y) && std::fabs(y) <= 64) {
    const double want = std::pow(x, y);
    if (std::isfinite(want) && std::fabs(want) > 1e-300) KX_CHECK(std::fabs(power - want) <= std::fabs(want) * 1e-13);
  }

  // The ceiling: wraps modulo 2^32 below 2^63, 0 beyond and for a NaN.
  const int32_t ceil = UDF_Ceil(&x);
  if (std::isfinite(x) && std::fabs(x) < 9223372036854775808.0) {
    const int64_t t = static_cast<int64_t>(x);
    uint32_t k = static_cast<uint32_t>(static_cast<uint64_t>(t));
    if (x - static_cast<double>(t) > 0) ++k;
    KX_CHECK(ceil == static_cast<int32_t>(k));
  } else if (std::isnan(x)) {
    KX_CHECK(ceil == 0);
  }

  // Integer quotient and remainder; 0 for a divisor of 0, and no trap for
  // -2147483648 / -1.
  const int32_t div = UDF_Div(&a, &b), mod = UDF_Mod(&a, &b);
  if (b == 0) {
    KX_CHECK(div == 0 && mod == 0);
  } else if (a == std::numeric_limits<int32_t>::min() && b == -1) {
    KX_CHECK(mod == 0);
  } else {
    KX_CHECK(div == a / b && mod == a % b);
  }

  // The random generator's range.
  const int32_t r = UDF_Random(&a);
  if (a > 0) KX_CHECK(r >= 0 && r < a);
  else if (a == 0) KX_CHECK(r == 0);
  else KX_CHECK(r >= 0 || r < a);

  kx_fuzz::CheckNoBlockLeft();
  return 0;
}

// The arithmetic entry points: thin layers over one operation each.
//
// Floating-point operations are done on x87 80-bit extended values and the
// result rounded to a double once, on return.  The calling thread's
// settings (rounding mode, precision, exception masks) are followed and
// never changed; on Linux every exception is masked, so a NaN or an infinity
// is a value here, not a trap.  The server refuses a NaN or infinite result
// with "Invalid floating point value returned by UDF", a clear error.
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"
#include "udf/boundary.h"
#include "udf/qir_udf_u8.h"
#include "udf/random_state.h"

static_assert(LDBL_MANT_DIG == 64, "the arithmetic needs the x87 80-bit extended long double");

namespace qir_udf_u8 {
namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;

// ---------------------------------------------------------------------------
// The random generator: one linear congruential sequence for the whole
// module.  Seed and seeded flag share one atomic word (bit 32 the flag, the
// low 32 bits the seed), so that seeding and every advance are one
// compare-and-swap: concurrent draws never reuse a step, and the seeding
// from the clock succeeds exactly once.
constexpr uint64_t kSeeded = uint64_t{1} << 32;
constinit std::atomic<uint64_t> g_random{0};

constexpr uint32_t NextSeed(uint32_t seed) { return seed * 134775813u + 1u; }

// ---------------------------------------------------------------------------
// The power routine, in extended precision.  Kept out of line and opaque to
// the optimiser so that all of its arithmetic happens between the reads of
// the status flags around the call.
#if defined(__clang__)
#define KX_OPAQUE_CALL __attribute__((noinline))
#else
#define KX_OPAQUE_CALL __attribute__((noipa))
#endif
KX_OPAQUE_CALL double PowerOf(double base, double exponent) {
  if (exponent == 0) return 1.0;
  if (base == 0 && exponent > 0) return 0.0;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0) {
    const int64_t n = static_cast<int64_t>(exponent);
    uint64_t bits = static_cast<uint64_t>(n < 0 ? -n : n);
    long double result = 1;
    long double factor = base;
    for (;;) {
      if (bits & 1) result = result * factor;
      bits >>= 1;
      if (bits == 0) break;
      factor = factor * factor;
    }
    if (n < 0) result = 1 / result;
    return static_cast<double>(result);
  }
  // e^(y ln x); expl is the extended exponential, at least as accurate as
  // splitting 2^(y ln x log2 e) by hand.
  return static_cast<double>(std::exp(exponent * std::log(static_cast<long double>(base))));
}

}  // namespace

void SetRandomSeedForTest(uint32_t seed) noexcept { g_random.store(kSeeded | seed); }
void ResetRandomForTest() noexcept { g_random.store(0); }

// The next seed, then the high 32 bits of N * seed with n read as unsigned:
// 0 to n - 1 for n > 0, 0 for n = 0.
int32_t UDF_Random(const int32_t* n) noexcept {
  uint64_t current = g_random.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    // Seeded on the first draw from milliseconds since midnight UTC; when
    // another thread seeds first, the exchange fails and we continue its
    // sequence instead.
    const uint32_t seed = (current & kSeeded) ? static_cast<uint32_t>(current)
                                              : platform::MillisecondsSinceMidnightUtc();
    next = NextSeed(seed);
  } while (!g_random.compare_exchange_weak(current, kSeeded | next, std::memory_order_relaxed));
  const uint64_t range = static_cast<uint32_t>(IntArg(n));
  return static_cast<int32_t>(static_cast<uint32_t>((range * next) >> 32));
}

double UDF_SQR(const double* x) noexcept {
  const long double v = DoubleArg(x);
  return static_cast<double>(v * v);
}

// A negative x gives a NaN, which the server reports as an invalid value
// rather than a plausible-looking number; -0.0 gives -0.0.
double UDF_SQRT(const double* x) noexcept { return static_cast<double>(std::sqrt(static_cast<long double>(DoubleArg(x)))); }

// Exactly reduced sine and cosine of the extended value below 2^63 (where
// the processor's own instruction would reduce with an approximate pi);
// 0.0 from 2^63 up, infinities included.  A NaN stays a NaN.
double UDF_Sin(const double* x) noexcept {
  const double v = DoubleArg(x);
  if (std::fabs(v) >= kTwoTo63) return 0.0;
  return static_cast<double>(std::sin(static_cast<long double>(v)));
}

double UDF_Cos(const double* x) noexcept {
  const double v = DoubleArg(x);
  if (std::fabs(v) >= kTwoTo63) return 0.0;
  return static_cast<double>(std::cos(static_cast<long double>(v)));
}

// Toward zero; exact on doubles, so no extended step is needed.  From 2^52
// up, and for infinities and NaNs, x comes back unchanged.
double UDF_Trunc(const double* x) noexcept { return std::trunc(DoubleArg(x)); }

double UDF_Mult(const double* a, const double* b) noexcept {
  return static_cast<double>(static_cast<long double>(DoubleArg(a)) * DoubleArg(b));
}

// A divisor of 0 gives 0, and -2147483648 / -1, whose quotient does not fit
// (the processor would fault and take the server down), gives the remainder
// 0 here and the quotient -2147483648 in UDF_Div.
int32_t UDF_Mod(const int32_t* a, const int32_t* b) noexcept {
  const int32_t dividend = IntArg(a);
  const int32_t divisor = IntArg(b);
  if (divisor == 0 || divisor == -1) return 0;
  return dividend % divisor;
}

int32_t UDF_Div(const int32_t* a, const int32_t* b) noexcept {
  const int32_t dividend = IntArg(a);
  const int32_t divisor = IntArg(b);
  if (divisor == 0) return 0;
  if (divisor == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(dividend));  // wraps at -2^31
  return dividend / divisor;
}

double UDF_Abs(const double* x) noexcept { return std::fabs(DoubleArg(x)); }

// b exactly as it came when a is +0.0, -0.0 or a NaN.
double UDF_Mult_Or_Last(const double* a, const double* b) noexcept {
  const double first = DoubleArg(a);
  if (first == 0.0f || std::isnan(first)) return DoubleArg(b);
  return static_cast<double>(static_cast<long double>(first) * DoubleArg(b));
}

// Any failure (an invalid operation, a division by zero, an overflow, or a
// result that is not finite) gives 0.0.  The thread's status flags are put
// back as they were, so the call leaves no trace of a caught failure.
// Reading the flags is cheap and rewriting them is not (the x87 environment
// is stored and reloaded), so they are rewritten only when they changed.
double UDF_Power(const double* x, const double* y) noexcept {
  constexpr int kFailures = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  const int before = fetestexcept(FE_ALL_EXCEPT);
  fexcept_t saved;
  if (before & kFailures) {
    // Raised earlier by the caller: clear them so that ours show.
    fegetexceptflag(&saved, FE_ALL_EXCEPT);
    feclearexcept(kFailures);
  }
  const volatile double result = PowerOf(DoubleArg(x), DoubleArg(y));
  const int after = fetestexcept(FE_ALL_EXCEPT);
  const bool failed = (after & kFailures) != 0 || !std::isfinite(result);
  if (after != before) {
    if (before & kFailures) {
      fesetexceptflag(&saved, FE_ALL_EXCEPT);
    } else {
      feclearexcept(after & ~before);
    }
  }
  return failed ? 0.0 : result;
}

double UDF_Not_Null(const double* x) noexcept { return DoubleArg(x); }

// The ceiling in 32 bits: x truncated toward zero, its low 32 bits, plus
// one when a fraction remains above zero, wrapping outside the 32-bit range
// (2147483647.5 gives -2147483648).  A NaN, an infinity or a magnitude of
// 2^63 or more has no 64-bit truncation and gives 0.
int32_t UDF_Ceil(const double* x) noexcept {
  const double v = DoubleArg(x);
  if (!(std::fabs(v) < kTwoTo63)) return 0;
  const double whole = std::trunc(v);
  uint32_t k = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(whole)));
  if (v - whole > 0) ++k;
  return static_cast<int32_t>(k);
}

}  // namespace qir_udf_u8

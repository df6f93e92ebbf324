// What every entry point does at its boundary with the server: nothing may
// leave an entry point but its result.  A failure inside (exhausted memory
// above all) becomes the null pointer for a string result, which the server
// shows as NULL, and the neutral value for a number.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "udf/conversions.h"
#include "udf/ib_util.h"

namespace qir_udf_u8 {

// Integer and double arguments.  The declarations make the server pass a
// value for SQL NULL (0), never a null pointer; should one come all the same
// it reads as 0 rather than faulting.
inline int32_t IntArg(const int32_t* arg) noexcept { return arg ? *arg : 0; }
inline double DoubleArg(const double* arg) noexcept { return arg ? *arg : 0.0; }

// Runs `work`, which returns a number (or, for the three below, a Result
// string); `fallback` on any failure.
template <class T, class Work>
T ValueResult(T fallback, Work&& work) noexcept {
  try {
    return std::forward<Work>(work)();
  } catch (...) {
    return fallback;
  }
}

// Runs `work`, which returns the result text as std::string, and hands it
// over as a Result string; null on any failure.
template <class Work>
char* StringResult(Work&& work) noexcept {
  return ValueResult<char*>(nullptr, [&work] { return ib_util::AllocResultString(std::forward<Work>(work)()); });
}

// As StringResult, for work whose text is ANSI text (converted to UTF-8)
// or wide text (encoded as UTF-8): the conversion writes straight into the
// Result string, with no string in between.
template <class Work>
char* AnsiTextResult(Work&& work) noexcept {
  return ValueResult<char*>(nullptr, [&work] { return AnsiToUtf8Result(std::forward<Work>(work)()); });
}

template <class Work>
char* WideTextResult(Work&& work) noexcept {
  return ValueResult<char*>(nullptr, [&work] { return Utf8EncodeResult(std::forward<Work>(work)()); });
}

}  // namespace qir_udf_u8

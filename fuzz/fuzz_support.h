// What every fuzz target shares: reading the arguments out of the fuzzer's
// bytes, taking Result strings back from the test allocator with their
// checks, and a check that stops the run with the input that broke it.
//
// The same target builds two ways: linked with libFuzzer (clang, the
// KX_LIBFUZZER option), or with replay_main.cpp as a plain program that runs
// every file of the directories it is given, so that the committed corpus is
// a regression test in every build.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "tests/support/fake_ib_util.h"
#include "udf/ib_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kx_fuzz {

// The input being run, for the report of a failed check.
inline const uint8_t* g_input = nullptr;
inline size_t g_inputSize = 0;

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n%s:%d: check failed: %s\ninput (%zu bytes):", file, line, what, g_inputSize);
  for (size_t i = 0; i < g_inputSize; ++i) std::fprintf(stderr, " %02X", g_input[i]);
  std::fprintf(stderr, "\n");
  std::abort();  // libFuzzer keeps the input as a crash file
}

#define KX_CHECK(cond)                                       \
  do {                                                       \
    if (!(cond)) ::kx_fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)

// Sets the input being run; call first in LLVMFuzzerTestOneInput.
inline void Begin(const uint8_t* data, size_t size) {
  g_input = data;
  g_inputSize = size;
}

// Reads the input from the front: fixed-size numbers, then string
// arguments separated by NUL bytes (a string argument ends at its first NUL
// anyway, so the separator is the one byte no argument can hold).  Missing
// bytes read as zeros and missing strings as empty ones.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  template <class T>
  T Number() {
    unsigned char bytes[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T) && p_ < end_; ++i) bytes[i] = *p_++;
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  int32_t Int() { return Number<int32_t>(); }
  double Double() { return Number<double>(); }
  uint8_t Byte() { return Number<uint8_t>(); }

  // The bytes up to the next NUL (or the end), which is consumed.
  std::string Text() {
    const uint8_t* start = p_;
    while (p_ < end_ && *p_ != 0) ++p_;
    std::string s(reinterpret_cast<const char*>(start), static_cast<size_t>(p_ - start));
    if (p_ < end_) ++p_;
    return s;
  }
  bool AtEnd() const { return p_ >= end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// A Result string taken back from the test allocator (which aborts when the
// block is none of ib_util_malloc's), with the checks every one of them must
// pass: a block whose last byte, and no other, is a NUL, unless `nulInside`
// allows a NUL in the text.
struct Result {
  bool isNull = true;
  std::string bytes;  // the text, without the terminating NUL
};

inline Result TakeResult(char* block, bool nulInside = false) {
  kx_test::ResultBytes r = kx_test::Take(block);
  Result out;
  out.isNull = r.isNull;
  if (r.isNull) return out;
  KX_CHECK(r.terminated);
  if (!nulInside) KX_CHECK(r.bytes.find('\0') == std::string::npos);
  out.bytes = std::move(r.bytes);
  return out;
}

// What of a text the server is handed: a text too long for it is cut as
// ib_util::HandedOver, the one rule of every Result string, says.
inline std::string HandedOver(std::string_view text) { return std::string(ib_util::HandedOver(text)); }

// A result that must not be null: nothing in these targets runs out of
// memory, so null would be a fault.
inline std::string TakeText(char* block, bool nulInside = false) {
  Result r = TakeResult(block, nulInside);
  KX_CHECK(!r.isNull);
  return r.bytes;
}

// Well-formed UTF-8 in the strict sense of the Unicode standard (no
// overlong form, no surrogate, nothing beyond U+10FFFF): what the server
// accepts in a UTF8 column.
inline bool IsStrictUtf8(std::string_view s, bool allowFourByte = true) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4 && allowFourByte) {
      n = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // the text ends inside the form
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += n + 1;
  }
  return true;
}

inline bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Every Result string handed out during one input must have been taken
// back: a block still live is a leak (or a result the target forgot).
inline void CheckNoBlockLeft() { KX_CHECK(kx_test::IbUtilBlocksLive() == 0); }

// The P and L of a translation-file name: the numbers between the first
// "_p$", the first "_l$" and the first ".ktb", in that order, each read by
// `parseInt`.
template <class ParseInt>
std::optional<std::pair<int32_t, int32_t>> ModelTranslationName(std::string_view name, ParseInt parseInt) {
  const size_t p = name.find("_p$"), l = name.find("_l$"), k = name.find(".ktb");
  if (p == name.npos || l == name.npos || k == name.npos || l < p + 3 || k < l + 3) return std::nullopt;
  const auto pNumber = parseInt(name.substr(p + 3, l - p - 3)), lNumber = parseInt(name.substr(l + 3, k - l - 3));
  if (!pNumber || !lNumber) return std::nullopt;
  return std::pair{*pNumber, *lNumber};
}

}  // namespace kx_fuzz

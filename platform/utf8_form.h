// The library's UTF-8 form of one UTF-16 code unit, as its run-time library
// wrote it: every unit alone, in one, two or three bytes, so that a
// surrogate pair becomes two three-byte forms.  Results depend on that
// quirk.
//
// The one encoder of the module: the ANSI page's tables hold each byte's
// form made by it, udf/conversions.cpp writes wide text with it, and the
// converter's code page 65001 (platform/codepage.cpp, Windows' UTF-8) writes
// every unit with it but a surrogate pair, which it writes as one four-byte
// form, and a lone surrogate, which it writes as U+FFFD.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t kLongestUtf8Form = 3;

inline constexpr std::size_t Utf8FormLength(char16_t u) noexcept { return u < 0x80 ? 1 : u < 0x800 ? 2 : 3; }

// Writes the form of `u` at `o`; returns the end of what it wrote.
inline unsigned char* PutUtf8Form(char16_t u, unsigned char* o) noexcept {
  if (u < 0x80) {
    *o++ = static_cast<unsigned char>(u);
  } else if (u < 0x800) {
    *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
    *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
  } else {
    *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
    *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
    *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
  }
  return o;
}

}  // namespace platform

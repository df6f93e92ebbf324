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
//
// Also the rule of well-formed UTF-8 that the readers share (the converter's
// code page 65001 and the start-up's reason text): what each lead byte
// allows after it.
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

// What a byte starts in well-formed UTF-8 (no overlong form, surrogate or
// value beyond U+10FFFF): `trail` bytes follow it, the first of them in
// firstLo..firstHi and every later one in 80..BF.  An ASCII byte is a form
// of its own (no trail bytes); `trail` is -1 for a byte that starts no form
// (a trail byte, C0, C1 or F5..FF).
struct Utf8Lead {
  int trail;
  unsigned char firstLo, firstHi;
};

inline constexpr Utf8Lead Utf8LeadOf(unsigned char b) noexcept {
  if (b < 0x80) return {0, 0x80, 0xBF};
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b >= 0xE0 && b <= 0xEF)  // E0: no overlong form; ED: no surrogate
    return {2, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80), static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
  if (b >= 0xF0 && b <= 0xF4)  // F0: no overlong form; F4: nothing past U+10FFFF
    return {3, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80), static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
  return {-1, 0, 0};
}

}  // namespace platform

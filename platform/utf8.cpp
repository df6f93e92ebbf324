/*
 * Both conversions size the result first and then write through a raw pointer: the decoder takes
 * an upper bound and trims it at the end, the encoder an exact count from a first pass.
 */
#include "platform/utf8.h"

namespace platform {

std::u16string Utf8Decode(std::string_view bytes) {
  std::u16string out;
  out.resize(bytes.size());  // never more units than bytes
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  char16_t* o = out.data();
  while (p != end) {
    unsigned b = *p++;
    if (b < 0x80) {
      *o++ = static_cast<char16_t>(b);
      continue;
    }
    // The marker bit 0x20 of a three-byte lead stays in v until the final 16-bit mask drops it: E2
    // 82 AC gives 0x22, 0x882, 0x220AC, then 0x20AC.
    unsigned v = b & 0x3F;
    if (b & 0x20) {
      if (p == end || (*p & 0xC0) != 0x80) return {};
      v = (v << 6) | (*p++ & 0x3F);
    }
    if (p == end || (*p & 0xC0) != 0x80) return {};
    v = (v << 6) | (*p++ & 0x3F);
    *o++ = static_cast<char16_t>(v & 0xFFFF);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string Utf8Encode(std::u16string_view units) {
  size_t n = 0;
  // These limits must match the branches below, which write without a bounds check.
  for (char16_t u : units) n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
  std::string out;
  out.resize(n);
  char* o = out.data();
  for (char16_t c : units) {
    unsigned u = c;
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *o++ = static_cast<char>(0xE0 | (u >> 12));
      *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace platform

#include "tests/support/conversion_models.h"

#include "platform/codepage.h"

namespace kx_model {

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
  std::string out;
  for (char16_t c : units) {
    const unsigned u = c;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

namespace {

// One character at a time through the converter's ANSI page: `convert` is
// platform::MultiByteToWideChar or platform::WideCharToMultiByte.
template <class Out, class In, class Convert>
Out OneByOne(In in, Convert convert) {
  Out out;
  for (const auto c : in) {
    typename Out::value_type converted = 0;
    convert(platform::kCpAcp, &c, 1, &converted, 1);
    out += converted;
  }
  return out;
}

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) { return OneByOne<std::u16string>(ansi, platform::MultiByteToWideChar); }
std::string WideToAnsi(std::u16string_view wide) { return OneByOne<std::string>(wide, platform::WideCharToMultiByte); }

std::string Utf8ToAnsi(std::string_view utf8) { return WideToAnsi(Utf8Decode(utf8)); }
std::string AnsiToUtf8(std::string_view ansi) { return Utf8Encode(AnsiToWide(ansi)); }

}  // namespace kx_model

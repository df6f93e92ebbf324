// The texts every benchmark of the boundary measures on: about 20 bytes and
// 30,000 bytes, ASCII and Cyrillic, as UTF-8 and as Windows-1251 (the
// default ANSI page) bytes.
#pragma once

#include <string>

namespace kx_bench {

enum class Text { kShortAscii, kShortCyrillic, kLongAscii, kLongCyrillic };

inline std::string Repeat(const std::string& unit, size_t bytes) {
  std::string s;
  while (s.size() + unit.size() <= bytes) s += unit;
  return s;
}

// UTF-8.
inline const std::string& Get(Text which) {
  static const std::string kShortAsciiText = "Short ASCII text, 20";  // 20 bytes
  static const std::string kShortCyrillicText =
      "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 ";
  // "Кириллица " above: 19 bytes.  Long texts: words and spaces, as text is.
  static const std::string kLongAsciiText = Repeat("The quick brown fox jumps over the lazy dog. ", 30000);
  static const std::string kLongCyrillicText = Repeat(
      "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 \xD1\x8D\xD1\x82\xD0\xB8\xD1"
      "\x85 \xD0\xBC\xD1\x8F\xD0\xB3\xD0\xBA\xD0\xB8\xD1\x85 \xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA. ",
      30000);  // "Съешь же ещё этих мягких булок. "
  switch (which) {
    case Text::kShortAscii: return kShortAsciiText;
    case Text::kShortCyrillic: return kShortCyrillicText;
    case Text::kLongAscii: return kLongAsciiText;
    default: return kLongCyrillicText;
  }
}

// The same texts' characters as Windows-1251 bytes (Cyrillic letters are
// U+0410..U+044F and U+0401/U+0451 here).
inline std::string ToCp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const unsigned u = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
    i += 2;
    if (u == 0x401) {
      out += '\xA8';
    } else if (u == 0x451) {
      out += '\xB8';
    } else {
      out += static_cast<char>(u - 0x410 + 0xC0);
    }
  }
  return out;
}

inline const std::string& GetAnsi(Text which) {
  static const std::string kTexts[] = {ToCp1251(Get(Text::kShortAscii)), ToCp1251(Get(Text::kShortCyrillic)),
                                      ToCp1251(Get(Text::kLongAscii)), ToCp1251(Get(Text::kLongCyrillic))};
  return kTexts[static_cast<int>(which)];
}

}  // namespace kx_bench

// One benchmark function taking a kx_bench::Text, for all four texts.
#define KX_BENCH_TEXTS(fn)                                                  \
  BENCHMARK_CAPTURE(fn, short_ascii, kx_bench::Text::kShortAscii);          \
  BENCHMARK_CAPTURE(fn, short_cyrillic, kx_bench::Text::kShortCyrillic);    \
  BENCHMARK_CAPTURE(fn, long_ascii, kx_bench::Text::kLongAscii);            \
  BENCHMARK_CAPTURE(fn, long_cyrillic, kx_bench::Text::kLongCyrillic)

// The Windows code-page converter: tables, best fit, UTF-8, the two-step
// size contract and the process's ANSI/OEM choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/conversion_models.h"

namespace {

using platform::MultiByteToWideChar;
using platform::WideCharToMultiByte;

// Every single-byte page the converter is meant to have.
constexpr uint32_t kSingleBytePages[] = {
    437,   720,   737,   775,   850,   852,   855,   857,   860,   861,   862,   863,   864,   865,
    866,   869,   874,   1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258,  10000, 10007,
    20866, 21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28605,
};

// Both steps, as a caller does them: the size first, then the conversion
// into exactly that size, which must report the same count.
std::u16string ToWide(uint32_t cp, const std::string& bytes) {
  const int n = MultiByteToWideChar(cp, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  if (n > 0) {
    EXPECT_EQ(MultiByteToWideChar(cp, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  }
  return out;
}

std::string ToBytes(uint32_t cp, const std::u16string& units) {
  const int n = WideCharToMultiByte(cp, units.data(), static_cast<int>(units.size()), nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(cp, units.data(), static_cast<int>(units.size()), out.data(), n), n);
  }
  return out;
}

std::u16string U(std::initializer_list<char16_t> units) { return std::u16string(units); }

// Tests change the process's ANSI page; each puts the default back.
class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(1251)); }
  void TearDown() override { platform::SetAnsiCodePage(1251); }
};

struct ByteCase {
  uint32_t cp;
  unsigned char byte;
  char16_t unit;
};

TEST_F(CodePage, BytesToWide) {
  const ByteCase cases[] = {
      {1251, 0xC0, 0x0410},  {1251, 0xB9, 0x2116},  {1251, 0x98, 0x0098},  {1251, 0xA0, 0x00A0},
      {1251, 0xFF, 0x044F},  {1252, 0x80, 0x20AC},  {1252, 0x81, 0x0081},  {1252, 0xE9, 0x00E9},
      {1253, 0xAA, 0xF8F9},  {1256, 0x81, 0x067E},  {874, 0xA1, 0x0E01},   {866, 0x80, 0x0410},
      {866, 0xF0, 0x0401},   {866, 0xEF, 0x044F},   {20866, 0xE1, 0x0410}, {20866, 0xC1, 0x0430},
      {20866, 0xB3, 0x0401}, {21866, 0xA4, 0x0454}, {28595, 0xB0, 0x0410}, {10007, 0x80, 0x0410},
      {437, 0x82, 0x00E9},   {720, 0x98, 0x0621},   {737, 0x80, 0x0391},   {864, 0x25, 0x066A},
      // Bytes the codec leaves undefined: a C1 control below 0xA0, else U+F700 + byte.
      {869, 0x80, 0x0080},   {857, 0xD5, 0xF7D5},   {28596, 0xA1, 0xF7A1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(c.cp, std::string(1, static_cast<char>(c.byte))), U({c.unit}))
        << "cp " << c.cp << " byte " << int(c.byte);
  }
}

TEST_F(CodePage, WideToBytesWithBestFit) {
  const ByteCase cases[] = {
      {1251, 0xC0, 0x0410}, {1251, 0xB9, 0x2116}, {1251, 0x98, 0x0098},
      {1251, 'e', 0x00E9},  // best fit
      {1251, 'A', 0x00C0},  {1251, '?', 0x4E2D},  // no fit: the default character
      {1251, '?', 0xD83D},  // a lone surrogate
      {1252, 0x80, 0x20AC}, {1252, 'A', 0x0100},  {1252, '8', 0x221E}, {1252, 'a', 0xFF41},
      {1252, '?', 0x2260},  {1252, '?', 0x0410},  {1252, 0x81, 0x0081},
      // The pages from codecs have no best fit.
      {866, 0xF0, 0x0401},  {866, '?', 0x00E9},   {20866, 0xD1, 0x044F}, {864, '?', '%'},
      {28596, 0xA1, 0xF7A1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToBytes(c.cp, U({c.unit})), std::string(1, static_cast<char>(c.byte)))
        << "cp " << c.cp << " unit " << int(c.unit);
  }
  // Each unit on its own: a pair, which no single-byte page holds, gives two.
  EXPECT_EQ(ToBytes(1251, U({0xD83D, 0xDE00})), "??");
  // A character replaced by a best fit comes back as that replacement.
  EXPECT_EQ(ToWide(1251, ToBytes(1251, u"caf\u00E9")), u"cafe");
}

// Every byte of every page comes back as itself.  Bytes a page leaves
// undefined have stand-ins that map back too, so this holds for all 256.
TEST_F(CodePage, EveryByteOfEveryPageRoundTrips) {
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  for (uint32_t cp : kSingleBytePages) {
    SCOPED_TRACE(cp);
    ASSERT_TRUE(platform::IsKnownCodePage(cp));
    ASSERT_TRUE(platform::IsSingleByteCodePage(cp));
    const std::u16string wide = ToWide(cp, all);
    ASSERT_EQ(wide.size(), 256u);
    for (int b = 0; b < 256; ++b) {
      const char16_t u = wide[static_cast<size_t>(b)];
      EXPECT_FALSE(u >= 0xD800 && u <= 0xDFFF) << "byte " << b;
      if (b < 0x80 && !(cp == 864 && b == '%')) {
        EXPECT_EQ(u, b) << "ASCII byte " << b;
      }
    }
    EXPECT_EQ(ToBytes(cp, wide), all);
  }
}

// The ANSI page's flat tables hold the converter's answers for every byte
// and every UTF-16 unit, the library's UTF-8 form of each byte, and whether
// ASCII is itself both ways, whichever page is the ANSI page.
TEST_F(CodePage, AnsiPageTablesAgreeWithConverter) {
  std::u16string units(0x10000, u'\0');
  for (size_t u = 0; u < units.size(); ++u) units[u] = static_cast<char16_t>(u);
  for (uint32_t cp : kSingleBytePages) {
    SCOPED_TRACE(cp);
    ASSERT_TRUE(platform::SetAnsiCodePage(cp));
    EXPECT_EQ(platform::AnsiCodePage(), cp);
    const platform::AnsiPageTables& t = platform::AnsiTables();
    bool asciiIdentity = true;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      char16_t u = 0;
      ASSERT_EQ(MultiByteToWideChar(cp, &c, 1, &u, 1), 1);
      ASSERT_EQ(t.toWide[b], u) << "byte " << b;
      const std::string form = kx_model::Utf8Encode(std::u16string(1, u));
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(t.utf8Form[b]), t.utf8Length[b]), form) << "byte " << b;
      if (b < 0x80) asciiIdentity = asciiIdentity && u == b;
    }
    const std::string bytes = ToBytes(cp, units);
    ASSERT_EQ(bytes, ToBytes(platform::kCpAcp, units));
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(t.fromWide), sizeof t.fromWide), bytes);
    for (int b = 0; b < 0x80; ++b) asciiIdentity = asciiIdentity && bytes[static_cast<size_t>(b)] == b;
    EXPECT_EQ(t.asciiIdentity, asciiIdentity);
  }
}

// The two-step contract, the same for a single-byte page and for UTF-8.
TEST_F(CodePage, SizeQueryAndDestinationContract) {
  const std::string text("\xD0\x90\0z", 4);  // UTF-8 А, a NUL, z; four bytes in 1251
  const std::u16string wide(u"\u0410\0z", 3);
  for (uint32_t cp : {1251u, 866u, 65001u, 0u, 1u}) {
    SCOPED_TRACE(cp);
    const int bytes = static_cast<int>(text.size());
    const int units = static_cast<int>(wide.size());
    const int mbNeed = MultiByteToWideChar(cp, text.data(), bytes, nullptr, 0);
    const int wcNeed = WideCharToMultiByte(cp, wide.data(), units, nullptr, 0);
    EXPECT_EQ(mbNeed, cp == 65001 ? 3 : 4);  // the NUL counts
    EXPECT_EQ(wcNeed, cp == 65001 ? 4 : 3);

    // Empty or negative source lengths: 0, also as a size query.
    for (int len : {0, -1}) {
      EXPECT_EQ(MultiByteToWideChar(cp, text.data(), len, nullptr, 0), 0);
      EXPECT_EQ(WideCharToMultiByte(cp, wide.data(), len, nullptr, 0), 0);
    }
    // A destination too small gets 0 and nothing written; a negative size
    // or a missing destination is refused.
    std::u16string wbuf(8, u'#');
    std::string bbuf(8, '#');
    EXPECT_EQ(MultiByteToWideChar(cp, text.data(), bytes, wbuf.data(), mbNeed - 1), 0);
    EXPECT_EQ(wbuf, std::u16string(8, u'#'));
    EXPECT_EQ(WideCharToMultiByte(cp, wide.data(), units, bbuf.data(), wcNeed - 1), 0);
    EXPECT_EQ(bbuf, std::string(8, '#'));
    EXPECT_EQ(MultiByteToWideChar(cp, text.data(), bytes, wbuf.data(), -1), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, wide.data(), units, bbuf.data(), -1), 0);
    EXPECT_EQ(MultiByteToWideChar(cp, text.data(), bytes, nullptr, 8), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, wide.data(), units, nullptr, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(cp, nullptr, bytes, wbuf.data(), 8), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, nullptr, units, bbuf.data(), 8), 0);
    // A larger destination: the count written, nothing past it.
    EXPECT_EQ(MultiByteToWideChar(cp, text.data(), bytes, wbuf.data(), 8), mbNeed);
    EXPECT_EQ(wbuf[static_cast<size_t>(mbNeed)], u'#');
    EXPECT_EQ(WideCharToMultiByte(cp, wide.data(), units, bbuf.data(), 8), wcNeed);
    EXPECT_EQ(bbuf[static_cast<size_t>(wcNeed)], '#');
  }
  EXPECT_EQ(ToWide(1251, std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(ToBytes(1251, std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST_F(CodePage, UnknownPagesConvertNothing) {
  for (uint32_t cp : {2u, 42u, 932u, 1200u, 1201u, 12000u, 20127u, 65000u, 65002u, 66787u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(cp);
    EXPECT_FALSE(platform::IsKnownCodePage(cp));
    EXPECT_FALSE(platform::IsSingleByteCodePage(cp));
    char16_t w[4];
    char b[4];
    EXPECT_EQ(MultiByteToWideChar(cp, "ab", 2, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(cp, "ab", 2, w, 4), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, u"ab", 2, nullptr, 0), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, u"ab", 2, b, 4), 0);
  }
  EXPECT_TRUE(platform::IsKnownCodePage(65001));
  EXPECT_FALSE(platform::IsSingleByteCodePage(65001));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string units;
};

TEST_F(CodePage, Utf8Decoding) {
  constexpr char16_t kR = 0xFFFD;  // the replacement character
  const Utf8Case cases[] = {
      {"ascii", "az", u"az"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte as a pair", "\xF0\x9F\x98\x80", U({0xD83D, 0xDE00})},
      {"largest", "\xF4\x8F\xBF\xBF", U({0xDBFF, 0xDFFF})},
      {"BOM kept", "\xEF\xBB\xBF" "a", u"\uFEFFa"},
      {"U+FFFD itself", "\xEF\xBF\xBD", U({kR})},
      {"lone trail byte", "a\x80z", U({'a', kR, 'z'})},
      {"two trail bytes", "\x80\xBF", U({kR, kR})},
      {"text ends in a form", "a\xC3", U({'a', kR})},
      {"form broken by ASCII", "\xC3" "A", U({kR, 'A'})},
      {"three-byte cut short is one subpart", "\xE2\x82", U({kR})},
      {"three-byte broken", "\xE2\x82" "A", U({kR, 'A'})},
      {"four-byte cut short is one subpart", "\xF0\x9F\x98" "A", U({kR, 'A'})},
      {"broken form, then a good one", "\xE2\xC3\xA9", U({kR, 0x00E9})},
      {"C0 and C1 never lead", "\xC0\xAF\xC1\xBF", U({kR, kR, kR, kR})},
      {"overlong three-byte", "\xE0\x80\xAF", U({kR, kR, kR})},
      {"surrogate form", "\xED\xA0\x80", U({kR, kR, kR})},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U({kR, kR, kR, kR})},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", U({kR, kR, kR, kR})},
      {"F5..FF never lead", "\xF5\xFE\xFF", U({kR, kR, kR})},
      {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(ToWide(platform::kCpUtf8, c.bytes), c.units) << c.name;
}

TEST_F(CodePage, Utf8Encoding) {
  const Utf8Case cases[] = {
      {"ascii and NUL", std::string("a\0", 2), std::u16string(u"a\0", 2)},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"U+FFFF", "\xEF\xBF\xBF", U({0xFFFF})},
      {"pair as one four-byte form", "\xF0\x9F\x98\x80", U({0xD83D, 0xDE00})},
      {"lone high surrogate", "\xEF\xBF\xBD", U({0xD800})},
      {"lone low surrogate", "a\xEF\xBF\xBD", U({'a', 0xDC00})},
      {"high surrogate before ASCII", "\xEF\xBF\xBD" "A", U({0xD800, 'A'})},
      {"high, then a pair", "\xEF\xBF\xBD\xF0\x90\x80\x80", U({0xD800, 0xD800, 0xDC00})},
      {"pair the wrong way round", "\xEF\xBF\xBD\xEF\xBF\xBD", U({0xDC00, 0xD800})},
  };
  for (const auto& c : cases) EXPECT_EQ(ToBytes(platform::kCpUtf8, c.units), c.bytes) << c.name;
}

// Every unit of the BMP outside the surrogates, and a pair, survive 65001.
TEST_F(CodePage, Utf8RoundTripsTheWholeBmp) {
  std::u16string units;
  for (uint32_t u = 0; u < 0x10000; ++u) {
    if (u < 0xD800 || u > 0xDFFF) units.push_back(static_cast<char16_t>(u));
  }
  units += U({0xD800, 0xDC00, 0xDBFF, 0xDFFF});
  EXPECT_EQ(ToWide(platform::kCpUtf8, ToBytes(platform::kCpUtf8, units)), units);
}

struct Pairing {
  uint32_t ansi;
  uint32_t oem;
};

TEST_F(CodePage, OemPageFollowsAnsiPage) {
  const Pairing pairs[] = {
      {1250, 852}, {1251, 866}, {1252, 850}, {1253, 737},  {1254, 857},  {1255, 862},
      {1256, 720}, {1257, 775}, {1258, 1258}, {874, 874},
      // A page Windows never has as ANSI is its own OEM page.
      {866, 866},  {28591, 28591}, {20866, 20866},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.ansi);
    ASSERT_TRUE(platform::SetAnsiCodePage(p.ansi));
    EXPECT_EQ(platform::AnsiCodePage(), p.ansi);
    EXPECT_EQ(platform::OemCodePage(), p.oem);
    EXPECT_TRUE(platform::IsSingleByteCodePage(p.oem));
  }

  // 0 and 3 are the ANSI page, 1 the OEM page.
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  EXPECT_EQ(ToWide(platform::kCpAcp, "\xC0"), u"\u0410");
  EXPECT_EQ(ToWide(platform::kCpThreadAcp, "\xC0"), u"\u0410");
  EXPECT_EQ(ToWide(platform::kCpOemCp, "\x80"), u"\u0410");
  EXPECT_EQ(ToBytes(platform::kCpOemCp, u"\u0410"), "\x80");
  EXPECT_TRUE(platform::IsSingleByteCodePage(platform::kCpAcp));
  EXPECT_TRUE(platform::IsSingleByteCodePage(platform::kCpOemCp));
  EXPECT_TRUE(platform::IsSingleByteCodePage(platform::kCpThreadAcp));
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  EXPECT_EQ(ToWide(platform::kCpAcp, "\xC0"), u"\u00C0");
  EXPECT_EQ(ToBytes(platform::kCpOemCp, u"\u00C0"), "\xB7");  // 850

  // Only a page of its own is accepted, and a refusal changes nothing.
  for (uint32_t cp : {0u, 1u, 3u, 65001u, 932u, 12345u, 66787u}) {
    EXPECT_FALSE(platform::SetAnsiCodePage(cp)) << cp;
    EXPECT_EQ(platform::AnsiCodePage(), 1252u);
    EXPECT_EQ(platform::OemCodePage(), 850u);
  }
}

// Sets or unsets KX_UDF_ANSI_CODEPAGE for one test and puts it back.
class AnsiCodePageVariable : public CodePage {
 protected:
  static constexpr const char* kName = "KX_UDF_ANSI_CODEPAGE";
  void SetUp() override {
    CodePage::SetUp();
    if (const char* v = std::getenv(kName)) saved_ = v;
  }
  void TearDown() override {
    if (saved_) {
      setenv(kName, saved_->c_str(), 1);
    } else {
      unsetenv(kName);
    }
    CodePage::TearDown();
  }
  std::optional<std::string> saved_;
};

TEST_F(AnsiCodePageVariable, GoodValues) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  unsetenv(kName);
  platform::InitCodePages();
  EXPECT_EQ(platform::AnsiCodePage(), 1251u);
  EXPECT_EQ(platform::OemCodePage(), 866u);
  EXPECT_EQ(platform::AnsiTables().toWide[0xC0], 0x0410);

  const Pairing good[] = {{1252, 850}, {1250, 852}, {874, 874}, {866, 866}, {28605, 28605}, {20866, 20866}};
  for (const auto& g : good) {
    setenv(kName, std::to_string(g.ansi).c_str(), 1);
    platform::InitCodePages();
    EXPECT_EQ(platform::AnsiCodePage(), g.ansi);
    EXPECT_EQ(platform::OemCodePage(), g.oem);
  }
  setenv(kName, "01253", 1);  // leading zeros are still the decimal number
  platform::InitCodePages();
  EXPECT_EQ(platform::AnsiCodePage(), 1253u);
  EXPECT_EQ(platform::AnsiTables().toWide[0xC1], 0x0391);
}

TEST_F(AnsiCodePageVariable, BadValuesThrowAndChangeNothing) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const platform::AnsiPageTables* tables = &platform::AnsiTables();
  const char* bad[] = {"",     "abc",  " 1251", "1251 ",  "+1251", "-1",    "1251x", "0x4E3",
                       "0",    "1",    "3",     "65001",  "932",   "936",   "12345", "67787",
                       "66787", "99999999999999999999999"};
  for (const char* value : bad) {
    setenv(kName, value, 1);
    EXPECT_THROW(platform::InitCodePages(), std::runtime_error) << '"' << value << '"';
    EXPECT_EQ(platform::AnsiCodePage(), 1252u) << value;
    EXPECT_EQ(platform::OemCodePage(), 850u) << value;
    EXPECT_EQ(&platform::AnsiTables(), tables) << value;
    EXPECT_EQ(platform::AnsiTables().toWide[0x80], 0x20AC) << value;
  }
}

}  // namespace

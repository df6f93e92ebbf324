// Transliteration and transcription: both byte tables whole, and the three
// entry points with UTF-8 in and out, under the ANSI code page 1251 and 1252.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using qir_udf_u8::UDF_cmp_transcript;
using qir_udf_u8::udf_translit;
using qir_udf_u8::UDF_UTF8String_Is_Valid;

// The Latin letters of the bytes 0xC0..0xFF, in code order.
constexpr std::string_view kLetters =
    "A B V G D E Zh Z I J K L M N O P R S T U F Kh C Ch Sh Shch ` Y ` Eh Ju Ja "
    "a b v g d e zh z i j k l m n o p r s t u f kh c ch sh shch ` y ` eh ju ja";

struct Sign {
  unsigned char code;
  const char* latin;
};
constexpr Sign kSigns[] = {
    {0x93, "\""},  {0x94, "\""}, {0x99, "(tm)"}, {0xA0, " "},  {0xA7, "P."},   {0xA8, "Jo"}, {0xA9, "(c)"},
    {0xAB, "\""},  {0xAE, "(r)"}, {0xB0, "deg."}, {0xB1, "+-"}, {0xB8, "jo"},  {0xB9, "No."}, {0xBB, "\""},
};

// The classes of 0x80..0xFF, sixteen a row; '.' means the byte is its own
// class.  Every byte below 0x80 is its own class.
constexpr std::string_view kClassRows[] = {
    "..,........<....",  // 0x80: ‚ ‹
    ".''\"\".-- ..>....",  // 0x90: ‘ ’ “ ” – — (0x98) ›
    " ............-..",  // 0xA0: no-break space, soft hyphen
    "..Ii........j.s.",  // 0xB0: І і ј ѕ
    "A.B..E....K.MHO.",  // 0xC0: А В Е К М Н О
    "PCT..X..........",  // 0xD0: Р С Т Х
    "a.b..e....k...o.",  // 0xE0: а в е к о
    "pc...x..........",  // 0xF0: р с х
};

std::array<std::string, 256> ExpectedTranslit() {
  std::array<std::string, 256> expected;
  for (int c = 0; c < 256; ++c) expected[c] = std::string(1, static_cast<char>(c));
  int c = 0xC0;
  for (size_t pos = 0; pos < kLetters.size();) {
    size_t end = kLetters.find(' ', pos);
    if (end == std::string_view::npos) end = kLetters.size();
    expected[c++] = std::string(kLetters.substr(pos, end - pos));
    pos = end + 1;
  }
  EXPECT_EQ(c, 0x100);
  for (const auto& s : kSigns) expected[s.code] = s.latin;
  return expected;
}

TEST(TranslitTables, EveryByteTransliterates) {
  const auto expected = ExpectedTranslit();
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    std::string out = "left over";  // replaced whole
    uQirRout::TranslitChar(static_cast<char>(c), out);
    EXPECT_EQ(out, expected[c]) << "byte " << std::hex << c;
    EXPECT_EQ(uQirRout::TranslitView(static_cast<unsigned char>(c)), expected[c]) << "byte " << std::hex << c;
    changed += out != std::string(1, static_cast<char>(c));
  }
  EXPECT_EQ(changed, 78);  // 64 letters, Ё, ё and twelve signs
}

TEST(TranslitTables, EveryByteHasOneClass) {
  int folded = 0;
  for (int c = 0; c < 256; ++c) {
    char cls = static_cast<char>(c);
    if (c >= 0x80) {
      const char row = kClassRows[(c - 0x80) / 16][c % 16];
      if (row != '.') cls = row;
    }
    std::string out = "left over";
    uQirRout::TranscriptChar(static_cast<char>(c), out);
    EXPECT_EQ(out, std::string(1, cls)) << "byte " << std::hex << c;
    folded += cls != static_cast<char>(c);
  }
  EXPECT_EQ(folded, 35);
}

kx_test::ResultBytes Call(const char* text) { return kx_test::Take(udf_translit(text)); }

std::string Translit(const char* text) {
  const auto r = Call(text);
  EXPECT_FALSE(r.isNull) << text;
  EXPECT_TRUE(r.terminated) << text;
  return r.bytes;
}


int32_t IsValid(const char* text, int32_t cp) { return UDF_UTF8String_Is_Valid(text, &cp); }

// Every test starts and ends with the default ANSI page.
class Translit1251 : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(1251)); }
  void TearDown() override { platform::SetAnsiCodePage(1251); }
};

struct TextCase {
  const char* in;
  const char* out;
};

TEST_F(Translit1251, Transliterates) {
  const TextCase cases[] = {
      {"Щука", "Shchuka"},
      {"ЩУКА", "ShchUKA"},  // only the first letter of a piece is a capital
      {"Ёлка", "Jolka"},
      {"№ 5", "No. 5"},
      {"25°", "25deg."},
      {"«Да»", "\"Da\""},
      {"“Да”", "\"Da\""},
      {"Съезд, подъезд, ель", "S`ezd, pod`ezd, el`"},
      {"Эхо Юла Яма Жук Хлеб Цирк Чай Шар Йод Ыы", "Ehkho Jula Jama Zhuk Khleb Cirk Chaj Shar Jod Yy"},
      {"© ® ™ ± §", "(c) (r) (tm) +- P."},
      {"a\u00A0b", "a b"},  // no-break space
      {"Hello, World! 0123456789 ~`@#$%^&*()_+-=[]{};':\",./<>?", "Hello, World! 0123456789 ~`@#$%^&*()_+-=[]{};':\",./<>?"},
      // Cyrillic letters outside the Russian alphabet, the dashes and the
      // other signs of Windows-1251 stay as they are.
      {"ЂЃЄЅІЇЈЉЊЋЌЎЏђѓєѕіїјљњћќўџҐґ", "ЂЃЄЅІЇЈЉЊЋЌЎЏђѓєѕіїјљњћќўџҐґ"},
      {"– — ‘’ ‚ „ … € ‰ ‹›", "– — ‘’ ‚ „ … € ‰ ‹›"},
      // Characters that Windows-1251 lacks: the best fit, else the default
      // character, is what gets transliterated.
      {"Café", "Cafe"},
      {"中文", "??"},
      {"", ""},
      // Text that does not decode is empty: a four-byte form, a lone lead
      // byte, a bad trail byte.
      {"a😀b", ""},
      {"Щ\xD0", ""},
      {"\xC0x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Translit(c.in), c.out) << c.in;
  EXPECT_EQ(Translit(nullptr), "");
}

TEST_F(Translit1251, ResultStringFailureGivesNull) {
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_TRUE(Call("Щука").isNull);
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

// Under 1252 the same bytes give the same pieces, whatever they stand for:
// é is 0xE9 there, which is й in Windows-1251.
TEST_F(Translit1251, FollowsTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const TextCase cases[] = {
      {"Café", "Cafj"},     {"Ä Ñ ÿ", "D S ja"}, {"Щука", "????"},
      {"© «x»", "(c) \"x\""}, {"25°", "25deg."},  {"Ёлка", "????"},
  };
  for (const auto& c : cases) EXPECT_EQ(Translit(c.in), c.out) << c.in;
  // Bytes without an entry come back as the 1252 characters they are.
  EXPECT_EQ(Translit("¿Œ"), "¿Œ");
}

struct PairCase {
  const char* first;
  const char* second;
  int32_t alike;
};

TEST_F(Translit1251, ComparesByClass) {
  const PairCase cases[] = {
      {"КОТ", "KOT", 1},  // Cyrillic against Latin of the same shape
      {"кот", "kot", 0},  // т is its own class
      {"кот", "koт", 1},
      {"А", "a", 0},      // case counts
      {"А", "A", 1},
      {"Вес", "Bec", 1},
      {"МНТ", "MHT", 1},
      {"мнт", "mht", 0},
      {"ёж", "еж", 0},
      {"“x”", "\"x\"", 1},
      {"«x»", "\"x\"", 0},
      {"‘x’", "'x'", 1},
      {"a–b", "a-b", 1},
      {"a—b", "a-b", 1},
      {"a\u00A0b", "a b", 1},
      {"abc", "ab", 0},   // lengths differ, also when one begins with the other
      {"ab", "abc", 0},
      {"abc", "abd", 0},
      {"", "", 1},
      {"", "\xD0", 1},    // what does not decode is empty
      {"\xD0", "a😀", 1},
      {"😀", "x", 0},
      {"Café", "Cafe", 1},  // é is its best fit e in Windows-1251
      {"中", "?", 1},        // a character it lacks is the default character
      {"Ж", "X", 0},         // positions count ANSI bytes: one each, so lengths match
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UDF_cmp_transcript(c.first, c.second), c.alike) << c.first << " / " << c.second;
    EXPECT_EQ(UDF_cmp_transcript(c.second, c.first), c.alike) << c.second << " / " << c.first;
  }
  EXPECT_EQ(UDF_cmp_transcript(nullptr, ""), 1);
  EXPECT_EQ(UDF_cmp_transcript("x", nullptr), 0);
}

TEST_F(Translit1251, ComparisonFollowsTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const PairCase cases[] = {
      {"КОТ", "KOT", 0},   // Cyrillic is lost to the default character...
      {"КОТ", "ДОМ", 1},   // ...so any two Cyrillic words of one length match
      {"Àb", "Ab", 1},     // À is 0xC0 there, the byte of А
      {"“x”", "\"x\"", 1},
      {"Café", "Cafe", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(UDF_cmp_transcript(c.first, c.second), c.alike) << c.first << " / " << c.second;
}

struct ValidCase {
  const char* text;
  int32_t cp;
  int32_t valid;
};

TEST_F(Translit1251, CodePageRoundTrip) {
  const ValidCase cases[] = {
      // The empty text survives every page, also one the converter lacks.
      {"", 0, 1}, {"", 1251, 1}, {"", 1252, 1}, {"", 65001, 1}, {"", 12345, 1}, {"", -1, 1},
      {"Привет", 1251, 1}, {"Привет", 866, 1}, {"Привет", 65001, 1}, {"Привет", 20866, 1},
      {"Привет", 1252, 0}, {"Привет", 0, 1}, {"Привет", 1, 1}, {"Привет", 3, 1},
      // Only the low 16 bits count.
      {"Привет", 65536 + 1251, 1}, {"Привет", 65536 + 1252, 0}, {"Привет", -65536 + 866, 1},
      {"Hello", 0, 1}, {"Hello", 1251, 1}, {"Hello", 65001, 1},
      {"Hello", 12345, 0}, {"Hello", -1, 0},  // no such page: nothing survives
      {"aЖ€中\uFFFD", 65001, 1},
      {"a😀", 65001, 0},        // a four-byte form does not decode
      {"\xC1\x81", 65001, 0},   // overlong A: decodes, but is not the encoder's form
      {"\xE0\x81\x81", 1251, 0},
      {"\xD0", 65001, 0},       // does not decode
      // A lone surrogate in three bytes decodes, but UTF-8 replaces it...
      {"\xED\xA0\x80", 65001, 0},
      // ...while a pair written as two three-byte forms comes back as the
      // same two units.
      {"\xED\xA0\xBD\xED\xB8\x80", 65001, 1},
      // Characters the page lacks: a best fit and a default character.
      {"Café", 1251, 0}, {"中", 1251, 0}, {"Café", 1252, 1}, {"€", 1252, 1}, {"€", 1251, 1},
      {"“x”", 1251, 1}, {"“x”", 866, 0}, {"?", 1251, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValid(c.text, c.cp), c.valid) << c.text << " in " << c.cp;
  EXPECT_EQ(IsValid(nullptr, 12345), 1);
  EXPECT_EQ(UDF_UTF8String_Is_Valid("x", nullptr), 0);
}

TEST_F(Translit1251, CodePageRoundTripFollowsTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const ValidCase cases[] = {
      {"Привет", 0, 0}, {"Café", 0, 1}, {"Привет", 1251, 1}, {"Café", 1, 1},  // OEM 850 has é
      {"Привет", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValid(c.text, c.cp), c.valid) << c.text << " in " << c.cp;
}

}  // namespace

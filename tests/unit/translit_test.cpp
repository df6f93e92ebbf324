// Transliteration and transcription: both byte tables whole, and the three
// entry points with UTF-8 in and out, under the ANSI code page 1251 and 1252.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "tests/support/fake_ib_util.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace {

using qir_udf_u8::UDF_cmp_transcript;
using qir_udf_u8::udf_translit;
using qir_udf_u8::UDF_UTF8String_Is_Valid;

// The routines replace what their out-argument held.
TEST(TranslitTables, TheRoutinesReplaceTheirOutArgument) {
  std::string out = "left over";
  uQirRout::TranslitChar('\xD9', out);  // Щ
  EXPECT_EQ(out, "Shch");
  uQirRout::TranslitChar('x', out);
  EXPECT_EQ(out, "x");
  uQirRout::TranscriptChar('\xC0', out);  // А
  EXPECT_EQ(out, "A");
  uQirRout::TranscriptChar('\xE3', out);  // г, a class of its own
  EXPECT_EQ(out, "\xE3");
}

// The look-alikes of the transcription: each character of `cyrillic` (a
// Windows-1251 byte) has the class of the ASCII character under it in
// `plain`; every other byte is a class of its own.
constexpr struct {
  const char* cyrillic;
  const char* plain;
} kLookAlikes[] = {
    {"АВЕКМНОРСТХ", "ABEKMHOPCTX"},
    {"авекорсх", "abekopcx"},
    {"Ііјѕ", "Iijs"},
    // Quotes, dashes and blanks; 0x98, a hole in Windows-1251, reads as a blank.
    {"‚‹‘’“”–—" "\xC2\x98" "›" "\xC2\xA0" "\xC2\xAD", ",<''\"\"-- > -"},
};

kx_test::ResultBytes Call(const char* text) { return kx_test::Take(udf_translit(text)); }

std::string Translit(const char* text) {
  const auto r = Call(text);
  EXPECT_FALSE(r.isNull) << text;
  EXPECT_TRUE(r.terminated) << text;
  return r.bytes;
}

int32_t IsValid(const char* text, const int32_t cp) { return UDF_UTF8String_Is_Valid(text, &cp); }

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
  // Windows-1251 from 0x80 to 0xBF without the signs that have a plain form.
  const char* const others = "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’•–—" "\xC2\x98" "љ›њќћџЎўЈ¤Ґ¦Є¬" "\xC2\xAD" "ЇІіґµ¶·єјЅѕї";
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
      // The whole alphabet, and every sign with a plain form.
      {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEZhZIJKLMNOPRSTUFKhCChShShch`Y`EhJuJa"},
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "abvgdezhzijklmnoprstufkhcchshshch`y`ehjuja"},
      {"№§“”«»°Ёё©®±" "\xC2\xA0" "™", "No.P.\"\"\"\"deg.Jojo(c)(r)+- (tm)"},
      // Every other character of Windows-1251 stays as it is: the Cyrillic
      // letters outside the Russian alphabet, the dashes, the other signs,
      // the soft hyphen and the stand-in of the hole at 0x98.
      {others, others},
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
  std::string ascii;  // the control characters and ASCII stay as they are too
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  EXPECT_EQ(Translit(ascii.c_str()), ascii);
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
  for (const auto& a : kLookAlikes) EXPECT_EQ(UDF_cmp_transcript(a.cyrillic, a.plain), 1) << a.cyrillic;
  EXPECT_EQ(UDF_cmp_transcript(nullptr, ""), 1);
  EXPECT_EQ(UDF_cmp_transcript("x", nullptr), 0);
}

TEST_F(Translit1251, EveryByteHasOneClass) {
  std::array<char, 256> want;
  for (int c = 0; c < 256; ++c) want[c] = static_cast<char>(c);
  for (const auto& a : kLookAlikes) {
    const std::string bytes = qir_udf_u8::Utf8ToAnsi(a.cyrillic);
    ASSERT_EQ(bytes.size(), std::string_view(a.plain).size()) << a.cyrillic;
    for (size_t i = 0; i < bytes.size(); ++i) want[static_cast<unsigned char>(bytes[i])] = a.plain[i];
  }
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(uQirRout::TranscriptClass(static_cast<unsigned char>(c)), want[c]) << "byte " << std::hex << c;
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

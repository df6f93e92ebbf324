// The character and separator entry points, and the reading of the
// separators from a locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/locale.h"
#include "tests/support/fake_ib_util.h"
#include "tests/support/test_deps.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_test::Take;

std::string GetChar(int32_t code) { return Take(qir_udf_u8::UDF_GetChar(&code)).bytes; }

TEST(GetChar, OnlyTheLowEightBitsCountAndTheByteIsNotConverted) {
  // 321 and -191 are 65 + 256 and 65 - 256, so all three share the low byte 0x41. The NUL results
  // are built with a count, because a string made from the literal "\0" would be empty. 200 must
  // stay the single byte C8, not become a two-byte UTF-8 form.
  const struct {
    int32_t code;
    std::string bytes;
  } cases[] = {
      {65, "A"}, {321, "A"}, {-191, "A"}, {0, std::string(1, '\0')}, {256, std::string(1, '\0')},
      {512, std::string(1, '\0')}, {-1, "\xFF"}, {200, "\xC8"}, {208, "\xD0"}, {159, "\x9F"},
      {INT32_MIN, std::string(1, '\0')}, {INT32_MAX, "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetChar(c.code), c.bytes) << c.code;
}

TEST(GetChar, ControlCharactersAreTheSameUnderEveryCodePage) {
  for (uint32_t cp : {1251u, 1252u, 866u, 874u}) {
    // An assertion, since after a failed switch the checks would run under the previous page and
    // prove nothing about cp.
    ASSERT_TRUE(platform::SetAnsiCodePage(cp));
    EXPECT_EQ(Take(qir_udf_u8::UDF_GetChar_1()).bytes, "\x01") << cp;
    EXPECT_EQ(Take(qir_udf_u8::UDF_GetChar_9()).bytes, "\t") << cp;
    EXPECT_EQ(Take(qir_udf_u8::UDF_GetChar_10()).bytes, "\n") << cp;
    EXPECT_EQ(Take(qir_udf_u8::UDF_GetChar_13()).bytes, "\r") << cp;
  }
  // The ANSI page is shared by the whole process, so later tests would otherwise run under 874.
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
}

TEST(Separators, AreConvertedFromAnsiTextToUtf8) {
  const struct {
    char decimal, thousand;
    std::string decimalUtf8, thousandUtf8;
  } cases[] = {
      {'.', ',', ".", ","},
      {',', '.', ",", "."},
      {',', '\xA0', ",", "\xC2\xA0"},           // the no-break space of 1251
      {'.', '\0', ".", std::string(1, '\0')},  // an empty value: two NUL bytes
  };
  for (const auto& c : cases) {
    // Both separators are set as single ANSI bytes, but the results may be longer: A0 is U+00A0 in
    // 1251 and takes two bytes in UTF-8. That row relies on the ANSI page in force.
    platform::SetSeparators(c.decimal, c.thousand);
    EXPECT_EQ(Take(qir_udf_u8::UDF_DecimalSeparator()).bytes, c.decimalUtf8);
    EXPECT_EQ(Take(qir_udf_u8::UDF_ThousandSeparator()).bytes, c.thousandUtf8);
  }
  platform::SetSeparators('.', ',');
}

TEST(Separators, EveryEntryPointGivesNullWhenTheServerHasNoMemory) {
  using Fn = char* (*)() noexcept;
  for (Fn f : {Fn(qir_udf_u8::UDF_GetChar_1), Fn(qir_udf_u8::UDF_DecimalSeparator), Fn(qir_udf_u8::UDF_ThousandSeparator)}) {
    // The failure is armed anew for each entry point, with no allocation allowed to succeed first.
    kx_test::FailIbUtilMallocAfter(0);
    EXPECT_TRUE(Take(f()).isNull);
  }
  kx_test::FailIbUtilMallocAfter(0);
  // UDF_GetChar takes an argument and so does not fit Fn. The lambda keeps c alive for the length
  // of the call.
  EXPECT_TRUE(Take([] { int32_t c = 65; return qir_udf_u8::UDF_GetChar(&c); }()).isNull);
  // Ends the simulated shortage, which would otherwise reach the following tests.
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

TEST(LocaleSeparators, TheTwoByteBufferRule) {
  // Two bytes hold one character and its NUL. An empty value fits and yields the NUL; "ab" needs
  // three, so the caller's fallback is returned, as the two different fallbacks show.
  EXPECT_EQ(platform::SeparatorFromAnsi(",", '.'), ',');
  EXPECT_EQ(platform::SeparatorFromAnsi("", '.'), '\0');
  EXPECT_EQ(platform::SeparatorFromAnsi("ab", '.'), '.');
  EXPECT_EQ(platform::SeparatorFromAnsi("ab", ','), ',');
}

TEST(LocaleSeparators, ValuesAreConvertedFromTheLocaleCharacterSet) {
  char buffer[8];
  EXPECT_EQ(platform::LocaleValueToAnsi(",", "UTF-8", buffer), ",");
  EXPECT_EQ(platform::LocaleValueToAnsi("", "UTF-8", buffer), "");
  EXPECT_EQ(platform::LocaleValueToAnsi("\xC2\xA0", "UTF-8", buffer), "\xA0");  // U+00A0 in 1251
  EXPECT_EQ(platform::LocaleValueToAnsi("\xA0", "CP1251", buffer), "\xA0");
  EXPECT_EQ(platform::LocaleValueToAnsi("ab", "UTF-8", buffer), "ab");
  EXPECT_GT(platform::LocaleValueToAnsi("\xFF", "UTF-8", buffer).size(), 1u);  // not convertible: does not fit
}

// A character the ANSI page has no place of its own for: a Unicode space
// becomes the page's no-break space (wherever the page keeps it), anything
// else does not fit; what the page has is kept, whatever its best fit does
// for its neighbours.  Every page of the converter has U+00A0, so the plain
// blank for a page without it cannot be shown here.
TEST(LocaleSeparators, CharactersThePageLacks) {
  static constexpr const char* kNotFit = nullptr;
  const struct {
    uint32_t cp;
    const char* utf8;
    const char* ansi;  // kNotFit: more than one byte
  } cases[] = {
      {1251, "\xE2\x80\xAF", "\xA0"},     // U+202F narrow no-break space (glibc's ru_RU, fr_FR)
      {1251, "\xE2\x80\x89", "\xA0"},     // U+2009 thin space
      {1251, "\xE2\x80\x87", "\xA0"},     // U+2007 figure space
      {1251, "\xE3\x80\x80", "\xA0"},     // U+3000 ideographic space
      {1251, "\xE1\x9A\x80", "\xA0"},     // U+1680 Ogham space mark, Zs too
      {1251, "\xE2\x81\x9F", "\xA0"},     // U+205F medium mathematical space
      {1252, "\xE2\x80\xAF", "\xA0"},
      {1252, "\xE2\x80\x82", "\xA0"},     // U+2002: 1252's best fit would give the blank 0x20
      {866, "\xE2\x80\xAF", "\xFF"},      // the no-break space of the DOS page
      {20866, "\xE2\x80\xAF", "\x9A"},    // and of KOI8-R
      {10000, "\xE2\x80\x89", "\xCA"},    // and of Mac Roman
      {866, "\xC2\xA0", "\xFF"},           // the no-break space itself
      {1251, " ", " "},
      {1251, "\xD9\xAB", kNotFit},          // U+066B Arabic decimal separator (ps_AF)
      {1256, "\xD9\xAB", kNotFit},          // the Arabic page lacks it too
      {1256, "\xD9\xAC", kNotFit},          // U+066C Arabic thousands separator
      {1252, "\xC4\x80", kNotFit},          // U+0100: 1252's best fit would give "A"
      {1251, "\xE2\x80\x8B", kNotFit},     // U+200B zero-width space is no Zs space
      {1251, "\xE2\x80\xA8", kNotFit},     // U+2028 line separator neither
      {1251, "\xF0\x9F\x98\x80", kNotFit},  // beyond the BMP
      {1251, "\xE2\x80\x99", "\x92"},     // U+2019 (de_CH): 1251 has it
      {866, "\xE2\x80\x99", kNotFit},      // 866 does not
      {1251, "\xD0\x96", "\xC6"},          // a letter the page has
      {1251, "a\xE2\x80\xAF", "a\xA0"},   // two characters: the length rule decides later
  };
  char buffer[8];
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::SetAnsiCodePage(c.cp));
    const std::string_view got = platform::LocaleValueToAnsi(c.utf8, "UTF-8", buffer);
    if (c.ansi == kNotFit) {
      EXPECT_GT(got.size(), 1u) << c.cp << " " << c.utf8;
      EXPECT_EQ(platform::SeparatorFromAnsi(got, ','), ',') << c.cp << " " << c.utf8;
    } else {
      EXPECT_EQ(got, std::string_view(c.ansi)) << c.cp << " " << c.utf8;
    }
  }
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
}

// The separators as the module reads them at load, from the process's
// locale, under the locales that matter (each generated by
// tools/install_deps.sh), and what the entry points then hand the server.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("LC_ALL")) saved_ = v;
  }
  void TearDown() override {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
    ASSERT_TRUE(platform::SetAnsiCodePage(1251));
    platform::SetSeparators('.', ',');
  }
  std::optional<std::string> saved_;
};

TEST_F(LocaleEnvironment, SeparatorsUnderCommonLocales) {
  const struct {
    const char* locale;
    uint32_t cp;
    std::string decimal, thousand;  // UTF-8, as the entry points give them
    std::string roundStr;           // UDF_RoundStr(3.14159, 2)
  } cases[] = {
      {"C", 1251, ".", std::string(1, '\0'), "3.14"},
      {"de_DE.UTF-8", 1251, ",", ".", "3,14"},
      {"ru_RU.UTF-8", 1251, ",", "\xC2\xA0", "3,14"},  // U+202F, not "?"
      {"ru_RU.UTF-8", 1252, ",", "\xC2\xA0", "3,14"},
      {"ru_RU.UTF-8", 866, ",", "\xC2\xA0", "3,14"},
      {"fr_FR.UTF-8", 1251, ",", "\xC2\xA0", "3,14"},
      {"fr_FR.UTF-8", 1252, ",", "\xC2\xA0", "3,14"},
      {"ps_AF.UTF-8", 1251, ".", ",", "3.14"},  // U+066B and U+066C: the fallbacks, not "3?14"
      {"ps_AF.UTF-8", 1256, ".", ",", "3.14"},
  };
  std::string missing;
  for (const auto& c : cases) {
    if (!kx_test::LocaleInstalled(c.locale)) {
      missing += std::string(" ") + c.locale;
      continue;
    }
    ASSERT_TRUE(platform::SetAnsiCodePage(c.cp));
    setenv("LC_ALL", c.locale, 1);
    platform::InitLocaleSeparators();
    EXPECT_EQ(Take(qir_udf_u8::UDF_DecimalSeparator()).bytes, c.decimal) << c.locale << " " << c.cp;
    EXPECT_EQ(Take(qir_udf_u8::UDF_ThousandSeparator()).bytes, c.thousand) << c.locale << " " << c.cp;
    const double x = 3.14159;
    const int32_t count = 2;
    EXPECT_EQ(Take(qir_udf_u8::UDF_RoundStr(&x, &count)).bytes, c.roundStr) << c.locale << " " << c.cp;
  }
  if (!missing.empty()) KX_MISSING_TEST_DEPENDENCY() << "locales not installed (tools/install_deps.sh generates them):" << missing;
}

}  // namespace

namespace {

// The server never passes a null pointer for a number; one that came all
// the same would read as 0, never fault.
TEST(NullArguments, ReadAsZero) {
  EXPECT_EQ(kx_test::Take(qir_udf_u8::UDF_GetChar(nullptr)).bytes, std::string(1, '\0'));
  EXPECT_EQ(kx_test::Take(qir_udf_u8::UDF_Test1("ab", nullptr)).bytes, "");
  EXPECT_EQ(kx_test::Take(qir_udf_u8::UDF_Test2(nullptr, nullptr)).bytes, "");
  // A null duration counts as 0, so this call does not hold up the test run.
  EXPECT_EQ(qir_udf_u8::UDF_Sleep(nullptr), 0);
  EXPECT_EQ(kx_test::Take(qir_udf_u8::UDF_Integer_In_Words(nullptr)).bytes, "zero ");
}

}  // namespace

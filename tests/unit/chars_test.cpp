// The character and separator entry points, and the reading of the
// separators from a locale.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/locale.h"
#include "tests/support/fake_ib_util.h"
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
  EXPECT_EQ(platform::LocaleValueToAnsi("\xE2\x80\xAF", "UTF-8", buffer).size(), 1u);  // one character, best fit or '?'
  EXPECT_EQ(platform::LocaleValueToAnsi("ab", "UTF-8", buffer), "ab");
  // A size above 1 is enough here: by the two-byte rule such a value ends in the fallback
  // separator.
  EXPECT_GT(platform::LocaleValueToAnsi("\xFF", "UTF-8", buffer).size(), 1u);  // not convertible: does not fit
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

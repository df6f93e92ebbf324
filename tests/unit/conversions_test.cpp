// The boundary conversions by case: the compositions under Windows-1251
// (the default ANSI page) and under other pages, the UTF-8 quirks as they
// reach ANSI text, and what an entry point asks of the server's allocator.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/fake_ib_util.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using qir_udf_u8::AnsiToUtf8;
using qir_udf_u8::Utf8ToAnsi;

// The ANSI page is state of the whole process, and every conversion tested here reads it without
// taking it as an argument. A test may therefore switch pages freely, as the table loops do, as
// long as the fixture brackets it.
class Conversions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(1251)); }
  // Runs even when a failed ASSERT leaves a test halfway through its table, so a page such as 866
  // does not stay in force for the tests that follow.
  void TearDown() override { platform::SetAnsiCodePage(1251); }
};

// Serves both directions, so which of in and out is UTF-8 depends on the test. Both are
// std::string because some texts hold a NUL: such a case must pass its length, as in
// std::string("a\0b", 3), since a bare literal would end at the NUL.
struct TextCase {
  uint32_t cp;
  const char* name;
  std::string in;
  std::string out;
};

TEST_F(Conversions, AnsiToUtf8Cases) {
  // Expected bytes are the UTF-8 form of the character the page gives. Byte 0xB9 in 1251 is
  // U+2116, which needs three bytes: E2 84 96.
  const TextCase cases[] = {
      {1251, "empty", "", ""},
      {1251, "ASCII unchanged", "Hello, world 0-9 ~", "Hello, world 0-9 ~"},
      {1251, "capital A", "\xC0", "\xD0\x90"},
      {1251, "no-break space", "\xA0", "\xC2\xA0"},
      {1251, "numero sign", "\xB9", "\xE2\x84\x96"},
      {1251, "euro sign", "\x88", "\xE2\x82\xAC"},
      {1251, "undefined byte keeps its value", "\x98", "\xC2\x98"},
      {1251, "a Russian word", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {1251, "NUL inside is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {1251, "ASCII run longer than a chunk then Cyrillic", std::string(20, 'x') + "\xFF",
       std::string(20, 'x') + "\xD1\x8F"},
      {1252, "euro sign", "\x80", "\xE2\x82\xAC"},
      {1252, "e acute", "\xE9", "\xC3\xA9"},
      {1252, "undefined byte keeps its value", "\x81", "\xC2\x81"},
      {866, "capital A", "\x80", "\xD0\x90"},
  };
  for (const auto& c : cases) {
    // The page must be set before the conversion on the next line. If it is refused the test
    // stops, because later results would belong to another page.
    ASSERT_TRUE(platform::SetAnsiCodePage(c.cp));
    EXPECT_EQ(AnsiToUtf8(c.in), c.out) << c.cp << ": " << c.name;
  }
}

TEST_F(Conversions, Utf8ToAnsiCases) {
  // The decoder behind these cases is looser than code page 65001 in some ways and stricter in
  // others. C0 AF is computed as (0 << 6) | 0x2F, giving '/', and ED A0 80 passes as the unit
  // D800, which the page then turns into '?'. A broken or cut-short form, or a four-byte one,
  // costs the whole text rather than one replacement character.
  const TextCase cases[] = {
      {1251, "empty", "", ""},
      {1251, "ASCII unchanged", "Hello, world 0-9 ~", "Hello, world 0-9 ~"},
      {1251, "capital Pe", "\xD0\x9F", "\xCF"},
      {1251, "CJK the page lacks: default character", "\xE4\xB8\xAD", "?"},
      {1251, "e acute: best fit", "\xC3\xA9", "e"},
      {1251, "A macron: best fit", "\xC4\x80", "A"},
      {1251, "euro sign", "\xE2\x82\xAC", "\x88"},
      {1251, "overlong slash", "\xC0\xAF", "/"},
      {1251, "lone surrogate: default character", "\xED\xA0\x80", "?"},
      {1251, "a pair as two three-byte forms: two default characters", "\xED\xA0\xBD\xED\xB8\x80", "??"},
      {1251, "a text ending inside a form is empty", "abc\xD0", ""},
      {1251, "a broken form empties all before it", "\xD0\x9F\xD0\x41", ""},
      {1251, "beyond U+FFFF empties the text", "a\xF0\x9F\x98\x80" "b", ""},
      {1251, "broken form after a whole chunk of ASCII", std::string(32, 'y') + "\xE2\x82", ""},
      {1251, "NUL inside is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {1252, "e acute", "\xC3\xA9", "\xE9"},
      {1252, "Cyrillic the page lacks", "\xD0\x96", "?"},
      {1252, "A macron: best fit", "\xC4\x80", "A"},
      {866, "capital Zhe", "\xD0\x96", "\x86"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::SetAnsiCodePage(c.cp));
    EXPECT_EQ(Utf8ToAnsi(c.in), c.out) << c.cp << ": " << c.name;
  }
}

// Every byte of a page back and forth through UTF-8, on the pages where
// each byte has its own character, and the same text twice in a row.
TEST_F(Conversions, RoundTripsThroughUtf8) {
  for (uint32_t cp : {1251u, 866u, 20866u}) {
    ASSERT_TRUE(platform::SetAnsiCodePage(cp));
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    if (cp == 1251) all.erase(all.find('\x98'), 1);  // undefined there: U+0098 comes back as '?'
    // Holds only because each character came from the page itself, so neither best fit nor the
    // default character comes into play on the way back.
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all) << cp;
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all) << cp;
  }
}

// The conversions straight into a Result string: the text and its NUL in
// one block of exactly that size, null when the allocator fails.
TEST_F(Conversions, ResultStrings) {
  struct Case {
    std::string ansi;
    std::string utf8;
  };
  // The empty text matters here: it must still yield a block holding just the NUL, not a null
  // pointer.
  const Case cases[] = {{"", ""}, {"abc", "abc"}, {"\xC0", "\xD0\x90"}, {std::string("a\0b", 3), std::string("a\0b", 3)},
                        {std::string(40, 'x') + "\xB9", std::string(40, 'x') + "\xE2\x84\x96"}};
  for (const auto& c : cases) {
    // The counter keeps running across calls, so only the difference around a single call means
    // anything.
    const long before = kx_test::IbUtilMallocCalls();
    const auto r = kx_test::Take(qir_udf_u8::AnsiToUtf8Result(c.ansi));
    EXPECT_EQ(kx_test::IbUtilMallocCalls() - before, 1);
    EXPECT_FALSE(r.isNull);
    EXPECT_TRUE(r.terminated);
    EXPECT_EQ(r.bytes, c.utf8);
    // The UTF-8 must be well formed for this path, since Utf8Decode would turn a broken text into
    // an empty one.
    EXPECT_EQ(kx_test::Take(qir_udf_u8::Utf8EncodeResult(qir_udf_u8::Utf8Decode(c.utf8))).bytes, c.utf8);
  }
  // Too long to hand over whole: cut as AllocResultString cuts it.
  const std::string longAnsi(40000, '\xC0');
  // Each U+0410 takes two bytes in UTF-8, so 40000 units would make 80000 bytes uncut.
  const std::u16string longWide(longAnsi.size(), u'\u0410');  // 0xC0 in 1251
  const std::string cut = kx_test::Take(ib_util::AllocResultString(qir_udf_u8::AnsiToUtf8(longAnsi))).bytes;
  // Shows that the reference really was cut; without this the two comparisons below could agree on
  // an uncut text.
  EXPECT_LT(cut.size(), 80000u);
  EXPECT_EQ(kx_test::Take(qir_udf_u8::AnsiToUtf8Result(longAnsi)).bytes, cut);
  EXPECT_EQ(kx_test::Take(qir_udf_u8::Utf8EncodeResult(longWide)).bytes, cut);
  // With 0 the very next allocation fails. It is set again before the second conversion so that
  // each one meets the failure itself.
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(qir_udf_u8::AnsiToUtf8Result("\xC0 text"), nullptr);
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(qir_udf_u8::Utf8EncodeResult(u"text"), nullptr);
  // Ends the forced failures, which would otherwise outlive this test. The checks above are
  // EXPECTs, so a failed one still reaches this line.
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

// What an entry point costs the server: one block per call for a string
// result, none for a number, whatever the length and kind of text.
TEST(ServerAllocations, AtMostOnePerCall) {
  const std::string shortAscii = "short ascii text 20b";
  // Nine Cyrillic letters in 18 bytes.
  const std::string shortCyr = "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0";
  // Grows by 20 bytes a turn and stops at exactly 30000.
  std::string longAscii;
  while (longAscii.size() < 30000) longAscii += "the quick brown fox ";
  // Each turn adds 19 bytes, so it ends at 30001 after 1579 turns.
  std::string longCyr;
  while (longCyr.size() < 30000) longCyr += shortCyr + " ";

  // The entry points take numbers by address. The lambdas below capture these by reference, so
  // they must outlive the table.
  int32_t one = 1, two = 2, number = 123456, cp = 1251, zero = 0;
  const double x = 12.345;
  // Gives entry points of different signatures one shape; those that take no text ignore the
  // argument.
  struct Call {
    const char* name;
    std::function<char*(const char*)> run;
  };
  const std::vector<Call> strings = {
      {"UDF_GetChar", [&](const char*) { return qir_udf_u8::UDF_GetChar(&number); }},
      {"UDF_GetChar_13", [&](const char*) { return qir_udf_u8::UDF_GetChar_13(); }},
      {"UDF_DecimalSeparator", [&](const char*) { return qir_udf_u8::UDF_DecimalSeparator(); }},
      {"UDF_RoundStr", [&](const char*) { return qir_udf_u8::UDF_RoundStr(&x, &two); }},
      {"lrTrim", [&](const char* s) { return qir_udf_u8::lrTrim(s); }},
      {"udf_QuotedStrU", [&](const char* s) { return qir_udf_u8::udf_QuotedStrU(s, "U"); }},
      {"UDF_StrReplace", [&](const char* s) { return qir_udf_u8::UDF_StrReplace(s, "o", "00"); }},
      {"UDF_StrReplace_Utf8", [&](const char* s) { return qir_udf_u8::UDF_StrReplace_Utf8(s, "o", "00"); }},
      {"UDF_Integer_In_Words", [&](const char*) { return qir_udf_u8::UDF_Integer_In_Words(&number); }},
      {"UDF_Integer_In_Words_New",
       [&](const char*) { return qir_udf_u8::UDF_Integer_In_Words_New(&number, &one, &one); }},
      {"udf_translit", [&](const char* s) { return qir_udf_u8::udf_translit(s); }},
      {"UDF_Test1", [&](const char* s) { return qir_udf_u8::UDF_Test1(s, &two); }},
      {"UDF_Test2", [&](const char* s) { return qir_udf_u8::UDF_Test2(s, &two); }},
  };
  const std::string* texts[] = {&shortAscii, &shortCyr, &longAscii, &longCyr};
  for (const std::string* text : texts) {
    for (const auto& call : strings) {
      const long before = kx_test::IbUtilMallocCalls();
      const auto result = kx_test::Take(call.run(text->c_str()));
      // A null result must have cost nothing, so a block allocated and then dropped in favour of
      // null fails here too.
      EXPECT_EQ(kx_test::IbUtilMallocCalls() - before, result.isNull ? 0 : 1)
          << call.name << " on " << text->size() << " bytes";
    }
    // These return numbers, which are ignored: only the allocation count is checked, over all
    // three calls together.
    const long before = kx_test::IbUtilMallocCalls();
    qir_udf_u8::UDF_cmp_transcript(text->c_str(), text->c_str());
    qir_udf_u8::UDF_UTF8String_Is_Valid(text->c_str(), &cp);
    qir_udf_u8::UDF_Trans(&one, &one, &zero);
    EXPECT_EQ(kx_test::IbUtilMallocCalls() - before, 0) << text->size() << " bytes";
  }
}

}  // namespace

// Conversion between wide text and a named code page, and the round trip
// through every code page the converter has, both with the routines and at
// the code-page test's entry point.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace {

using uQirRout::CodePageToWide;
using uQirRout::WideToCodePage;

std::string ToPage(std::u16string_view text, uint16_t cp) {
  std::string out = "left over";  // replaced whole
  WideToCodePage(text, cp, out);
  return out;
}

std::u16string FromPage(std::string_view bytes, uint16_t cp) {
  std::u16string out = u"left over";
  CodePageToWide(bytes, cp, out);
  return out;
}

int32_t IsValid(const std::string& text, int32_t cp) {
  return qir_udf_u8::UDF_UTF8String_Is_Valid(text.c_str(), &cp);
}

class CodePageConv : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(1251)); }
  void TearDown() override { platform::SetAnsiCodePage(1251); }
};

// Code pages the converter does not have (Macintosh, symbol, UTF-7, UTF-16
// and numbers that name nothing).
constexpr uint16_t kMissingPages[] = {2, 42, 1200, 12345, 65000, 65535};

TEST_F(CodePageConv, EmptySourceGivesEmptyResult) {
  for (const uint16_t cp : {0, 1, 3, 866, 1251, 1252, 65001, 2, 42, 12345, 65535}) {
    EXPECT_EQ(ToPage(u"", cp), "") << cp;
    EXPECT_EQ(FromPage("", cp), u"") << cp;
  }
}

TEST_F(CodePageConv, MissingPageGivesEmptyResult) {
  for (const uint16_t cp : kMissingPages) {
    ASSERT_FALSE(platform::IsKnownCodePage(cp)) << cp;
    EXPECT_EQ(ToPage(u"abc Жук", cp), "") << cp;
    EXPECT_EQ(FromPage("abc \xC6", cp), u"") << cp;
  }
}

TEST_F(CodePageConv, NulInsideIsConvertedAndCounted) {
  const std::u16string wide(u"a\0Ж\0", 4);
  EXPECT_EQ(ToPage(wide, 1251), std::string("a\0\xC6\0", 4));
  EXPECT_EQ(ToPage(wide, 65001), std::string("a\0\xD0\x96\0", 5));
  EXPECT_EQ(FromPage(std::string("a\0\xC6\0", 4), 1251), wide);
  EXPECT_EQ(FromPage(std::string("a\0\xD0\x96\0", 5), 65001), wide);
  EXPECT_EQ(FromPage(std::string(1, '\0'), 866), std::u16string(1, u'\0'));
}

TEST_F(CodePageConv, ResultHasTheQueriedSize) {
  EXPECT_EQ(ToPage(u"Ж中€a", 65001), "Ж中€a");
  EXPECT_EQ(FromPage("Ж中€a", 65001), u"Ж中€a");
  EXPECT_EQ(ToPage(u"😀", 65001), "😀");       // a pair is one four-byte form
  EXPECT_EQ(ToPage(u"😀", 1251), "??");        // two units, two default characters
  EXPECT_EQ(FromPage("\xF0\x9F", 65001), u"\uFFFD");  // cut short: one replacement
}

TEST_F(CodePageConv, ProcessPagesByAlias) {
  const std::u16string text = u"Привет, “мир” № 5 é";
  EXPECT_EQ(ToPage(text, 0), ToPage(text, 1251));
  EXPECT_EQ(ToPage(text, 3), ToPage(text, 1251));
  EXPECT_EQ(ToPage(text, 1), ToPage(text, 866));
  EXPECT_EQ(FromPage("\xCF\xF0\x8F", 0), FromPage("\xCF\xF0\x8F", 1251));
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  EXPECT_EQ(ToPage(text, 0), ToPage(text, 1252));
  EXPECT_EQ(ToPage(text, 1), ToPage(text, 850));
  EXPECT_NE(ToPage(text, 0), ToPage(text, 1251));
}

// A replacement comes back as the replacement, not as what it replaced.
TEST_F(CodePageConv, ReplacementsComeBackAsThemselves) {
  EXPECT_EQ(FromPage(ToPage(u"Café", 1251), 1251), u"Cafe");  // best fit
  EXPECT_EQ(FromPage(ToPage(u"中", 1251), 1251), u"?");       // default character
  EXPECT_EQ(FromPage(ToPage(u"\xD800", 65001), 65001), u"\uFFFD");
}

// A source the converter cannot take in one call is refused, not cut.  The
// mapping is never touched: the length is checked first.
TEST_F(CodePageConv, OversizeSourceThrows) {
  const size_t bytes = (static_cast<size_t>(INT_MAX) + 1) * sizeof(char16_t);
  void* p = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(p, MAP_FAILED);
  std::string narrow;
  std::u16string wide;
  EXPECT_THROW(WideToCodePage({static_cast<const char16_t*>(p), static_cast<size_t>(INT_MAX) + 1}, 1251, narrow),
               std::length_error);
  EXPECT_THROW(CodePageToWide({static_cast<const char*>(p), static_cast<size_t>(INT_MAX) + 1}, 1251, wide),
               std::length_error);
  munmap(p, bytes);
}

// The converter's own list: every identifier it knows but the aliases.
std::vector<uint16_t> KnownPages() {
  std::vector<uint16_t> pages;
  for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (cp == platform::kCpAcp || cp == platform::kCpOemCp || cp == platform::kCpThreadAcp) continue;
    if (platform::IsKnownCodePage(cp)) pages.push_back(static_cast<uint16_t>(cp));
  }
  return pages;
}

// Every UTF-16 unit, U+0000 to U+FFFF, in order.
std::u16string AllUnits() {
  std::u16string all(0x10000, u'\0');
  for (uint32_t u = 0; u <= 0xFFFF; ++u) all[u] = static_cast<char16_t>(u);
  return all;
}

TEST_F(CodePageConv, RoundTripThroughEveryPage) {
  const std::vector<uint16_t> pages = KnownPages();
  for (const uint16_t cp : {437, 866, 874, 1250, 1251, 1252, 1258, 20866, 28591, 65001}) {
    EXPECT_NE(std::find(pages.begin(), pages.end(), cp), pages.end()) << cp;
  }
  const std::u16string all = AllUnits();
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));

  for (const uint16_t cp : pages) {
    SCOPED_TRACE(testing::Message() << "code page " << cp);
    if (cp == platform::kCpUtf8) {
      // Every unit but a lone surrogate has a place of its own.  One at a
      // time: in the run of all units, DBFF and DC00 would make a pair.
      for (uint32_t u = 1; u <= 0xFFFF; ++u) {
        const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
        const std::u16string unit = all.substr(u, 1);
        ASSERT_EQ(FromPage(ToPage(unit, cp), cp) == unit, !surrogate) << std::hex << u;
        ASSERT_EQ(IsValid(qir_udf_u8::Utf8Encode(unit), cp), surrogate ? 0 : 1) << std::hex << u;
      }
      continue;
    }
    // Every byte stands for a unit of its own and comes back: a position the
    // page leaves undefined decodes to a placeholder that maps back to it.
    const std::u16string units = FromPage(bytes, cp);
    ASSERT_EQ(units.size(), 256u);
    EXPECT_EQ(ToPage(units, cp), bytes);
    std::vector<bool> defined(0x10000, false);
    for (const char16_t u : units) defined[u] = true;

    // A unit survives exactly when the page has it; one it lacks gives 0
    // whether it becomes a best fit or the default character.
    const std::string inPage = ToPage(all, cp);
    const std::u16string back = FromPage(inPage, cp);
    ASSERT_EQ(back.size(), all.size());
    int bestFits = 0;
    int defaults = 0;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
      ASSERT_EQ(back[u] == all[u], defined[u]) << std::hex << u;
      if (!defined[u]) ++(inPage[u] == '?' ? defaults : bestFits);
      if (u == 0) continue;  // a NUL cannot reach the entry point
      ASSERT_EQ(IsValid(qir_udf_u8::Utf8Encode(all.substr(u, 1)), cp), defined[u] ? 1 : 0) << std::hex << u;
    }
    EXPECT_GT(defaults, 0);
    // Only Windows' own tables have best fits: 874 and 1250 to 1258.
    const bool hasBestFit = cp == 874 || (cp >= 1250 && cp <= 1258);
    EXPECT_EQ(bestFits > 0, hasBestFit) << bestFits << " best fits";
  }
}

}  // namespace

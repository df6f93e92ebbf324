// Trimming, quoting and both replaces, byte for byte; the replace-all
// routines beneath them against the plain model (tests/support/text_models.h).
#include <gtest/gtest.h>

#include "udf/ib_util.h"

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "platform/codepage.h"
#include "platform/replace_all.h"
#include "tests/support/fake_ib_util.h"
#include "tests/support/text_models.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

// "20 09 C4" -> the bytes 0x20 0x09 0xC4.
std::string Hex(std::string_view spaced) {
  std::string out;
  // The header has no step of its own: a blank moves i by one and a pair of digits by two, so the
  // digits of a pair must stand together.
  for (size_t i = 0; i < spaced.size();) {
    if (spaced[i] == ' ') {
      ++i;
      continue;
    }
    // strtoul reads up to a NUL, which a string_view does not promise, so the two digits are
    // copied into a string first. "C4" gives 196, stored as the byte 0xC4.
    out += static_cast<char>(std::strtoul(std::string(spaced.substr(i, 2)).c_str(), nullptr, 16));
    i += 2;
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A Result string as spaced hex; "NULL" for a null pointer.
std::string ResultHex(char* block) {
  auto r = kx_test::Take(block);
  // A null block gets a word of its own, so a failed call cannot pass for an empty result, which
  // reads as "".
  if (r.isNull) return "NULL";
  EXPECT_TRUE(r.terminated);
  return ToHex(r.bytes);
}

// A string argument: nullopt passes a null pointer.
using Arg = std::optional<std::string>;
// The pointer leads into the Arg's own string, so the Arg must outlive the call. An empty string
// gives a valid pointer to a NUL, which keeps the empty and null cases apart.
const char* Ptr(const Arg& a) { return a ? a->c_str() : nullptr; }

TEST(LrTrim, Cases) {
  struct Case {
    const char* name;
    Arg text;
    const char* want;
  };
  // Expected values are UTF-8, while the input is read as Windows-1251 one byte at a time. That is
  // why D0 94 D0 B0 grows to nine bytes: D0 becomes D0 A0 both times, 94 becomes E2 80 9D and B0
  // becomes C2 B0.
  const Case cases[] = {
      {"blanks and a tab around", Hex("20 20 61 62 20 09"), "61 62"},
      {"only control characters and blanks", Hex("20 09 0D 0A"), ""},
      {"every byte from 01 to 20 is trimmed", Hex("01 02 1F 20 61 20 1F 01"), "61"},
      {"empty", Hex(""), ""},
      {"null", std::nullopt, ""},
      {"inside stays", Hex("20 61 20 09 62 20"), "61 20 09 62"},
      {"0x21 stops the trim", Hex("21 20"), "21"},
      {"no-break spaces stay and are converted", Hex("A0 61 A0"), "C2 A0 61 C2 A0"},
      {"Cyrillic in Windows-1251", Hex("20 C4 E0 20"), "D0 94 D0 B0"},
      {"UTF-8 bytes are read as Windows-1251", Hex("D0 94 D0 B0"), "D0 A0 E2 80 9D D0 A0 C2 B0"},
      {"0x7F is no control character here", Hex("7F 20"), "7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultHex(lrTrim(Ptr(c.text))), c.want) << c.name;
}

TEST(LrTrim, ReadsTheBytesInTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  const std::string euro = Hex("20 80 20");
  const std::string got = ResultHex(lrTrim(euro.c_str()));
  // The first result must be taken while 1252 is set. The page goes back to 1251 before the
  // comparisons, because the second call below and the 1251 expectations of the other tests depend
  // on it.
  platform::SetAnsiCodePage(1251);
  EXPECT_EQ(got, "E2 82 AC");                                // the euro sign in 1252
  EXPECT_EQ(ResultHex(lrTrim(euro.c_str())), "D0 82");  // Ђ in 1251
}

TEST(QuotedStrU, Cases) {
  struct Case {
    const char* name;
    Arg text;
    Arg mode;
    const char* want;
  };
  const std::string cyr = Hex("D0 94 D0 B0");
  // Only a mode of exactly one letter, U or u, converts the text from the ANSI page; with the
  // other modes here the bytes pass through. The "it's" rows come out alike because ASCII has the
  // same bytes either way. A lone apostrophe gives four: the opening quote, the doubled one and
  // the closing quote.
  const Case cases[] = {
      {"apostrophe doubled, no mode", "it's", std::nullopt, "27 69 74 27 27 73 27"},
      {"apostrophe doubled, mode U", "it's", "U", "27 69 74 27 27 73 27"},
      {"apostrophe doubled, mode x", "it's", "x", "27 69 74 27 27 73 27"},
      {"empty text", "", "", "27 27"},
      {"null text", std::nullopt, "U", "27 27"},
      {"a lone apostrophe", "'", "", "27 27 27 27"},
      {"nothing else is escaped", Hex("22 5C 0A"), "", "27 22 5C 0A 27"},
      {"UTF-8 passes unchanged, empty mode", cyr, "", "27 D0 94 D0 B0 27"},
      {"UTF-8 passes unchanged, null mode", cyr, std::nullopt, "27 D0 94 D0 B0 27"},
      {"mode U followed by a blank is no mode U", cyr, "U ", "27 D0 94 D0 B0 27"},
      {"a word beginning with U is no mode U", cyr, "Unicode", "27 D0 94 D0 B0 27"},
      {"mode W", cyr, "W", "27 D0 94 D0 B0 27"},
      {"mode U reads the bytes as ANSI text", cyr, "U", "27 D0 A0 E2 80 9D D0 A0 C2 B0 27"},
      {"mode u too", cyr, "u", "27 D0 A0 E2 80 9D D0 A0 C2 B0 27"},
      {"Windows-1251 text in mode U", Hex("C4 E0"), "U", "27 D0 94 D0 B0 27"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResultHex(udf_QuotedStrU(Ptr(c.text), Ptr(c.mode))), c.want) << c.name;
}

// Both replaces on the same arguments: the 8-bit one through the ANSI code
// page (1251), the wide one on UTF-16 code units.
TEST(StrReplace, Cases) {
  struct Case {
    const char* name;
    Arg text, pattern, replacement;
    const char* wantAnsi;
    const char* wantWide;
  };
  // An argument that is not valid UTF-8, or holds a four-byte form, acts as an empty one, so the
  // effect depends on its place: an empty text gives an empty result, an empty pattern leaves the
  // text alone, an empty replacement deletes. The two columns differ only for a character 1251
  // lacks. It turns into 3F in text and pattern alike, so the 8-bit replace finds two matches in
  // 3F E4 B8 AD, the wide one only the second.
  const Case cases[] = {
      {"Cyrillic: the capital does not match", Hex("D0 94 D0 B0 20 D0 B4 D0 B0"), Hex("D0 B4 D0 B0"),
       Hex("D0 BD D0 B5 D1 82"), "D0 94 D0 B0 20 D0 BD D0 B5 D1 82", "D0 94 D0 B0 20 D0 BD D0 B5 D1 82"},
      {"left to right, no overlap", "aaa", "aa", "b", "62 61", "62 61"},
      {"the replacement is not searched again", "aXa", "a", "aa", "61 61 58 61 61", "61 61 58 61 61"},
      {"empty pattern", "abc", "", "x", "61 62 63", "61 62 63"},
      {"null pattern", "abc", std::nullopt, "x", "61 62 63", "61 62 63"},
      {"pattern longer than the text", "ab", "abc", "x", "61 62", "61 62"},
      {"empty text", "", "a", "x", "", ""},
      {"null text", std::nullopt, "a", "x", "", ""},
      {"empty replacement deletes", "a-b-c", "-", "", "61 62 63", "61 62 63"},
      {"null replacement deletes", "a-b-c", "-", std::nullopt, "61 62 63", "61 62 63"},
      {"case matters", "a", "A", "x", "61", "61"},
      {"the whole text", "abc", "abc", "", "", ""},
      {"at both ends", "xaxbx", "x", "yy", "79 79 61 79 79 62 79 79", "79 79 61 79 79 62 79 79"},
      {"text ends in a lead byte", Hex("61 C3"), "a", "b", "", ""},
      {"stray continuation byte in the text", Hex("61 80 62"), "a", "b", "", ""},
      {"invalid pattern leaves the text", "abc", Hex("61 C3"), "x", "61 62 63", "61 62 63"},
      {"invalid replacement deletes", "abc", "b", Hex("80"), "61 63", "61 63"},
      {"four-byte form empties the text", Hex("61 F0 9F 98 80 62"), "a", "b", "", ""},
      {"four-byte form empties the replacement", "abc", "b", Hex("F0 9F 98 80"), "61 63", "61 63"},
      {"a character the page lacks matches its substitute", Hex("3F E4 B8 AD"), Hex("E4 B8 AD"), "x", "78 78",
       "3F 78"},
      {"a character the page lacks comes back as its substitute", Hex("E4 B8 AD"), "a", "x", "3F", "E4 B8 AD"},
      {"overlong NUL stays in the text", Hex("61 C0 80 62"), "b", "c", "61 00 63", "61 00 63"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultHex(UDF_StrReplace(Ptr(c.text), Ptr(c.pattern), Ptr(c.replacement))), c.wantAnsi)
        << "UDF_StrReplace: " << c.name;
    EXPECT_EQ(ResultHex(UDF_StrReplace_Utf8(Ptr(c.text), Ptr(c.pattern), Ptr(c.replacement))), c.wantWide)
        << "UDF_StrReplace_Utf8: " << c.name;
  }
}

TEST(TextEdit, NullWhenTheAllocatorFails) {
  // Counted before the first call, so that the comparison at the end shows a block left behind by
  // any of the four.
  const long live = kx_test::IbUtilBlocksLive();
  using Call = char* (*)();
  const Call calls[] = {
      [] { return lrTrim(" a "); },
      [] { return udf_QuotedStrU("a", "U"); },
      [] { return UDF_StrReplace("abc", "b", "x"); },
      [] { return UDF_StrReplace_Utf8("abc", "b", "x"); },
  };
  for (Call call : calls) {
    // Armed again before each call, so that every entry point meets a failure at its first
    // allocation, whatever the call before it used up.
    kx_test::FailIbUtilMallocAfter(0);
    EXPECT_EQ(call(), nullptr);
  }
  // Without this the allocator would go on failing in the tests that run afterwards.
  kx_test::FailIbUtilMallocAfter(std::nullopt);
  EXPECT_EQ(kx_test::IbUtilBlocksLive(), live);
}

TEST(ReplaceAll, Cases) {
  struct Case {
    std::string text, pattern, replacement, want;
  };
  // Most patterns here begin again inside themselves, so a failed match must keep part of its
  // progress. In "abababc" the pattern "ababc" fails at the fifth letter, yet the real match
  // starts at index 2, within what was already read. The row with zero bytes gives explicit
  // lengths, as a plain literal would end at the first one.
  const Case cases[] = {
      {"aaaaa", "aa", "b", "bba"},
      {"abababab", "abab", "X", "XX"},
      {"abababc", "ababc", "X", "abX"},
      {"aabaabaaab", "aab", "-", "--a-"},
      {"aaaab", "aaab", "X", "aX"},
      {"abcabd", "abd", "X", "abcX"},
      {"xyz", "z", "", "xy"},
      {"xyz", "y", "yyy", "xyyyz"},
      {std::string("a\0b\0", 4), std::string("\0", 1), "N", "aNbN"},
      {"\xFF\xFE\xFF", "\xFF", "\x01", "\x01\xFE\x01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ReplaceAll(c.text, c.pattern, c.replacement), c.want) << c.text << " / " << c.pattern;
    // Each char is widened by itself, not decoded. Where char is signed, 0xFF becomes 0xFFFF, but
    // text, pattern and expected result change alike, so the comparison still holds.
    const std::u16string wide(c.text.begin(), c.text.end()), p(c.pattern.begin(), c.pattern.end()),
        r(c.replacement.begin(), c.replacement.end()), w(c.want.begin(), c.want.end());
    EXPECT_EQ(platform::ReplaceAll(wide, p, r), w) << c.text << " / " << c.pattern;
  }
}

TEST(ReplaceAll, WideMatchesCodeUnitsNotCharacters) {
  // One half of a surrogate pair matches alone: units, not characters.
  const std::u16string text = u"a\U0001F600b";
  EXPECT_EQ(platform::ReplaceAll(text, std::u16string(1, char16_t(0xDE00)), u"x"), u"a\xD83Dxb");
  // Units that differ only in their high byte do not match.
  EXPECT_EQ(platform::ReplaceAll(u"\u0141A", u"\u0041", u"x"), u"\u0141x");
}

// Small alphabets make borders, near misses and overlaps common.
TEST(ReplaceAll, AgreesWithAPlainReplaceOnRandomTexts) {
  std::mt19937 rng(20240607);
  auto randomText = [&](size_t maxLen, int letters) {
    std::string s(std::uniform_int_distribution<size_t>(0, maxLen)(rng), 'a');
    for (char& c : s) c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, letters - 1)(rng));
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const int letters = 1 + i % 3;
    const std::string text = randomText(24, letters), pattern = randomText(5, letters),
                      replacement = randomText(3, 3);
    ASSERT_EQ(platform::ReplaceAll(text, pattern, replacement), kx_model::ReplaceAll(text, pattern, replacement))
        << text << " / " << pattern << " / " << replacement;
    const std::u16string wt(text.begin(), text.end()), wp(pattern.begin(), pattern.end()),
        wr(replacement.begin(), replacement.end());
    ASSERT_EQ(platform::ReplaceAll(wt, wp, wr), kx_model::ReplaceAll(wt, wp, wr));
    // With a limit: the result's first units, however the limit falls
    // (inside the text, inside a replacement, past the end).
    const size_t limit = std::uniform_int_distribution<size_t>(0, 40)(rng);
    ASSERT_EQ(platform::ReplaceAll(text, pattern, replacement, limit),
              kx_model::ReplaceAll(text, pattern, replacement).substr(0, limit))
        << text << " / " << pattern << " / " << replacement << " / " << limit;
    ASSERT_EQ(platform::ReplaceAll(wt, wp, wr, limit), kx_model::ReplaceAll(wt, wp, wr).substr(0, limit));
  }
}

// The worst case of the replaces: every character of the text a pattern, a
// long replacement.  The whole result would be 67 million characters; the
// replace stops at the window the hand-over reads, and the server is handed
// exactly what the whole result would give it.
TEST(StrReplace, ALongReplacementOfEveryCharacter) {
  const std::string text(8191, 'a');
  // `first`, then `unit` `times` times.
  const auto repeat = [](std::string_view unit, size_t times, std::string_view first = {}) {
    std::string s(first);
    for (size_t i = 0; i < times; ++i) s += unit;
    return s;
  };
  const std::string fullwidthW = "\xEF\xBD\x97", shch = "\xD0\xA9";  // U+FF57, Щ
  const std::string xShch = repeat(shch, 8190, "x");
  const struct {
    char* (*entry)(const char*, const char*, const char*);
    std::string replacement;
    std::string want;
  } cases[] = {
      {&UDF_StrReplace_Utf8, repeat(fullwidthW, 8191), repeat(fullwidthW, 21845)},  // 65,535 bytes
      {&UDF_StrReplace_Utf8, repeat(shch, 8191), repeat(shch, 32767)},              // 65,534: no form split
      {&UDF_StrReplace, repeat(shch, 8191), repeat(shch, 32767)},
      {&UDF_StrReplace, xShch, [&] {  // "xЩЩ...Щ" again and again, cut inside a copy
         std::string s;
         while (s.size() < 65535) s += xShch;
         return std::string(ib_util::HandedOver(s));
       }()},
  };
  for (const auto& c : cases) {
    const auto r = kx_test::Take(c.entry(text.c_str(), "a", c.replacement.c_str()));
    EXPECT_EQ(r.bytes.size(), c.want.size());
    EXPECT_TRUE(r.bytes == c.want);
  }
}

// 100,000 occurrences through the entry points; the time is measured in the
// benchmarks, the result is checked here.
TEST(StrReplace, LongTextWithManyOccurrences) {
  std::string text, wantAnsi;
  for (int i = 0; i < 100000; ++i) {
    text += "ab\xD0\xB4\xD0\xB0";  // "abда"
    wantAnsi += "ab\xD0\xBD\xD0\xB5\xD1\x82";
  }
  // The server is handed as much of the replaced text as it can take.
  const std::string handedOver(ib_util::HandedOver(wantAnsi));
  ASSERT_LT(handedOver.size(), wantAnsi.size());
  const std::string got = kx_test::Take(UDF_StrReplace(text.c_str(), "\xD0\xB4\xD0\xB0", "\xD0\xBD\xD0\xB5\xD1\x82")).bytes;
  EXPECT_TRUE(got == handedOver) << got.size();
  EXPECT_TRUE(kx_test::Take(UDF_StrReplace_Utf8(text.c_str(), "\xD0\xB4\xD0\xB0", "\xD0\xBD\xD0\xB5\xD1\x82")).bytes ==
              handedOver);
}

// A pattern that nearly matches everywhere: a scan that steps back after
// each near miss would take (text × pattern) steps.
TEST(ReplaceAll, LongNearMisses) {
  // The only match starts at 199000, where the last 1000 letters a and the b line up, so 199000
  // letters remain in front of the X. At each earlier start 1000 letters agree before the b fails,
  // some 199 million comparisons for a scan that steps back.
  const std::string text = std::string(200000, 'a') + "b";
  const std::string pattern = std::string(1000, 'a') + "b";
  EXPECT_EQ(platform::ReplaceAll(text, pattern, "X"), std::string(199000, 'a') + "X");
  // The same lengths again for the 16-bit overload, which has to meet the same bound on steps.
  const std::u16string wide(text.begin(), text.end()), wp(pattern.begin(), pattern.end());
  EXPECT_EQ(platform::ReplaceAll(wide, wp, u"X"), std::u16string(199000, u'a') + u"X");
}

}  // namespace

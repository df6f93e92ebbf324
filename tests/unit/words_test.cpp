// Numbers in words: the Russian and English routines and the two entry
// points.  Russian words are compared after conversion to UTF-8 under the
// default ANSI code page 1251, so the expectations below read as Cyrillic.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "tests/support/fake_ib_util.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_test::Take;
using uQirRout::NumeralForm;

// Every routine must replace what its out-argument held.
constexpr std::string_view kStale = "stale words";

// The cast keeps the number modulo 2^32, so -1 is spelled as 4294967295 and -2147483648 as
// 2147483648. The result stays in ANSI bytes for the tests that look at the encoding itself.
std::string RuAnsi(int64_t number, int32_t gender) {
  std::string words(kStale);
  uQirRout::IntegerInWordsRu(static_cast<uint32_t>(number), gender, words);
  return words;
}
// Holds only while the ANSI code page is 1251; a test that changes the page has to restore it, as
// WordsUnderCodePage does.
std::string Ru(int64_t number, int32_t gender) { return qir_udf_u8::AnsiToUtf8(RuAnsi(number, gender)); }

// Narrows like RuAnsi but needs no conversion, because the English words are plain ASCII.
std::string En(int64_t number) {
  std::string text(kStale);
  uQirRout::IntegerInWordsEn(static_cast<uint32_t>(number), text);
  return text;
}

// The entry points' bytes; a null result or a missing NUL fails the test.
std::string Bytes(char* result) {
  // The checks below are EXPECT, not ASSERT, because a fatal assertion can only return from a void
  // function and this one has bytes to hand back.
  auto r = Take(result);
  EXPECT_FALSE(r.isNull);
  EXPECT_TRUE(r.terminated);
  return r.bytes;
}
// The entry points take their arguments by pointer, so the by-value parameters here serve as the
// storage they point to during the call.
std::string WordsEntry(int32_t number) { return Bytes(qir_udf_u8::UDF_Integer_In_Words(&number)); }
std::string WordsNewEntry(int32_t number, int32_t gender, int32_t mode) {
  return Bytes(qir_udf_u8::UDF_Integer_In_Words_New(&number, &gender, &mode));
}

// Numbers are int64_t so that the table can say -1 and 4294967295 alike;
// the routines see the low 32 bits.
struct RuCase {
  int64_t number;
  // The raw code as a caller passes it, not limited to 1..3: 258 is 0x102, whose low byte 2 makes
  // it feminine, while 64 falls to masculine.
  int32_t gender;
  // UTF-8, so it compares with the output of Ru and of the entry point, not with that of RuAnsi.
  const char* words;
};

// Shared by the routine's test and the mode 1 entry point test, so a new row checks both. The rows
// around 1001 and 1000001 separate the two sources of gender: thousands are feminine by
// themselves, millions masculine, and the caller's code reaches just the last group.
const RuCase kRuCases[] = {
    {0, 1, "ноль"},
    {0, 2, "ноль"},
    {1, 1, "один"},
    {1, 2, "одна"},
    {1, 3, "одно"},
    {1, 0, "один"},
    {1, 64, "один"},
    {1, 258, "одна"},
    {2, 1, "два"},
    {2, 2, "две"},
    {2, 3, "два"},
    {5, 2, "пять"},
    {10, 2, "десять"},
    {11, 1, "одиннадцать"},
    {11, 2, "одиннадцать"},
    {11, 3, "одиннадцать"},
    {12, 1, "двенадцать"},
    {12, 3, "двенадцать"},
    {13, 1, "тринадцать"},
    {14, 2, "четырнадцать"},
    {15, 1, "пятнадцать"},
    {16, 1, "шестнадцать"},
    {17, 1, "семнадцать"},
    {18, 1, "восемнадцать"},
    {19, 1, "девятнадцать"},
    {20, 1, "двадцать"},
    {21, 1, "двадцать один"},
    {21, 2, "двадцать одна"},
    {22, 3, "двадцать два"},
    {100, 1, "сто"},
    {101, 2, "сто одна"},
    {110, 1, "сто десять"},
    {111, 3, "сто одиннадцать"},
    {999, 1, "девятьсот девяносто девять"},
    {1000, 1, "одна тысяча"},
    {1001, 1, "одна тысяча один"},
    {1001, 2, "одна тысяча одна"},
    {1010, 1, "одна тысяча десять"},
    {2000, 1, "две тысячи"},
    {5000, 1, "пять тысяч"},
    {10000, 1, "десять тысяч"},
    {11000, 1, "одиннадцать тысяч"},
    {12000, 1, "двенадцать тысяч"},
    {21000, 1, "двадцать одна тысяча"},
    {22000, 2, "двадцать две тысячи"},
    {101000, 1, "сто одна тысяча"},
    {1000000, 1, "один миллион"},
    {1000001, 1, "один миллион один"},
    {1000001, 2, "один миллион одна"},
    {1001000, 1, "один миллион одна тысяча"},
    {2000000, 1, "два миллиона"},
    {5000000, 1, "пять миллионов"},
    {10000000, 1, "десять миллионов"},
    {12000000, 1, "двенадцать миллионов"},
    {21000000, 1, "двадцать один миллион"},
    {1000000000, 1, "один миллиард"},
    {1000000001, 3, "один миллиард одно"},
    {2000000000, 1, "два миллиарда"},
    {3000000000, 1, "три миллиарда"},
    {4000000000, 1, "четыре миллиарда"},
    {4294967295, 1,
     "четыре миллиарда двести девяносто четыре миллиона девятьсот шестьдесят семь тысяч двести девяносто пять"},
    {-1, 2, "четыре миллиарда двести девяносто четыре миллиона девятьсот шестьдесят семь тысяч двести девяносто пять"},
    {-2147483648, 1,
     "два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок восемь"},
};

TEST(IntegerInWordsRu, SpellsEachCase) {
  // EXPECT lets the loop go on, so one run lists all the failing rows.
  for (const auto& c : kRuCases) EXPECT_EQ(Ru(c.number, c.gender), c.words) << c.number << " gender " << c.gender;
}

TEST(IntegerInWordsRu, WritesWindows1251Bytes) {
  // Compared as raw bytes, so that an error in AnsiToUtf8 can't hide one in the routine or be
  // taken for it.
  EXPECT_EQ(RuAnsi(0, 1), "\xED\xEE\xEB\xFC");                 // ноль
  // Two genders in one number: the 2 is feminine because of the thousands after it, the 1 is
  // neuter because the caller passed 3.
  EXPECT_EQ(RuAnsi(2001, 3), "\xE4\xE2\xE5 \xF2\xFB\xF1\xFF\xF7\xE8 \xEE\xE4\xED\xEE");  // две тысячи одно
  // Two bytes per Cyrillic letter once converted: "ноль" is 8 bytes of UTF-8.
  EXPECT_EQ(Ru(0, 1), "\xD0\xBD\xD0\xBE\xD0\xBB\xD1\x8C");
}

// Only the low 8 bits of the code count: 2 feminine, 3 neuter, the rest
// masculine; the upper groups never take the caller's gender.
TEST(IntegerInWordsRu, GenderCodesByTheirLowByte) {
  // The expected words for a final 1 and a final 2, the two digits whose spelling depends on
  // gender.
  struct GenderCase {
    int32_t gender;
    const char* one;
    const char* two;
  };
  // The low byte is taken from the two's complement pattern: -254 is 0xFFFFFF02 and so feminine,
  // 259 is 0x103 and neuter, -1 and INT_MAX end in FF and INT_MIN in 00, all three masculine.
  const GenderCase cases[] = {
      {0, "один", "два"},  {1, "один", "два"},    {2, "одна", "две"},     {3, "одно", "два"},
      {64, "один", "два"}, {258, "одна", "две"},  {259, "одно", "два"},   {-254, "одна", "две"},
      {-1, "один", "два"}, {INT_MIN, "один", "два"}, {INT_MAX, "один", "два"},
  };
  for (const auto& c : cases) {
    // Adds the code to the message of whichever of the six checks below fails.
    SCOPED_TRACE(c.gender);
    EXPECT_EQ(Ru(1, c.gender), c.one);
    EXPECT_EQ(Ru(2, c.gender), c.two);
    EXPECT_EQ(Ru(1000001, c.gender), std::string("один миллион ") + c.one);
    // A 2 in all four groups: the milliards and millions keep "два" and the thousands "две" under
    // any code, and the last word alone varies.
    EXPECT_EQ(Ru(2002002002, c.gender), std::string("два миллиарда два миллиона две тысячи ") + c.two);
    // The last group is 000 and spells nothing, so the code has no word to act on.
    EXPECT_EQ(Ru(1001000, c.gender), "один миллион одна тысяча");
    // 11 to 19 have a single form for all genders, although 12 ends in the digit 2.
    EXPECT_EQ(Ru(12, c.gender), "двенадцать");
  }
}

TEST(TriadInWordsRu, WordsAndTheFormOfTheNounAfter) {
  struct TriadCase {
    int32_t group;
    bool feminine;
    uint8_t gender;
    const char* words;
    NumeralForm form;
  };
  const TriadCase cases[] = {
      {0, false, 1, "", NumeralForm::kMany},
      {0, true, 2, "", NumeralForm::kMany},
      {1, false, 1, "один", NumeralForm::kOne},
      {1, true, 3, "одна", NumeralForm::kOne},  // the flag beats the gender
      {2, true, 1, "две", NumeralForm::kFew},
      {2, false, 3, "два", NumeralForm::kFew},
      {4, false, 1, "четыре", NumeralForm::kFew},
      {5, false, 1, "пять", NumeralForm::kMany},
      {10, true, 2, "десять", NumeralForm::kMany},
      {11, true, 2, "одиннадцать", NumeralForm::kMany},
      {12, false, 1, "двенадцать", NumeralForm::kMany},
      {14, false, 1, "четырнадцать", NumeralForm::kMany},
      {21, false, 1, "двадцать один", NumeralForm::kOne},
      {104, false, 1, "сто четыре", NumeralForm::kFew},
      {110, false, 1, "сто десять", NumeralForm::kMany},
      {300, false, 1, "триста", NumeralForm::kMany},
      {512, true, 1, "пятьсот двенадцать", NumeralForm::kMany},
      {942, true, 1, "девятьсот сорок две", NumeralForm::kFew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    std::string words(kStale);
    NumeralForm form = NumeralForm::kOne;
    uQirRout::TriadInWordsRu(c.group, c.feminine, form, c.gender, words);
    EXPECT_EQ(qir_udf_u8::AnsiToUtf8(words), c.words);
    EXPECT_EQ(form, c.form);
  }
}

// The "and" follows two rules. It joins whatever comes after a hundreds word (101, 120), and it
// stands before 10 to 19 even with no hundreds, so 1015 has it and 1021 and 1001 don't. At the
// very start it is dropped: 15 is "fifteen". Zero alone ends in a blank, which callers get as it
// is.
const std::pair<int64_t, const char*> kEnCases[] = {
    {0, "zero "},
    {1, "one"},
    {5, "five"},
    {10, "ten"},
    {11, "eleven"},
    {15, "fifteen"},
    {19, "nineteen"},
    {20, "twenty"},
    {21, "twenty one"},
    {99, "ninety nine"},
    {101, "one hundred and one"},
    {110, "one hundred and ten"},
    {115, "one hundred and fifteen"},
    {120, "one hundred and twenty"},
    {999, "nine hundred and ninety nine"},
    {1000, "one thousand"},
    {1001, "one thousand one"},
    {1015, "one thousand and fifteen"},
    {1021, "one thousand twenty one"},
    {2000, "two thousand"},
    {10000, "ten thousand"},
    {10015, "ten thousand and fifteen"},
    {12345, "twelve thousand three hundred and forty five"},
    {15001, "fifteen thousand one"},
    {101000, "one hundred and one thousand"},
    {1000000, "one million"},
    {1015000, "one million and fifteen thousand"},
    {1000000000, "one milliard"},
    {2015000000, "two milliard and fifteen million"},
    {4294967295,
     "four milliard two hundred and ninety four million nine hundred and sixty seven thousand two hundred and ninety "
     "five"},
    {-1,
     "four milliard two hundred and ninety four million nine hundred and sixty seven thousand two hundred and ninety "
     "five"},
    {-1000,
     "four milliard two hundred and ninety four million nine hundred and sixty six thousand two hundred and ninety "
     "six"},
    {-2147483648,
     "two milliard one hundred and forty seven million four hundred and eighty three thousand six hundred and forty "
     "eight"},
    // Whole hundreds have nothing to join: no "and" at their end.
    {100, "one hundred"},
    {900, "nine hundred"},
    {1100, "one thousand one hundred"},
    {100000, "one hundred thousand"},
    {100000000, "one hundred million"},
    {300300300, "three hundred million three hundred thousand three hundred"},
    {1000000100, "one milliard one hundred"},
};

TEST(IntegerInWordsEn, SpellsEachCase) {
  for (const auto& [number, text] : kEnCases) EXPECT_EQ(En(number), text) << number;
}

// A lone group keeps the "and" before 10 to 19 because it can't know whether other words precede
// it. The whole-number routine removes it at the front: 15 gives "and fifteen" here but "fifteen"
// in kEnCases. After a hundreds word there is still one joiner, not two, as 115 shows.
TEST(TriadInWordsEn, KeepsTheTeensJoiner) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, ""},           {7, "seven"},       {20, "twenty"},
      {42, "forty two"}, {10, "and ten"},    {15, "and fifteen"},
      {100, "one hundred"}, {105, "one hundred and five"}, {121, "one hundred and twenty one"},
      {115, "one hundred and fifteen"},
  };
  for (const auto& [group, text] : cases) {
    std::string out(kStale);
    uQirRout::TriadInWordsEn(group, out);
    EXPECT_EQ(out, text) << group;
  }
}

TEST(IntegerInWordsMode3And4, SpellNothing) {
  // The literals share the LL suffix because a braced list in a range-for must have one element
  // type.
  for (int64_t n : {0LL, 1LL, 15LL, -1LL, 4294967295LL}) {
    std::string text(kStale);
    uQirRout::IntegerInWordsMode3(static_cast<uint32_t>(n), text);
    EXPECT_EQ(text, "");
    // Filled again because the mode 3 call has just emptied it; without this, a mode 4 routine
    // that did nothing would pass.
    text = kStale;
    uQirRout::IntegerInWordsMode4(static_cast<uint32_t>(n), text);
    EXPECT_EQ(text, "");
  }
}

// ---------------------------------------------------------------------------
// Over the whole 32-bit range: the words read back as the number they spell,
// with the spacing and the order of the group words right.

std::vector<std::string_view> Tokens(std::string_view text) {
  // Splits at each single blank and keeps empty pieces: "a " gives "a" and "", and an empty text
  // gives one empty token. ReadBack then rejects such a piece as an unknown word. The views point
  // into the text, which must outlive them.
  std::vector<std::string_view> tokens;
  size_t pos = 0;
  while (pos <= text.size()) {
    // With no blank left, find returns npos; the minimum turns that into the end of the text. The
    // position then becomes size + 1, which ends the loop.
    const size_t blank = std::min(text.find(' ', pos), text.size());
    tokens.push_back(text.substr(pos, blank - pos));
    pos = blank + 1;
  }
  return tokens;
}

// Empty when the text is spaced right: no blank at either end, never two
// in a row.
std::string SpacingFault(std::string_view text) {
  // Must come first, since front and back are undefined on an empty view.
  if (text.empty()) return "empty";
  if (text.front() == ' ' || text.back() == ' ') return "blank at an end";
  if (text.find("  ") != std::string_view::npos) return "two blanks in a row";
  return {};
}

// Maps a noun such as "million" to its multiplier, and in Russian also to the grammatical form
// that spelling stands for.
struct GroupWord {
  uint64_t scale;
  NumeralForm form;  // Russian only
};

// The number the words spell, or a fault: an unknown word, a group word out
// of order or without a count, a misplaced joiner or (Russian) a group word
// in the wrong grammatical form.
std::string ReadBack(std::string_view text, const std::map<std::string_view, uint64_t>& numerals,
                     const std::map<std::string_view, GroupWord>& groupWords, bool checkForm, uint64_t& value) {
  const auto tokens = Tokens(text);
  uint64_t total = 0, group = 0, lastScale = UINT64_MAX;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view word = tokens[i];
    if (word == "and") {
      // Only after a hundreds word or a group word, and before a count.
      if (i == 0 || i + 1 == tokens.size() || groupWords.count(tokens[i + 1]) ||
          !(tokens[i - 1] == "hundred" || groupWords.count(tokens[i - 1])))
        return "misplaced and";
    } else if (word == "hundred") {
      if (group == 0 || group > 9) return "hundred without a digit";
      group *= 100;
    } else if (auto n = numerals.find(word); n != numerals.end()) {
      group += n->second;
    } else if (auto g = groupWords.find(word); g != groupWords.end()) {
      if (group == 0 || group > 999) return "group word without a count";
      if (g->second.scale >= lastScale) return "group words out of order";
      if (checkForm) {
        const uint64_t lastTwo = group % 100, last = group % 10;
        const NumeralForm want = (lastTwo >= 11 && lastTwo <= 14) ? NumeralForm::kMany
                                 : last == 1                      ? NumeralForm::kOne
                                 : (last >= 2 && last <= 4)       ? NumeralForm::kFew
                                                                  : NumeralForm::kMany;
        if (g->second.form != want) return "group word in the wrong form";
      }
      lastScale = g->second.scale;
      total += group * g->second.scale;
      group = 0;
    } else {
      return "unknown word '" + std::string(word) + "'";
    }
  }
  value = total + group;
  return {};
}

const std::map<std::string_view, uint64_t> kEnNumerals = {
    {"one", 1},       {"two", 2},        {"three", 3},      {"four", 4},       {"five", 5},
    {"six", 6},       {"seven", 7},      {"eight", 8},      {"nine", 9},       {"ten", 10},
    {"eleven", 11},   {"twelve", 12},    {"thirteen", 13},  {"fourteen", 14},  {"fifteen", 15},
    {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18},  {"nineteen", 19},  {"twenty", 20},
    {"thirty", 30},   {"forty", 40},     {"fifty", 50},     {"sixty", 60},     {"seventy", 70},
    {"eighty", 80},   {"ninety", 90},
};
const std::map<std::string_view, GroupWord> kEnGroupWords = {
    {"thousand", {1000, NumeralForm::kMany}},
    {"million", {1000000, NumeralForm::kMany}},
    {"milliard", {1000000000, NumeralForm::kMany}},
};

const std::map<std::string_view, uint64_t> kRuNumerals = {
    {"один", 1},          {"одна", 1},          {"одно", 1},           {"два", 2},
    {"две", 2},           {"три", 3},           {"четыре", 4},         {"пять", 5},
    {"шесть", 6},         {"семь", 7},          {"восемь", 8},         {"девять", 9},
    {"десять", 10},       {"одиннадцать", 11},  {"двенадцать", 12},    {"тринадцать", 13},
    {"четырнадцать", 14}, {"пятнадцать", 15},   {"шестнадцать", 16},   {"семнадцать", 17},
    {"восемнадцать", 18}, {"девятнадцать", 19}, {"двадцать", 20},      {"тридцать", 30},
    {"сорок", 40},        {"пятьдесят", 50},    {"шестьдесят", 60},    {"семьдесят", 70},
    {"восемьдесят", 80},  {"девяносто", 90},    {"сто", 100},          {"двести", 200},
    {"триста", 300},      {"четыреста", 400},   {"пятьсот", 500},      {"шестьсот", 600},
    {"семьсот", 700},     {"восемьсот", 800},   {"девятьсот", 900},
};
const std::map<std::string_view, GroupWord> kRuGroupWords = {
    {"тысяча", {1000, NumeralForm::kOne}},
    {"тысячи", {1000, NumeralForm::kFew}},
    {"тысяч", {1000, NumeralForm::kMany}},
    {"миллион", {1000000, NumeralForm::kOne}},
    {"миллиона", {1000000, NumeralForm::kFew}},
    {"миллионов", {1000000, NumeralForm::kMany}},
    {"миллиард", {1000000000, NumeralForm::kOne}},
    {"миллиарда", {1000000000, NumeralForm::kFew}},
    {"миллиардов", {1000000000, NumeralForm::kMany}},
};

// Every number below 20000 (all groups of the two lowest places) and a
// quarter of a million more spread evenly over the range by the golden
// ratio step.
std::vector<uint32_t> SampleNumbers() {
  std::vector<uint32_t> numbers;
  for (uint32_t n = 0; n < 20000; ++n) numbers.push_back(n);
  uint32_t n = 0;
  // The sum wraps modulo 2^32, which is defined for unsigned values. The step is odd, so the
  // sequence repeats no value before 2^32 steps. It has no random seed, so a failing number turns
  // up again on the next run.
  for (int i = 0; i < 250000; ++i) numbers.push_back(n += 0x9E3779B9u);
  // Added by hand because the steps needn't land on the largest value.
  numbers.push_back(UINT32_MAX);
  return numbers;
}

TEST(IntegerInWordsEn, ReadsBackOverTheWholeRange) {
  for (uint32_t n : SampleNumbers()) {
    const std::string text = En(n);
    // Zero is compared whole and skipped: its trailing blank would count as a spacing fault.
    if (n == 0) {
      ASSERT_EQ(text, "zero ");
      continue;
    }
    // Each later check runs only while no fault is found, so the message names the first problem.
    // Spacing comes before ReadBack, which would otherwise report a doubled blank as an unknown
    // empty word.
    std::string fault = SpacingFault(text);
    if (fault.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") != std::string::npos)
      fault = "not lower-case ASCII";
    uint64_t value = 0;
    if (fault.empty()) fault = ReadBack(text, kEnNumerals, kEnGroupWords, false, value);
    if (fault.empty() && value != n) fault = "reads back as " + std::to_string(value);
    // ASSERT stops at the first bad number; a broken rule could otherwise print many thousands of
    // failures from the 270001 samples.
    ASSERT_EQ(fault, "") << n << ": \"" << text << "\"";
  }
}

TEST(IntegerInWordsRu, ReadsBackOverTheWholeRange) {
  for (uint32_t n : SampleNumbers()) {
    // Gender 1 throughout, since the code affects just the last group and has its own test.
    const std::string ansi = RuAnsi(n, 1);
    std::string fault;
    // Read as unsigned because a plain char may be signed, and the Cyrillic bytes would then be
    // negative and fail the comparison. In 1251 the letters а to я are E0 to FF; ё lies outside
    // that range, and none of these words uses it.
    for (unsigned char b : ansi)
      if (b != ' ' && b < 0xE0) fault = "not a blank or a lower-case 1251 letter";
    // The numeral maps are keyed in UTF-8, so the text is converted before it is read back.
    const std::string text = qir_udf_u8::AnsiToUtf8(ansi);
    if (fault.empty()) fault = SpacingFault(text);
    uint64_t value = 0;
    // The word for zero isn't in kRuNumerals either, but unlike the English one it has no trailing
    // blank, so it passes through the spacing check like the others.
    if (fault.empty() && n == 0) {
      if (text != "ноль") fault = "zero is not ноль";
    } else if (fault.empty()) {
      // Here the form is checked too, so "два миллион" would be a fault although its value is
      // right.
      fault = ReadBack(text, kRuNumerals, kRuGroupWords, true, value);
      if (fault.empty() && value != n) fault = "reads back as " + std::to_string(value);
    }
    ASSERT_EQ(fault, "") << n << ": \"" << text << "\"";
  }
}

// ---------------------------------------------------------------------------
// The entry points.

// Code page changes in a test are undone even when it fails.
class WordsUnderCodePage : public ::testing::Test {
 protected:
  // Runs after a fatal assertion has left the test body as well. The page is shared by the
  // process, and the later tests that compare Russian words count on 1251.
  void TearDown() override { platform::SetAnsiCodePage(1251); }
};

TEST(UDF_Integer_In_Words, EnglishAsUtf8) {
  // The cast turns 4294967295 into -1, so those two rows make the same call and must give the same
  // words: the entry point reads its signed argument as unsigned.
  for (const auto& [number, text] : kEnCases) EXPECT_EQ(WordsEntry(static_cast<int32_t>(number)), text) << number;
}

TEST(UDF_Integer_In_Words_New, RussianInMode1) {
  for (const auto& c : kRuCases)
    EXPECT_EQ(WordsNewEntry(static_cast<int32_t>(c.number), c.gender, 1), c.words) << c.number << " " << c.gender;
}

// The expected side is the other entry point, whose text is checked against kEnCases above, so the
// two can't drift apart in any of these numbers.
TEST(UDF_Integer_In_Words_New, EnglishInMode2WhateverTheGender) {
  for (int32_t number : {0, 1, 15, 1015, 100000, INT_MAX, -1, INT_MIN})
    for (int32_t gender : {0, 1, 2, 3, -254})
      EXPECT_EQ(WordsNewEntry(number, gender, 2), WordsEntry(number)) << number << " " << gender;
}

// Modes 3 and 4 spell nothing, and neither does an unknown mode: a Result
// string holding only its NUL, not NULL.
TEST(UDF_Integer_In_Words_New, EmptyInModes3And4AndAnyOther) {
  // 257 is 0x101: were the mode cut to its low byte, as the gender is, it would act as mode 1 and
  // spell Russian. The whole value has to match.
  for (int32_t mode : {3, 4, 0, 5, -1, 257, INT_MIN, INT_MAX})
    for (int32_t number : {0, 1, -1})
      EXPECT_EQ(WordsNewEntry(number, 2, mode), "") << "mode " << mode << " number " << number;
}

// The words pass through the ANSI code page: under 1252 the same bytes
// read as Latin letters.
TEST_F(WordsUnderCodePage, RussianBytesFollowTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
  // The four bytes ED EE EB FC of "ноль" are these four letters in 1252.
  EXPECT_EQ(WordsNewEntry(0, 1, 1), "íîëü");
  // English is ASCII, which both pages share, so the switch doesn't alter it.
  EXPECT_EQ(WordsNewEntry(15, 1, 2), "fifteen");
}

TEST(UDF_Integer_In_Words_New, NullWhenTheResultCannotBeAllocated) {
  const int32_t number = 21, gender = 2, mode = 1;
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(qir_udf_u8::UDF_Integer_In_Words_New(&number, &gender, &mode), nullptr);
  // Set again so that the second check doesn't depend on what the first call left of the setting.
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(qir_udf_u8::UDF_Integer_In_Words(&number), nullptr);
  // Lifts the failure for the tests that follow. The checks above are EXPECT so that this line is
  // reached even when one of them fails.
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

}  // namespace

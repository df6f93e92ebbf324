// Numbers in words: every result read back into its number by a small
// parser of the two vocabularies, with the grammar of the Russian forms and
// genders checked on the way.
//
// Input: number, gender code and mode, 4 bytes each (little-endian).
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One blank between words, none at either end.
bool WellSpaced(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  return s.find("  ") == std::string::npos;
}

// English: lower-case words; "and" is a joiner only.  Returns false for a
// word outside the vocabulary or a misplaced one.
bool ParseEnglish(const std::string& s, uint64_t& value) {
  static const std::map<std::string, unsigned> kSmall = {
      {"one", 1},       {"two", 2},        {"three", 3},     {"four", 4},      {"five", 5},
      {"six", 6},       {"seven", 7},      {"eight", 8},     {"nine", 9},      {"ten", 10},
      {"eleven", 11},   {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14}, {"fifteen", 15},
      {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19}, {"twenty", 20},
      {"thirty", 30},   {"forty", 40},     {"fifty", 50},    {"sixty", 60},    {"seventy", 70},
      {"eighty", 80},   {"ninety", 90}};
  static const std::map<std::string, uint64_t> kScale = {{"thousand", 1000}, {"million", 1000000}, {"milliard", 1000000000}};
  uint64_t total = 0, group = 0, lastScale = UINT64_MAX;
  for (const std::string& w : Words(s)) {
    if (auto it = kSmall.find(w); it != kSmall.end()) {
      group += it->second;
    } else if (w == "hundred") {
      if (group == 0 || group > 9) return false;
      group *= 100;
    } else if (w == "and") {
    } else if (auto sc = kScale.find(w); sc != kScale.end()) {
      if (group == 0 || group > 999 || sc->second >= lastScale) return false;
      total += group * sc->second;
      lastScale = sc->second;
      group = 0;
    } else {
      return false;
    }
  }
  value = total + group;
  return true;
}

// Russian, in UTF-8.  `gender` is the code's effect on the lowest group:
// 'f', 'n' or 'm'.
bool ParseRussian(const std::string& s, uint32_t number, char gender, uint64_t& value) {
  struct Word {
    unsigned value;
    char form;  // 'm', 'f', 'n': a gendered form; '*' any
  };
  static const std::map<std::string, Word> kNumbers = {
      {"один", {1, 'm'}},          {"одна", {1, 'f'}},          {"одно", {1, 'n'}},
      {"два", {2, 'm'}},           {"две", {2, 'f'}},           {"три", {3, '*'}},
      {"четыре", {4, '*'}},        {"пять", {5, '*'}},          {"шесть", {6, '*'}},
      {"семь", {7, '*'}},          {"восемь", {8, '*'}},        {"девять", {9, '*'}},
      {"десять", {10, '*'}},       {"одиннадцать", {11, '*'}},  {"двенадцать", {12, '*'}},
      {"тринадцать", {13, '*'}},   {"четырнадцать", {14, '*'}}, {"пятнадцать", {15, '*'}},
      {"шестнадцать", {16, '*'}},  {"семнадцать", {17, '*'}},   {"восемнадцать", {18, '*'}},
      {"девятнадцать", {19, '*'}}, {"двадцать", {20, '*'}},     {"тридцать", {30, '*'}},
      {"сорок", {40, '*'}},        {"пятьдесят", {50, '*'}},    {"шестьдесят", {60, '*'}},
      {"семьдесят", {70, '*'}},    {"восемьдесят", {80, '*'}},  {"девяносто", {90, '*'}},
      {"сто", {100, '*'}},         {"двести", {200, '*'}},      {"триста", {300, '*'}},
      {"четыреста", {400, '*'}},   {"пятьсот", {500, '*'}},     {"шестьсот", {600, '*'}},
      {"семьсот", {700, '*'}},     {"восемьсот", {800, '*'}},   {"девятьсот", {900, '*'}}};
  // The group word with the ending each form of the group's number takes:
  // one (…1 but …11), few (…2-4 but …12-14), many.
  struct Scale {
    uint64_t value;
    std::string one, few, many;
  };
  static const std::map<std::string, int> kScaleIndex = {
      {"тысяча", 0}, {"тысячи", 0}, {"тысяч", 0}, {"миллион", 1}, {"миллиона", 1},
      {"миллионов", 1}, {"миллиард", 2}, {"миллиарда", 2}, {"миллиардов", 2}};
  static const Scale kScales[] = {{1000, "тысяча", "тысячи", "тысяч"},
                                  {1000000, "миллион", "миллиона", "миллионов"},
                                  {1000000000, "миллиард", "миллиарда", "миллиардов"}};
  if (s == "ноль") {
    value = 0;
    return true;
  }
  uint64_t total = 0, group = 0, lastScale = UINT64_MAX;
  char lastForm = '*';
  for (const std::string& w : Words(s)) {
    if (auto it = kNumbers.find(w); it != kNumbers.end()) {
      group += it->second.value;
      lastForm = it->second.form;
    } else if (auto sc = kScaleIndex.find(w); sc != kScaleIndex.end()) {
      const Scale& scale = kScales[sc->second];
      if (group == 0 || group > 999 || scale.value >= lastScale) return false;
      const uint64_t tens = group % 100, units = group % 10;
      const std::string& want = (tens >= 11 && tens <= 19) ? scale.many
                                : units == 1                 ? scale.one
                                : (units >= 2 && units <= 4) ? scale.few
                                                             : scale.many;
      if (w != want) return false;
      // Thousands count a feminine noun, the larger groups masculine ones.
      if (lastForm != '*' && lastForm != (scale.value == 1000 ? 'f' : 'm')) return false;
      total += group * scale.value;
      lastScale = scale.value;
      group = 0;
      lastForm = '*';
    } else {
      return false;
    }
  }
  // The lowest group takes the caller's gender; neuter 2 is "два".
  if (group != 0 && lastForm != '*') {
    const char want = gender == 'f' ? 'f' : (gender == 'n' && number % 10 == 1) ? 'n' : 'm';
    if (lastForm != want) return false;
  }
  value = total + group;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const int32_t number = in.Int(), gender = in.Int(), mode = in.Int();
  const auto n = static_cast<uint32_t>(number);

  const std::string en = kx_fuzz::TakeText(UDF_Integer_In_Words(&number));
  KX_CHECK(kx_fuzz::IsAscii(en));
  KX_CHECK(en.size() <= 255);  // the declared CSTRING(255)
  if (n == 0) {
    KX_CHECK(en == "zero ");
  } else {
    KX_CHECK(WellSpaced(en));
    uint64_t v = 0;
    KX_CHECK(ParseEnglish(en, v));
    KX_CHECK(v == n);
  }

  const std::string words = kx_fuzz::TakeText(UDF_Integer_In_Words_New(&number, &gender, &mode));
  KX_CHECK(kx_fuzz::IsStrictUtf8(words));
  size_t characters = 0;
  for (char c : words) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  KX_CHECK(characters <= 255);
  if (mode == 1) {
    const auto g = static_cast<uint8_t>(gender);
    uint64_t v = 0;
    KX_CHECK(WellSpaced(words));
    KX_CHECK(ParseRussian(words, n, g == 2 ? 'f' : g == 3 ? 'n' : 'm', v));
    KX_CHECK(v == n);
  } else if (mode == 2) {
    KX_CHECK(words == en);
  } else {
    KX_CHECK(words.empty());  // modes 3 and 4, and every other: no words
  }
  kx_fuzz::CheckNoBlockLeft();
  return 0;
}

// A number in English words (plain ASCII, so the same bytes in every ANSI
// code page that keeps ASCII).  10^9 is named "milliard", and group words
// take no plural: "two thousand".
#include <cstddef>
#include <string>
#include <string_view>

#include "routines/words.h"

namespace uQirRout {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kZero = "zero "sv;  // the blank belongs to the result
constexpr std::string_view kJoiner = "and"sv;

constexpr std::string_view kHundreds[10] = {
    {},
    "one hundred"sv,
    "two hundred"sv,
    "three hundred"sv,
    "four hundred"sv,
    "five hundred"sv,
    "six hundred"sv,
    "seven hundred"sv,
    "eight hundred"sv,
    "nine hundred"sv,
};

// By the tens digit from 2; 1 is spelled with the units as a teen.
constexpr std::string_view kTens[10] = {
    {}, {}, "twenty"sv, "thirty"sv, "forty"sv, "fifty"sv, "sixty"sv, "seventy"sv, "eighty"sv, "ninety"sv,
};

// By the unit digit, for the tens digit 1.
constexpr std::string_view kTeens[10] = {
    "ten"sv,     "eleven"sv,  "twelve"sv,    "thirteen"sv, "fourteen"sv,
    "fifteen"sv, "sixteen"sv, "seventeen"sv, "eighteen"sv, "nineteen"sv,
};

constexpr std::string_view kUnits[10] = {
    {}, "one"sv, "two"sv, "three"sv, "four"sv, "five"sv, "six"sv, "seven"sv, "eight"sv, "nine"sv,
};

// The longest result, that of 3 373 373 373, is 127 characters: with room
// for it the text never grows twice.
constexpr size_t kLongestText = 127;

// Appends the words of one group to `out`.  Nothing is appended for the
// group 0.
void AppendTriad(uint32_t group, std::string& out) {
  const auto [h, t, u] = DigitsOf(group);

  if (h != 0) AppendWord(out, kHundreds[h]);
  if (t == 1) {
    // A teen is always joined, with or without a hundreds word before it:
    // "and fifteen", which the whole number trims when nothing precedes it.
    AppendWord(out, kJoiner);
    AppendWord(out, kTeens[u]);
    return;
  }
  // The joiner stands between a hundreds word and what follows it; for a
  // whole hundred nothing follows, so "one hundred" has none.
  if (h != 0 && (t != 0 || u != 0)) AppendWord(out, kJoiner);
  if (t != 0) AppendWord(out, kTens[t]);
  if (u != 0) AppendWord(out, kUnits[u]);
}

// Appends an upper group with its group word; an empty group leaves no
// trace.
void AppendUpperGroup(uint32_t group, std::string_view name, std::string& out) {
  if (group == 0) return;
  AppendTriad(group, out);
  AppendWord(out, name);
}

}  // namespace

void TriadInWordsEn(int32_t group, std::string& text) {
  text.clear();
  // Only 0 to 999 are ever passed; the digits of anything else are taken
  // modulo 1000 so that no table is read out of bounds.
  AppendTriad(static_cast<uint32_t>(group) % 1000, text);
}

void IntegerInWordsEn(uint32_t number, std::string& text) {
  text.clear();
  if (number == 0) {
    text = kZero;
    return;
  }
  text.reserve(kLongestText);
  // Highest group first, so that each phrase is simply appended.
  AppendUpperGroup(number / 1000000000, "milliard"sv, text);
  AppendUpperGroup(number / 1000000 % 1000, "million"sv, text);
  AppendUpperGroup(number / 1000 % 1000, "thousand"sv, text);
  AppendTriad(number % 1000, text);
  // A teen at the very start has nothing to join: 15 is "fifteen", 10000
  // "ten thousand"; further down it keeps its joiner.
  if (text.starts_with("and "sv)) text.erase(0, 4);
}

void IntegerInWordsMode3(uint32_t, std::string& text) { text.clear(); }
void IntegerInWordsMode4(uint32_t, std::string& text) { text.clear(); }

}  // namespace uQirRout

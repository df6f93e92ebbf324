// Numbers in words: an unsigned 32-bit integer as Russian words in a
// grammatical gender, or as English words.  The words are ANSI text: the
// Russian ones are Windows-1251 bytes, the English ones plain ASCII.  Every
// routine replaces whatever its out-argument held; none keeps any state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace uQirRout {

// Which form the noun after a group of three digits takes in Russian:
// "тысяч" (many), "тысяча" (one), "тысячи" (few).
enum class NumeralForm : uint8_t { kMany = 1, kOne = 2, kFew = 3 };

// The Russian words of `number`.  `gender` is the gender of the counted
// noun, of which only the low 8 bits count: 2 feminine, 3 neuter, anything
// else masculine.  It shapes the lowest group only; 0 gives "ноль".
void IntegerInWordsRu(uint32_t number, int32_t gender, std::string& words);

// The Russian words of one group, 0 to 999 (empty for 0), and the form of
// the noun after it.  `feminine` forces "одна"/"две" whatever the gender,
// as the thousands need.
void TriadInWordsRu(int32_t group, bool feminine, NumeralForm& form, uint8_t gender, std::string& words);

// The English words of `number`, groups named thousand, million and
// milliard, "and" after a hundreds word: 0 gives "zero " (with its blank),
// 115 "one hundred and fifteen", 1015 "one thousand and fifteen".
void IntegerInWordsEn(uint32_t number, std::string& text);

// The English words of one group, 0 to 999 (empty for 0); a teen keeps its
// joiner here ("and fifteen"), which the whole number drops when the teen
// comes first.
void TriadInWordsEn(int32_t group, std::string& text);

// The two word modes that spell nothing: the empty text for every number.
void IntegerInWordsMode3(uint32_t number, std::string& text);
void IntegerInWordsMode4(uint32_t number, std::string& text);

// What the two languages share.  The digits of a group of three:
struct GroupDigits {
  uint32_t hundreds, tens, units;
};
constexpr GroupDigits DigitsOf(uint32_t group) { return {group / 100 % 10, group / 10 % 10, group % 10}; }

// Appends `word` to `out`, after a blank unless `out` is empty: the words of
// a number stand one blank apart, none at either end.
inline void AppendWord(std::string& out, std::string_view word) {
  if (!out.empty()) out += ' ';
  out += word;
}

}  // namespace uQirRout

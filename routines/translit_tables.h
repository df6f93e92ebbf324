// The transliteration of Windows-1251 text into Latin letters and the
// transcription class of each byte: constant tables over the 256 byte
// values, built at compile time, and the two per-character routines.
//
// The tables are defined on Windows-1251 bytes.  Under another ANSI code page
// the same bytes give the same results, whatever characters they stand for
// there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uQirRout {

// The Latin letters, entries 1 to 75 (entry 0 is unused, so that the letter
// at code c in 0xC0..0xFF is entry c - 0xBF).  1..32 the capitals А..Я,
// 33..64 the small а..я, 65..75 the signs of kTranslitSigns.
inline constexpr std::array<std::string_view, 76> TranslitTable = {
    "",
    // А     Б    В    Г    Д    Е    Ж     З    И    Й    К    Л    М    Н    О    П
    "A", "B", "V", "G", "D", "E", "Zh", "Z", "I", "J", "K", "L", "M", "N", "O", "P",
    // Р     С    Т    У    Ф    Х     Ц    Ч     Ш     Щ       Ъ    Ы    Ь    Э     Ю     Я
    "R", "S", "T", "U", "F", "Kh", "C", "Ch", "Sh", "Shch", "`", "Y", "`", "Eh", "Ju", "Ja",
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "j", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "c", "ch", "sh", "shch", "`", "y", "`", "eh", "ju", "ja",
    // 65..75
    "No.", "P.", "\"", "deg.", "Jo", "jo", "(c)", "(r)", "+-", " ", "(tm)",
};

// The fourteen bytes outside 0xC0..0xFF that select an entry.
struct TranslitSign {
  unsigned char code;
  uint8_t entry;
};
inline constexpr TranslitSign kTranslitSigns[] = {
    {0xB9, 65},  // №
    {0xA7, 66},  // §
    {0x93, 67},  // “
    {0x94, 67},  // ”
    {0xAB, 67},  // «
    {0xBB, 67},  // »
    {0xB0, 68},  // °
    {0xA8, 69},  // Ё
    {0xB8, 70},  // ё
    {0xA9, 71},  // ©
    {0xAE, 72},  // ®
    {0xB1, 73},  // ±
    {0xA0, 74},  // no-break space
    {0x99, 75},  // ™
};

// The class of each byte: the byte itself but for the 35 below, where a
// Cyrillic letter folds to the Latin letter of the same shape and a
// typographic sign to its plain ASCII form.  Shapes fold, case does not.
inline constexpr std::array<char, 256> TranscriptTable = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c);
  constexpr struct {
    unsigned char code;
    char cls;
  } kFolds[] = {
      // quotes, dashes, spaces; 0x98 is a hole in Windows-1251 and reads as a blank
      {0x82, ','}, {0x8B, '<'}, {0x91, '\''}, {0x92, '\''}, {0x93, '"'}, {0x94, '"'},
      {0x96, '-'}, {0x97, '-'}, {0x98, ' '}, {0x9B, '>'}, {0xA0, ' '}, {0xAD, '-'},
      // І і ј ѕ
      {0xB2, 'I'}, {0xB3, 'i'}, {0xBC, 'j'}, {0xBE, 's'},
      // А В Е К М Н О Р С Т Х
      {0xC0, 'A'}, {0xC2, 'B'}, {0xC5, 'E'}, {0xCA, 'K'}, {0xCC, 'M'}, {0xCD, 'H'},
      {0xCE, 'O'}, {0xD0, 'P'}, {0xD1, 'C'}, {0xD2, 'T'}, {0xD5, 'X'},
      // а в е к о р с х (м, н and т have no small Latin twin)
      {0xE0, 'a'}, {0xE2, 'b'}, {0xE5, 'e'}, {0xEA, 'k'}, {0xEE, 'o'}, {0xF0, 'p'},
      {0xF1, 'c'}, {0xF5, 'x'},
  };
  for (const auto& f : kFolds) table[f.code] = f.cls;
  return table;
}();

// The transliteration of every byte, ready to copy: the table entry the
// byte selects, or the byte itself.  Derived from the tables above at compile
// time; the hot loop reads only this.
struct TranslitPiece {
  char text[4];
  uint8_t size;
  constexpr std::string_view View() const { return {text, size}; }
};

inline constexpr std::array<TranslitPiece, 256> kTranslitByByte = [] {
  std::array<TranslitPiece, 256> table{};
  auto set = [&table](int c, std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) table[c].text[i] = s[i];
    table[c].size = static_cast<uint8_t>(s.size());
  };
  for (int c = 0; c < 256; ++c) {
    if (c >= 0xC0) {
      set(c, TranslitTable[c - 0xBF]);
    } else {
      table[c].text[0] = static_cast<char>(c);
      table[c].size = 1;
    }
  }
  for (const auto& s : kTranslitSigns) set(s.code, TranslitTable[s.entry]);
  return table;
}();

// The fast forms: a view into the constant table (never empty, at most four
// characters) and the class byte.
constexpr std::string_view TranslitView(unsigned char c) { return kTranslitByByte[c].View(); }
constexpr char TranscriptClass(unsigned char c) { return TranscriptTable[c]; }

// The routines with an out-argument that they replace whole.
void TranslitChar(char c, std::string& out);
void TranscriptChar(char c, std::string& out);

}  // namespace uQirRout

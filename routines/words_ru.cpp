// A number in Russian words, as Windows-1251 bytes.
//
// The words are written below in UTF-8 for the reader and converted to
// Windows-1251 at compile time, so the object file holds only the 1251
// bytes and a stray character outside the table does not compile.
#include <cstddef>
#include <string>
#include <string_view>

#include "routines/words.h"

namespace uQirRout {
namespace {

// A UTF-8 string literal as a template argument.
template <size_t N>
struct Utf8Literal {
  char8_t bytes[N];
  consteval Utf8Literal(const char8_t (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// The Windows-1251 form of a literal made of ASCII and the letters А to я
// (U+0410..U+044F, which 1251 holds in order at 0xC0..0xFF).
template <size_t N>
struct Cp1251Text {
  char bytes[N]{};
  size_t size = 0;

  consteval explicit Cp1251Text(const Utf8Literal<N>& s) {
    const size_t end = N - 1;  // the literal's NUL is not text
    for (size_t i = 0; i < end;) {
      const unsigned lead = s.bytes[i];
      if (lead < 0x80) {
        bytes[size++] = static_cast<char>(lead);
        i += 1;
        continue;
      }
      if ((lead & 0xE0) != 0xC0 || i + 1 >= end || (s.bytes[i + 1] & 0xC0) != 0x80)
        throw "not a two-byte UTF-8 character";
      const unsigned code = ((lead & 0x1F) << 6) | (s.bytes[i + 1] & 0x3F);
      if (code < 0x410 || code > 0x44F) throw "not a letter from U+0410 to U+044F";
      bytes[size++] = static_cast<char>(0xC0 + (code - 0x410));
      i += 2;
    }
  }
};

template <Utf8Literal S>
inline constexpr Cp1251Text<sizeof(S.bytes)> kCp1251Of{S};

// kAnsi<u8"сто">: the Windows-1251 bytes of the word, in static storage.
template <Utf8Literal S>
inline constexpr std::string_view kAnsi{kCp1251Of<S>.bytes, kCp1251Of<S>.size};

static_assert(kAnsi<u8"ноль"> == "\xED\xEE\xEB\xFC");
static_assert(kAnsi<u8"Ая я"> == "\xC0\xFF\x20\xFF");

constexpr std::string_view kZero = kAnsi<u8"ноль">;
constexpr std::string_view kTen = kAnsi<u8"десять">;
constexpr std::string_view kTeenSuffix = kAnsi<u8"надцать">;

// By the hundreds digit.
constexpr std::string_view kHundreds[10] = {
    {},
    kAnsi<u8"сто">,
    kAnsi<u8"двести">,
    kAnsi<u8"триста">,
    kAnsi<u8"четыреста">,
    kAnsi<u8"пятьсот">,
    kAnsi<u8"шестьсот">,
    kAnsi<u8"семьсот">,
    kAnsi<u8"восемьсот">,
    kAnsi<u8"девятьсот">,
};

// By the tens digit from 2; 1 is spelled with the units as a teen.
constexpr std::string_view kTens[10] = {
    {},
    {},
    kAnsi<u8"двадцать">,
    kAnsi<u8"тридцать">,
    kAnsi<u8"сорок">,
    kAnsi<u8"пятьдесят">,
    kAnsi<u8"шестьдесят">,
    kAnsi<u8"семьдесят">,
    kAnsi<u8"восемьдесят">,
    kAnsi<u8"девяносто">,
};

// By the unit digit, masculine; 1 and 2 have their other genders below.
constexpr std::string_view kUnits[10] = {
    {},
    kAnsi<u8"один">,
    kAnsi<u8"два">,
    kAnsi<u8"три">,
    kAnsi<u8"четыре">,
    kAnsi<u8"пять">,
    kAnsi<u8"шесть">,
    kAnsi<u8"семь">,
    kAnsi<u8"восемь">,
    kAnsi<u8"девять">,
};
constexpr std::string_view kOneFeminine = kAnsi<u8"одна">;
constexpr std::string_view kOneNeuter = kAnsi<u8"одно">;
constexpr std::string_view kTwoFeminine = kAnsi<u8"две">;

// What comes before "надцать" for 11 to 19: the masculine unit word (the
// feminine for 2) with its soft ending dropped from 4 up.
constexpr std::string_view kTeenStems[10] = {
    {},
    kAnsi<u8"один">,
    kAnsi<u8"две">,
    kAnsi<u8"три">,
    kAnsi<u8"четыр">,
    kAnsi<u8"пят">,
    kAnsi<u8"шест">,
    kAnsi<u8"сем">,
    kAnsi<u8"восем">,
    kAnsi<u8"девят">,
};

constexpr uint8_t kFeminineCode = 2;
constexpr uint8_t kNeuterCode = 3;
// The upper groups count masculine nouns of their own (тысяча's feminine
// comes from the flag), whatever the caller's gender: a code that is neither
// 2 nor 3.
constexpr uint8_t kUpperGroupCode = 64;

// A group word and its ending by NumeralForm (indexed 1 to 3).
struct GroupName {
  std::string_view word;
  std::string_view ending[4];
};
constexpr GroupName kThousands{kAnsi<u8"тысяч">, {{}, {}, kAnsi<u8"а">, kAnsi<u8"и">}};
constexpr GroupName kMillions{kAnsi<u8"миллион">, {{}, kAnsi<u8"ов">, {}, kAnsi<u8"а">}};
constexpr GroupName kMilliards{kAnsi<u8"миллиард">, {{}, kAnsi<u8"ов">, {}, kAnsi<u8"а">}};

// The longest result, that of 1 488 484 484, is 117 bytes: with room for
// it the words never grow twice.
constexpr size_t kLongestWords = 117;

// Appends the words of one group to `out` and returns the form of the noun
// after it.  Nothing is appended for the group 0.
NumeralForm AppendTriad(uint32_t group, bool feminine, uint8_t gender, std::string& out) {
  const auto [h, t, u] = DigitsOf(group);

  if (h != 0) AppendWord(out, kHundreds[h]);
  if (t == 1) {
    // Ten and the teens take the form "many" and no gender.
    if (u == 0) {
      AppendWord(out, kTen);
    } else {
      AppendWord(out, kTeenStems[u]);
      out += kTeenSuffix;
    }
    return NumeralForm::kMany;
  }
  if (t != 0) AppendWord(out, kTens[t]);

  const bool feminineForm = feminine || gender == kFeminineCode;
  switch (u) {
    case 0:
      return NumeralForm::kMany;
    case 1:
      AppendWord(out, feminineForm ? kOneFeminine : gender == kNeuterCode ? kOneNeuter : kUnits[1]);
      return NumeralForm::kOne;
    case 2:
      AppendWord(out, feminineForm ? kTwoFeminine : kUnits[2]);
      return NumeralForm::kFew;
    case 3:
    case 4:
      AppendWord(out, kUnits[u]);
      return NumeralForm::kFew;
    default:
      AppendWord(out, kUnits[u]);
      return NumeralForm::kMany;
  }
}

// Appends an upper group with its group word; an empty group leaves no
// trace.
void AppendUpperGroup(uint32_t group, bool feminine, const GroupName& name, std::string& out) {
  if (group == 0) return;
  const NumeralForm form = AppendTriad(group, feminine, kUpperGroupCode, out);
  AppendWord(out, name.word);
  out += name.ending[static_cast<uint8_t>(form)];
}

}  // namespace

void TriadInWordsRu(int32_t group, bool feminine, NumeralForm& form, uint8_t gender, std::string& words) {
  words.clear();
  // Only 0 to 999 are ever passed; the digits of anything else are taken
  // modulo 1000 so that no table is read out of bounds.
  form = AppendTriad(static_cast<uint32_t>(group) % 1000, feminine, gender, words);
}

void IntegerInWordsRu(uint32_t number, int32_t gender, std::string& words) {
  words.clear();
  if (number == 0) {
    words = kZero;
    return;
  }
  words.reserve(kLongestWords);
  // Highest group first, so that each phrase is simply appended.  The
  // milliards are 1 to 4, the feminine flag serves the thousands alone, and
  // only the lowest group takes the caller's gender.
  AppendUpperGroup(number / 1000000000, false, kMilliards, words);
  AppendUpperGroup(number / 1000000 % 1000, false, kMillions, words);
  AppendUpperGroup(number / 1000 % 1000, true, kThousands, words);
  AppendTriad(number % 1000, false, static_cast<uint8_t>(gender), words);
}

}  // namespace uQirRout

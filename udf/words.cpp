// A number in words: English, or Russian in a gender, as one UTF-8 Result
// string.  The number is read as its unsigned 32 bits (-1 is spelled as
// 4294967295), and the words pass through the ANSI code page on their way
// to UTF-8, so the Russian ones come out as Cyrillic under 1251.
#include <string>

#include "routines/uQirRout.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
char* UDF_Integer_In_Words(const int32_t* number) noexcept {
  return AnsiTextResult([number] {
    std::string words;
    uQirRout::IntegerInWordsEn(static_cast<uint32_t>(IntArg(number)), words);
    return words;
  });
}

// Mode 1 Russian (the gender read here alone), 2 English, 3 and 4 nothing.
char* UDF_Integer_In_Words_New(const int32_t* number, const int32_t* gender, const int32_t* mode) noexcept {
  return AnsiTextResult([=] {
    const uint32_t n = static_cast<uint32_t>(IntArg(number));
    const int32_t m = IntArg(mode);
    std::string words;
    if (m == 1) uQirRout::IntegerInWordsRu(n, IntArg(gender), words);
    if (m == 2) uQirRout::IntegerInWordsEn(n, words);
    if (m == 3) uQirRout::IntegerInWordsMode3(n, words);
    if (m == 4) uQirRout::IntegerInWordsMode4(n, words);
    // Any other mode spells nothing either: the empty text, as 3 and 4 give,
    // rather than NULL, which a caller would have to tell from a failure.
    return words;
  });
}

}  // namespace qir_udf_u8

// Transliteration into Latin letters, comparison by transcription class, and
// the test whether UTF-8 text survives a round trip through a code page.
//
// The first two work on the ANSI text of their arguments.  They do not build
// it as a string: the ANSI text has one byte per UTF-16 unit of the decoded
// argument, so each byte is made from its unit on the way.  The results are
// exactly those of converting to ANSI first.
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

// One byte of ANSI text as UTF-8, as AnsiToUtf8 writes it: through its wide
// unit (which need not equal the byte even below 0x80 on every page), then
// the unit alone in one, two or three bytes.
inline void AppendAnsiByteAsUtf8(std::string& out, unsigned char b) {
  const char16_t u = platform::AnsiByteToWide(b);
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    const char two[2] = {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
    out.append(two, 2);
  } else {
    const char three[3] = {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (u & 0x3F))};
    out.append(three, 3);
  }
}

inline char ClassOfUnit(char16_t u) { return uQirRout::TranscriptClass(platform::WideToAnsiByte(u)); }

}  // namespace

char* udf_translit(const char* text) noexcept {
  return StringResult([text] {
    const std::u16string wide = Utf8Decode(ArgText(text));
    std::string result;
    // Most pieces are one byte, and a Cyrillic letter's piece is shorter in
    // UTF-8 than the letter was; the rest grows as it must.
    result.reserve(ArgText(text).size() + 16);
    for (const char16_t u : wide) {
      for (const char piece : uQirRout::TranslitView(platform::WideToAnsiByte(u)))
        AppendAnsiByteAsUtf8(result, static_cast<unsigned char>(piece));
    }
    return result;
  });
}

// Lengths and positions count ANSI bytes, that is wide units: a Cyrillic
// letter (two UTF-8 bytes) stands at the same position as a Latin one.
int32_t UDF_cmp_transcript(const char* first, const char* second) noexcept {
  return ValueResult<int32_t>(0, [first, second]() -> int32_t {
    const std::u16string a = Utf8Decode(ArgText(first));
    const std::u16string b = Utf8Decode(ArgText(second));
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && ClassOfUnit(a[i]) != ClassOfUnit(b[i])) return 0;
    }
    return 1;
  });
}

// Only the low 16 bits of the code page count: 66787 acts as 1251, -1 as
// 65535.  Every failure (exhausted memory, a source the converter cannot
// take) gives 0; so does a missing code-page argument, which the server never
// sends but which must not be read through.
int32_t UDF_UTF8String_Is_Valid(const char* text, const int32_t* codePage) noexcept {
  if (codePage == nullptr) return 0;
  return ValueResult<int32_t>(0, [text, codePage]() -> int32_t {
    const std::string_view s = ArgText(text);
    const auto cp = static_cast<uint16_t>(static_cast<uint32_t>(*codePage) & 0xFFFFu);
    const std::u16string wide = Utf8Decode(s);
    std::string inPage;
    uQirRout::WideToCodePage(wide, cp, inPage);
    std::u16string back;
    uQirRout::CodePageToWide(inPage, cp, back);
    return Utf8Encode(back) == s ? 1 : 0;
  });
}

}  // namespace qir_udf_u8

// Transliteration into Latin letters, comparison by transcription class, and
// the test whether UTF-8 text survives a round trip through a code page.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "routines/uQirRout.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {

// Byte by byte on the ANSI text: each piece comes from the constant table
// and is copied as its four stored bytes (one store, no allocation), the
// write position advancing by the piece's length.  Four bytes per input
// byte is the most a piece takes, so the buffer never needs to grow.
//
// A piece is never empty and the conversion to UTF-8 gives at least one
// byte for each of its characters, so the hand-over reads no more than the
// first ib_util::kHandOverWindow characters of the result: the work stops
// once that many are written, and a long text never has four times its
// length built.
char* udf_translit(const char* text) noexcept {
  return AnsiTextResult([text] {
    constexpr size_t kWindow = ib_util::kHandOverWindow;
    const std::string ansi = Utf8ToAnsi(ArgText(text));
    // Room for the whole text's pieces, or for the window and the three
    // bytes a last four-byte store may pass it by.  Pieces start below
    // `limit`: so every store stays in the room, and once `out` reaches it
    // in a long text the window is full.
    const size_t room = std::min(ansi.size() * 4, kWindow + 3);
    std::string joined(room, '\0');
    char* out = joined.data();
    const char* const limit = out + (room - std::min(room, size_t{3}));
    const char* in = ansi.data();
    const char* const inEnd = in + ansi.size();
    while (in != inEnd && out < limit) {
      // As many bytes as are sure to start their pieces below `limit`, so
      // that the loop inside needs no test of its own; for a short text that
      // is all of it.
      const char* const stop = in + std::min<size_t>(inEnd - in, static_cast<size_t>(limit - out + 3) / 4);
      for (; in != stop; ++in) {
        const uQirRout::TranslitPiece& piece = uQirRout::kTranslitByByte[static_cast<unsigned char>(*in)];
        std::memcpy(out, piece.text, sizeof piece.text);
        out += piece.size;
      }
    }
    joined.resize(std::min(static_cast<size_t>(out - joined.data()), kWindow));
    return joined;
  });
}

// Lengths and positions count ANSI bytes: a Cyrillic letter (two UTF-8
// bytes) stands at the same position as a Latin one.
int32_t UDF_cmp_transcript(const char* first, const char* second) noexcept {
  return ValueResult<int32_t>(0, [first, second]() -> int32_t {
    const std::string a = Utf8ToAnsi(ArgText(first));
    const std::string b = Utf8ToAnsi(ArgText(second));
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && uQirRout::TranscriptClass(static_cast<unsigned char>(a[i])) !=
                              uQirRout::TranscriptClass(static_cast<unsigned char>(b[i])))
        return 0;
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

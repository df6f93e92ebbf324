// Trimming, quoting and the two replaces.  Each treats the character set in
// its own way, kept as it always was because callers rely on the bytes:
//   lrTrim          takes the argument's bytes as ANSI text, result to UTF-8;
//   udf_QuotedStrU  takes the bytes as they come, result to UTF-8 in mode U;
//   UDF_StrReplace  UTF-8 to ANSI text, replaces bytes, ANSI text to UTF-8;
//   UDF_StrReplace_Utf8  UTF-8 to UTF-16, replaces code units, back to UTF-8.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/replace_all.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

// The control characters below the blank, and the blank.  The argument ends
// at its first NUL, so 0x00 never reaches here.
constexpr bool IsTrimmed(char c) noexcept {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x01 && b <= 0x20;
}

constexpr char kQuote = '\'';

// Only the one-byte modes "U" and "u": the letters a-z are capitalised and
// the whole compared with "U", so "U " or "Unicode" do not count.
bool IsModeU(std::string_view mode) noexcept { return mode.size() == 1 && (mode[0] == 'U' || mode[0] == 'u'); }

// The text in apostrophes, each apostrophe in it doubled: its first
// ib_util::kHandOverWindow bytes at most, the most the hand-over reads (in
// mode U too, where each byte becomes at least one byte of UTF-8), so a long
// text never has twice its length built.  The length is known beforehand, so
// the runs between apostrophes are copied whole into a string of that size.
std::string Quoted(std::string_view t) {
  const size_t whole = t.size() + static_cast<size_t>(std::count(t.begin(), t.end(), kQuote)) + 2;
  std::string quoted(std::min(whole, ib_util::kHandOverWindow), '\0');
  char* o = quoted.data();
  char* const end = o + quoted.size();
  const auto put = [&o, end](const char* bytes, size_t count) {
    count = std::min(count, static_cast<size_t>(end - o));
    if (count != 0) std::memcpy(o, bytes, count);  // the empty text may have no bytes at all
    o += count;
  };
  put(&kQuote, 1);
  for (size_t from = 0; o != end;) {
    const size_t quote = t.find(kQuote, from);
    if (quote == std::string_view::npos) {
      put(t.data() + from, t.size() - from);
      put(&kQuote, 1);
      break;
    }
    put(t.data() + from, quote + 1 - from);  // the run and its apostrophe,
    put(&kQuote, 1);                         // doubled
    from = quote + 1;
  }
  return quoted;
}

}  // namespace

char* lrTrim(const char* text) noexcept {
  return AnsiTextResult([text] {
    const std::string_view t = ArgText(text);
    size_t begin = 0;
    while (begin < t.size() && IsTrimmed(t[begin])) ++begin;
    size_t end = t.size();
    while (end > begin && IsTrimmed(t[end - 1])) --end;
    // Bytes from 0x21 up stay, the no-break space 0xA0 and every byte of a
    // UTF-8 sequence included; they are read as ANSI characters.
    return t.substr(begin, end - begin);
  });
}

char* udf_QuotedStrU(const char* text, const char* mode) noexcept {
  const auto quote = [text] { return Quoted(ArgText(text)); };
  if (IsModeU(ArgText(mode))) return AnsiTextResult(quote);
  return StringResult(quote);
}

// Text that is not valid UTF-8 decodes to the empty text, whichever of the
// three arguments it is: an empty text gives an empty result, an empty
// pattern leaves the text as it is, an empty replacement deletes.
//
// A short pattern and a long replacement would make a result thousands of
// times the text's length, of which the server is handed 64 KiB at most:
// the replace stops at ib_util::kHandOverWindow characters (ANSI ones or
// UTF-16 code units), each of which becomes at least one byte of UTF-8, so
// the bytes handed over are those of the whole result.
char* UDF_StrReplace(const char* text, const char* pattern, const char* replacement) noexcept {
  return AnsiTextResult([=] {
    return platform::ReplaceAll(Utf8ToAnsi(ArgText(text)), Utf8ToAnsi(ArgText(pattern)),
                                Utf8ToAnsi(ArgText(replacement)), ib_util::kHandOverWindow);
  });
}

char* UDF_StrReplace_Utf8(const char* text, const char* pattern, const char* replacement) noexcept {
  return WideTextResult([=] {
    return platform::ReplaceAll(Utf8Decode(ArgText(text)), Utf8Decode(ArgText(pattern)),
                                Utf8Decode(ArgText(replacement)), ib_util::kHandOverWindow);
  });
}

}  // namespace qir_udf_u8

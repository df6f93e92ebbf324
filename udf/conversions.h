// The boundary conversions between the server's UTF-8 and the 8-bit ANSI
// text and wide (UTF-16) text on which the entry points work.
//
// They run on every call of a string entry point, so each is a single pass
// over its input (two for the encoders: count, then write) into one
// allocation, with ASCII runs taken 16 bytes at a time.  Their results are
// exactly those of the plain definitions they stand for: platform/utf8.h
// for the decoding and encoding, the process's ANSI code page
// (platform/codepage.h) for the rest, and the compositions below.
#pragma once

#include <string>
#include <string_view>

namespace qir_udf_u8 {

// UTF-8 decoding and encoding by the library's own rules (platform/utf8.h):
// a failure anywhere empties the decoded text; every unit is encoded alone.
std::u16string Utf8Decode(std::string_view utf8);
std::string Utf8Encode(std::u16string_view wide);

// Through the process's ANSI code page, one unit per byte and one byte per
// unit; a character the page lacks becomes its best fit, else the page's
// default character.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// The compositions: UTF-8 decoding then wide to ANSI (so text that fails to
// decode gives the empty ANSI text), and ANSI to wide then UTF-8 encoding.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// The same conversions written straight into a Result string by
// ib_util::MakeResultString, exactly as ib_util::AllocResultString would
// make it of their result, for an entry point whose last step they are: no
// string in between and no second copy.  Of a text too long to hand over
// whole only the part the cut reads is converted.  Null when memory runs
// out; they never throw.
char* AnsiToUtf8Result(std::string_view ansi) noexcept;
char* Utf8EncodeResult(std::u16string_view wide) noexcept;

// Frees the per-page tables the conversions build on first use; part of
// the unit's finalisation, so that nothing of ours stays in the server's
// heap after unload.  A conversion after it builds them again.
void ReleaseConversionTables() noexcept;

// A string argument up to its first NUL; a null pointer reads as the empty
// text.  The view borrows the server's bytes for the length of the call.
inline std::string_view ArgText(const char* arg) noexcept {
  return arg ? std::string_view(arg) : std::string_view();
}

}  // namespace qir_udf_u8

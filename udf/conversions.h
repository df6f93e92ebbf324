// The boundary conversions between the server's UTF-8 and the 8-bit ANSI
// text and wide (UTF-16) text on which the entry points work.
//
// They run on every call of a string entry point, so each is a single pass
// over its input (two for the encoders: count, then write) into one
// allocation, with ASCII runs taken 16 bytes at a time, and the ASCII start
// of a text measured 64 bytes at a time, so that an all-ASCII text is one
// copy.  Their results are exactly those of the plain definitions they
// stand for: the library's UTF-8 rules (each UTF-16 unit alone,
// platform/utf8_form.h; the decoder's quirks below), the process's ANSI code
// page (platform/codepage.h) one character at a time, and the compositions
// below.  tests/support/conversion_models.h writes those definitions out,
// and the differential test holds these to them.
#pragma once

#include <string>
#include <string_view>

namespace qir_udf_u8 {

// UTF-8 decoding by the library's own rules, those of its run-time library
// rather than the converter's code page 65001, kept quirks and all because
// results depend on them: a byte below 0x80 is a character; any other starts
// a two-byte form, or a three-byte one when its bit 0x20 is set, and every
// byte after it must be 10xxxxxx.  A unit is the low 16 bits of the value,
// so overlong forms decode.  A broken form, a text that ends inside one, or
// a four-byte form empties the whole result.
std::u16string Utf8Decode(std::string_view utf8);
// Every unit encoded alone (platform/utf8_form.h).
std::string Utf8Encode(std::u16string_view wide);

// The compositions with the ANSI page, one unit per byte and one byte per
// unit (a character the page lacks becomes its best fit, else the page's
// default character): UTF-8 decoding then wide to ANSI (so text that fails
// to decode gives the empty ANSI text), and ANSI to wide then UTF-8
// encoding.  The entry points take the second one in its Result form below;
// the string form is for the tests and benchmarks.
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

// A string argument up to its first NUL; a null pointer reads as the empty
// text.  The view borrows the server's bytes for the length of the call.
inline std::string_view ArgText(const char* arg) noexcept {
  return arg ? std::string_view(arg) : std::string_view();
}

}  // namespace qir_udf_u8

// The boundary conversions between the server's UTF-8 and the 8-bit ANSI
// text and wide (UTF-16) text on which the entry points work.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace qir_udf_u8 {

using platform::Utf8Decode;  // UTF-8 decoding: UTF-8 to wide text
using platform::Utf8Encode;  // UTF-8 encoding: wide text to UTF-8

// Through the process's ANSI code page, one unit per byte and one byte per
// unit; a character the page lacks becomes its best fit, else the page's
// default character.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// The compositions: UTF-8 decoding then wide to ANSI (so text that fails to
// decode gives the empty ANSI text), and ANSI to wide then UTF-8 encoding.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// A string argument up to its first NUL; a null pointer reads as the empty
// text.  The view borrows the server's bytes for the length of the call.
inline std::string_view ArgText(const char* arg) noexcept {
  return arg ? std::string_view(arg) : std::string_view();
}

}  // namespace qir_udf_u8

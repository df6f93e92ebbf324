// The plain definitions that the boundary conversions (udf/conversions.h)
// stand for, written for the tests, the fuzz targets and the benchmarks to
// hold the fast paths to: character by character, nothing shared with the
// module's code but the public converter of platform/codepage.h.
#pragma once

#include <string>
#include <string_view>

namespace kx_model {

// The library's own UTF-8 rules, as its run-time library had them: a
// decoder that looks only at the 0x80 and 0x20 bits of a lead byte and reads
// at most three bytes, and an encoder that writes every UTF-16 code unit on
// its own.  They are not the platform's UTF-8 (code page 65001), and they are
// kept exactly, quirks included, because results depend on them.
//
// Bytes below 0x80 are characters; any other byte starts a two-byte form, or
// a three-byte one when its bit 0x20 is set.  Every following byte must be
// 10xxxxxx; if one is not, or the text ends inside a form, the whole result
// is empty.  A unit is the low 16 bits of the value, so overlong forms decode
// and a four-byte form (any character beyond U+FFFF) empties the text.
std::u16string Utf8Decode(std::string_view bytes);

// Each code unit alone as one, two or three bytes; a surrogate pair thus
// becomes two three-byte forms.
std::string Utf8Encode(std::u16string_view units);

// Through the process's ANSI code page (platform::kCpAcp), one byte or unit
// at a time: one unit per byte, one byte per unit.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// The compositions: decoding then wide to ANSI, ANSI to wide then encoding.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace kx_model

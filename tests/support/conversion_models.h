// The plain definitions that the boundary conversions (udf/conversions.h)
// stand for, written for the tests, the fuzz targets and the benchmarks to
// hold the fast paths to: character by character, nothing shared with the
// module's code but the public converter of platform/codepage.h.
#pragma once

#include <string>
#include <string_view>

namespace kx_model {

// The library's own UTF-8 rules, as udf/conversions.h states them, quirks
// included: each byte and each unit in a plain loop, the decoder failing the
// whole text at the first broken form.
std::u16string Utf8Decode(std::string_view bytes);
std::string Utf8Encode(std::u16string_view units);

// Through the process's ANSI code page (platform::kCpAcp), one byte or unit
// at a time: one unit per byte, one byte per unit.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// The compositions: decoding then wide to ANSI, ANSI to wide then encoding.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace kx_model

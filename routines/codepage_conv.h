// Conversion between wide text and 8-bit text in a code page that the
// caller names (unlike the boundary conversions, which always use the
// process's ANSI code page).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace uQirRout {

// Both replace `out` whole.  Each asks the platform's converter for the size
// first and then converts into a result of exactly that size, so a NUL
// inside the source is converted and counted like any other character.  An
// empty source, or a code page the converter does not have, gives an empty
// result; the two cannot be told apart.  A character the page lacks becomes
// its best fit, else the page's default character.
//
// A source longer than the converter can take (more than INT_MAX units or
// bytes) throws std::length_error rather than being cut short.
void WideToCodePage(std::u16string_view text, uint16_t codePage, std::string& out);
void CodePageToWide(std::string_view bytes, uint16_t codePage, std::u16string& out);

}  // namespace uQirRout

// The library's own UTF-8 rules, as its run-time library had them: a decoder
// that looks only at the 0x80 and 0x20 bits of a lead byte and reads at most
// three bytes, and an encoder that writes every UTF-16 code unit on its own.
// They are not the platform's UTF-8 (code page 65001), and they are kept
// exactly, quirks included, because results depend on them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes below 0x80 are characters; any other byte starts a two-byte form, or
// a three-byte one when its bit 0x20 is set.  Every following byte must be
// 10xxxxxx; if one is not, or the text ends inside a form, the whole result
// is empty.  A unit is the low 16 bits of the value, so overlong forms decode
// and a four-byte form (any character beyond U+FFFF) empties the text.
std::u16string Utf8Decode(std::string_view bytes);

// Each code unit alone as one, two or three bytes; a surrogate pair thus
// becomes two three-byte forms.
std::string Utf8Encode(std::u16string_view units);

}  // namespace platform

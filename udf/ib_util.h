// The server's allocator for strings it frees, and the one routine that
// makes the library's Result strings from it.
#pragma once

#include <string_view>

// libib_util.so, an ordinary load-time import: without it the module does
// not load.  Declared here with the platform's ABI (a C long on 64-bit
// Linux) rather than taken from the server's headers.
extern "C" void* ib_util_malloc(long size);

#include <cstddef>

namespace ib_util {

// Firebird 3 takes the length of a CSTRING result in 16 bits: a text of
// 65536 bytes or more would reach the user cut to its length modulo 65536,
// and no error.  No CSTRING declaration holds more than 32767 bytes, so the
// server refuses every longer text with "string right truncation", provided
// its length survives those 16 bits.  So a longer text is handed over cut to
// at most this many bytes, and the caller gets that clear error rather than
// a wrong value.
inline constexpr std::size_t kLongestResultText = 65535;

// The length a text of `length` bytes is handed over with: its own, or for
// a longer one kLongestResultText less the bytes of a UTF-8 form the cut
// would split, so that the server reports the length and not a malformed
// string.  byteAt(i) gives the text's byte i.
template <class ByteAt>
std::size_t HandOverLength(std::size_t length, ByteAt byteAt) noexcept {
  if (length <= kLongestResultText) return length;
  std::size_t cut = kLongestResultText;
  for (int i = 0; i < 3 && (static_cast<unsigned char>(byteAt(cut)) & 0xC0) == 0x80; ++i) --cut;
  return cut;
}

// A block of text.size() + 1 bytes from ib_util_malloc holding the text's
// bytes unchanged (NUL bytes included) and a NUL.  The server frees it.
// Null when the allocator has no memory; nothing is written then.  A text
// longer than kLongestResultText is cut as HandOverLength says.
char* AllocResultString(std::string_view text) noexcept;

}  // namespace ib_util

// The server's allocator for strings it frees, and the one routine that
// makes the library's Result strings from it.
#pragma once

#include <string_view>

// libib_util.so, an ordinary load-time import: without it the module does
// not load.  Declared here with the platform's ABI (a C long on 64-bit
// Linux) rather than taken from the server's headers.
extern "C" void* ib_util_malloc(long size);

namespace ib_util {

// A block of text.size() + 1 bytes from ib_util_malloc holding the text's
// bytes unchanged (NUL bytes included) and a NUL.  The server frees it.
// Null when the allocator has no memory; nothing is written then.
char* AllocResultString(std::string_view text) noexcept;

}  // namespace ib_util

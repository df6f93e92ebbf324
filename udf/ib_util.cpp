/*
 * Copies a finished text into a block from the server's allocator, its length settled first.
 */
#include "udf/ib_util.h"

#include <cstring>

namespace ib_util {

char* AllocResultString(std::string_view text) noexcept {
  const std::size_t n = HandOverLength(text.size(), [text](std::size_t i) { return text[i]; });
  auto* block = static_cast<char*>(ib_util_malloc(static_cast<long>(n + 1)));
  if (!block) return nullptr;
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n != 0) std::memcpy(block, text.data(), n);
  block[n] = '\0';
  return block;
}

}  // namespace ib_util

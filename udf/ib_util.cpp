#include "udf/ib_util.h"

#include <cstring>
#include <limits>

namespace ib_util {

char* AllocResultString(std::string_view text) noexcept {
  // The server's allocator takes a signed 32-bit count in its own
  // interface; a text that needs more cannot be handed over.
  if (text.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  auto* block = static_cast<char*>(ib_util_malloc(static_cast<long>(text.size() + 1)));
  if (!block) return nullptr;
  if (!text.empty()) std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  return block;
}

}  // namespace ib_util

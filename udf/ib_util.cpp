#include "udf/ib_util.h"

#include <cstring>
#include <memory>
#include <new>

// libib_util.so, an ordinary load-time import: without it the module does
// not load.  Declared here with the platform's ABI (a C long on 64-bit
// Linux) rather than taken from the server's headers, and here alone, so
// that no block reaches the server but through MakeResultString.
extern "C" void* ib_util_malloc(long size);

namespace ib_util {
namespace {

// The length a text of `length` bytes is handed over with, `window` holding
// its first min(length, kHandOverWindow) bytes.
std::size_t HandOverLength(std::size_t length, const char* window) noexcept {
  if (length <= kLongestResultText) return length;
  std::size_t cut = kLongestResultText;
  for (int i = 0; i < 3 && (static_cast<unsigned char>(window[cut]) & 0xC0) == 0x80; ++i) --cut;
  return cut;
}

}  // namespace

std::string_view HandedOver(std::string_view text) noexcept {
  return text.substr(0, HandOverLength(text.size(), text.data()));
}

namespace detail {

char* ServerBlock(std::size_t length) noexcept {
  auto* block = static_cast<char*>(ib_util_malloc(static_cast<long>(length + 1)));
  if (block != nullptr) block[length] = '\0';
  return block;
}

// The window is written into memory of the library's own first: only then
// is the length known that the server's block must have.  A text this long
// is refused by the server anyway, so the extra copy costs nothing that
// matters.
char* CutResultString(std::size_t length, void (*fill)(void* writer, std::span<char> out) noexcept,
                      void* writer) noexcept {
  const std::unique_ptr<char[]> window(new (std::nothrow) char[kHandOverWindow]);
  if (!window) return nullptr;
  fill(writer, std::span<char>(window.get(), kHandOverWindow));
  const std::size_t n = HandOverLength(length, window.get());
  char* block = ServerBlock(n);
  if (block != nullptr) std::memcpy(block, window.get(), n);
  return block;
}

}  // namespace detail

// The text is at hand whole, so it is cut first and copied once, without the
// window of the general case.
char* AllocResultString(std::string_view text) noexcept {
  const std::string_view cut = HandedOver(text);
  return MakeResultString(cut.size(), [cut](std::span<char> out) noexcept {
    if (!out.empty()) std::memcpy(out.data(), cut.data(), out.size());
  });
}

}  // namespace ib_util

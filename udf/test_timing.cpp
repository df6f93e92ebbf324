// Repeating a string (two ways, the same bytes) and pausing the calling
// thread.  Neither repeat converts anything: the bytes come back as they
// arrived, so UTF-8 stays UTF-8.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/sleep.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

// The size of the repeated text with its NUL, or nothing when it passes
// 2147483647 bytes, the most that the server's allocator takes (its count is
// a signed 32-bit number).  Computed without overflow, before any memory is
// asked for, so such a call costs nothing and gives NULL in SQL.
std::optional<size_t> RepeatSize(size_t length, int32_t count) noexcept {
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  if (count <= 0 || length == 0) return 1;
  const auto times = static_cast<size_t>(count);
  if (length > (kMax - 1) / times) return std::nullopt;
  return length * times + 1;
}

}  // namespace

// Reads the server's bytes in place and fills its own block from the
// server's allocator.  Each copy goes straight behind the text written so
// far; after the first, the copies are taken from the block itself, doubling
// what is there, so a long repetition costs a few large moves rather than
// count small ones.
char* UDF_Test1(const char* text, const int32_t* count) noexcept {
  const std::string_view t = ArgText(text);
  const std::optional<size_t> size = RepeatSize(t.size(), IntArg(count));
  if (!size) return nullptr;
  // Only what the server can take is written (see HandOverLength); the
  // byte after the cut is the repetition's, at that position.
  const size_t total = ib_util::HandOverLength(*size - 1, [t](size_t i) { return t[i % t.size()]; });
  auto* block = static_cast<char*>(ib_util_malloc(static_cast<long>(total + 1)));
  if (!block) return nullptr;
  size_t written = 0;
  if (total > 0) {
    std::memcpy(block, t.data(), t.size());
    written = t.size();
    while (written < total) {
      const size_t chunk = std::min(written, total - written);  // a whole number of copies
      std::memcpy(block + written, block, chunk);
      written += chunk;
    }
  }
  block[written] = '\0';
  return block;
}

// Builds the repetition as a string of its own, then hands it over.  Past
// the most the server can take, only the copies that reach the cut are built:
// the rest would never be handed over.
char* UDF_Test2(const char* text, const int32_t* count) noexcept {
  const std::string_view t = ArgText(text);
  const int32_t times = IntArg(count);
  const std::optional<size_t> size = RepeatSize(t.size(), times);
  if (!size) return nullptr;
  return StringResult([t, times, length = *size - 1] {
    std::string out;
    if (length > 0) {  // an empty text is not appended two billion times
      const size_t wanted = std::min(length, ib_util::kLongestResultText + 1);
      out.reserve(wanted + t.size());
      for (int32_t i = 0; i < times && out.size() < wanted; ++i) out.append(t);
    }
    return out;
  });
}

// A negative count returns at once: to the Windows Sleep, -1 meant "for
// ever", which would hold the server thread without end.  Long pauses are
// not cut short; the caller asked for them.
int32_t UDF_Sleep(const int32_t* milliseconds) noexcept {
  const int32_t ms = IntArg(milliseconds);
  if (ms > 0) platform::Sleep(static_cast<uint32_t>(ms));
  return 0;
}

}  // namespace qir_udf_u8

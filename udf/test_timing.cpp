// Repeating a string (two ways, the same bytes) and pausing the calling
// thread.  Neither repeat converts anything: the bytes come back as they
// arrived, so UTF-8 stays UTF-8.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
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

// Reads the server's bytes in place and fills the Result string itself.
// The first copy goes at the start (all of the text, or as much as there is
// room for); after it, the copies are taken from the block itself, doubling
// what is there, so a long repetition costs a few large moves rather than
// count small ones.  Only the room MakeResultString gives is filled: the
// part of the repetition the server is handed.
char* UDF_Test1(const char* text, const int32_t* count) noexcept {
  const std::string_view t = ArgText(text);
  const std::optional<size_t> size = RepeatSize(t.size(), IntArg(count));
  if (!size) return nullptr;
  return ib_util::MakeResultString(*size - 1, [t](std::span<char> out) noexcept {
    size_t written = std::min(t.size(), out.size());
    if (written != 0) std::memcpy(out.data(), t.data(), written);
    while (written < out.size()) {
      const size_t chunk = std::min(written, out.size() - written);  // whole copies, but for the last
      std::memcpy(out.data() + written, out.data(), chunk);
      written += chunk;
    }
  });
}

// Builds the repetition as a string of its own, then hands it over.  Only
// the copies that reach ib_util::kHandOverWindow are built: the rest would
// never be handed over.
char* UDF_Test2(const char* text, const int32_t* count) noexcept {
  const std::string_view t = ArgText(text);
  const int32_t times = IntArg(count);
  const std::optional<size_t> size = RepeatSize(t.size(), times);
  if (!size) return nullptr;
  return StringResult([t, times, length = *size - 1] {
    std::string out;
    if (length > 0) {  // an empty text is not appended two billion times
      const size_t wanted = std::min(length, ib_util::kHandOverWindow);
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

// The two repeats on any text and count, results of up to 2 GiB included,
// and the pause with the counts that must not wait.
//
// Input: the count (4 bytes, little-endian), then the text up to a NUL.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "udf/qir_udf_u8.h"

using namespace qir_udf_u8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const int32_t count = in.Int();
  const std::string text = in.Text();
  const char* arg = text.empty() && (count & 1) ? nullptr : text.c_str();  // null reads as empty

  const uint64_t total = count > 0 ? text.size() * static_cast<uint64_t>(count) : 0;
  if (total + 1 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    // More than the server's allocator can give: no result, at once, and
    // nothing written anywhere.
    KX_CHECK(UDF_Test1(arg, &count) == nullptr);
    KX_CHECK(UDF_Test2(arg, &count) == nullptr);
  } else {
    // The repetition's byte i is the text's byte i mod its length; of a
    // repetition up to 2 GiB the server is handed 64 KiB at most, cut as
    // every result is, so only the window that the cut reads is modelled.
    std::string window(std::min<uint64_t>(total, ib_util::kHandOverWindow), '\0');
    for (size_t i = 0; i < window.size(); ++i) window[i] = text[i % text.size()];
    const std::string want = kx_fuzz::HandedOver(window);
    KX_CHECK(kx_fuzz::TakeText(UDF_Test1(arg, &count)) == want);
    KX_CHECK(kx_fuzz::TakeText(UDF_Test2(arg, &count)) == want);
  }

  // No pause for a count of 0 or less (a negative one must not mean "for
  // ever").
  const int32_t pause = count <= 0 ? count : -count;
  const auto start = std::chrono::steady_clock::now();
  KX_CHECK(UDF_Sleep(&pause) == 0);
  KX_CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(1));

  kx_fuzz::CheckNoBlockLeft();
  return 0;
}

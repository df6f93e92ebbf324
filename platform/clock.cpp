#include "platform/clock.h"

#include <time.h>

namespace platform {

uint32_t MillisecondsSinceMidnightUtc() noexcept {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  // UTC days are 86400 seconds long in POSIX time; the floored remainder
  // keeps a clock before 1970 in range too.
  constexpr int64_t kDay = 86400;
  int64_t secondOfDay = static_cast<int64_t>(now.tv_sec) % kDay;
  if (secondOfDay < 0) secondOfDay += kDay;
  return static_cast<uint32_t>(secondOfDay * 1000 + now.tv_nsec / 1000000);
}

}  // namespace platform

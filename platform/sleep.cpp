#include "platform/sleep.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

// The remaining time by nanosleep, which hands back what is left when a
// signal cuts it short.
void SleepRelative(timespec left) noexcept {
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

void Sleep(uint32_t ms) noexcept {
  if (ms == 0) return;
  const timespec length{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};

  // An absolute deadline on the monotonic clock: an interrupted pause simply
  // waits again for the same deadline, and a change of the wall clock does
  // not lengthen or shorten it.
  timespec deadline{};
  if (clock_gettime(CLOCK_MONOTONIC, &deadline) == 0) {
    deadline.tv_sec += length.tv_sec;
    deadline.tv_nsec += length.tv_nsec;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_nsec -= 1000000000L;
      ++deadline.tv_sec;
    }
    int rc;
    while ((rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr)) == EINTR) {
    }
    if (rc == 0) return;
  }
  // The monotonic clock is not available: the whole pause by nanosleep.
  SleepRelative(length);
}

}  // namespace platform

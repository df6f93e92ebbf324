// The system clock in UTC, as the random generator's seeding reads it.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since midnight UTC of the current day: 0 to 86399999.
uint32_t MillisecondsSinceMidnightUtc() noexcept;

}  // namespace platform

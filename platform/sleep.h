// The calling thread's pause, in place of the Windows Sleep.
#pragma once

#include <cstdint>

namespace platform {

// Suspends the calling thread for at least `ms` milliseconds (0: returns at
// once).  A signal that interrupts the pause does not end it: the pause goes
// on until its time is up.  Other threads are not affected.
void Sleep(uint32_t ms) noexcept;

}  // namespace platform

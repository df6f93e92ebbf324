// The module-wide state of UDF_Random, for tests: set it to a known seed, or
// back to the unseeded state of a freshly loaded library.
#pragma once

#include <cstdint>

namespace qir_udf_u8 {

// Seeded with `seed`: the next draw advances from it, no clock is read.
void SetRandomSeedForTest(uint32_t seed) noexcept;

// Unseeded: the next draw seeds from the clock, as the first one after load.
void ResetRandomForTest() noexcept;

}  // namespace qir_udf_u8

// The most memory a call holds at once, for the benchmarks that must show
// that work stays bounded: the bench binary's operator new counts the bytes
// it hands out while a measurement is on.  Off, it costs one relaxed load.
#pragma once

#include <cstddef>
#include <utility>

namespace kx_bench {

void StartCountingNew();
// The peak, above what was held at the start, of the bytes operator new had
// handed out and not yet taken back since StartCountingNew.
size_t StopCountingNew();

// The peak of one run of `call`.
template <class Call>
size_t PeakNewBytes(Call&& call) {
  StartCountingNew();
  std::forward<Call>(call)();
  return StopCountingNew();
}

}  // namespace kx_bench

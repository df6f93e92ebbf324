/*
 * Drives a table of units through start and stop, with g_usable as the gate: StartModule sets it
 * only after the last initialisation, and StopModule clears it before any teardown.
 */
#include "platform/module.h"

#include <atomic>
#include <cstddef>

namespace platform {
namespace {

DllProcHook g_dllProc = nullptr;
std::atomic<bool> g_usable{false};

void FinalizeDownFrom(std::span<const Unit> units, std::size_t count) noexcept {
  while (count > 0) {
    const Unit& u = units[--count];
    if (u.finalize) {
      try {
        u.finalize();
      } catch (...) {
        // A finalisation has nothing to report to; go on with the others.
      }
    }
  }
}

}  // namespace

void SetDllProc(DllProcHook hook) { g_dllProc = hook; }
DllProcHook GetDllProc() { return g_dllProc; }

bool StartModule(std::span<const Unit> units) noexcept {
  g_usable.store(false, std::memory_order_release);
  for (std::size_t i = 0; i < units.size(); ++i) {
    try {
      if (units[i].initialize) units[i].initialize();
    } catch (...) {
      // The failing unit counts too: if units[2] throws, units 2, 1 and 0 are finalised, so a
      // finalisation must cope with a half-done initialisation.
      FinalizeDownFrom(units, i + 1);
      g_dllProc = nullptr;
      return false;
    }
  }
  g_usable.store(true, std::memory_order_release);
  return true;
}

void StopModule(std::span<const Unit> units) noexcept {
  // The atomic exchange lets a single caller see true, so a repeated stop finalises nothing twice.
  if (!g_usable.exchange(false, std::memory_order_acq_rel)) return;
  if (DllProcHook hook = g_dllProc) {
    try {
      hook(kDllProcessDetach);
    } catch (...) {
    }
  }
  FinalizeDownFrom(units, units.size());
  g_dllProc = nullptr;
}

bool ModuleUsable() noexcept { return g_usable.load(std::memory_order_acquire); }

}  // namespace platform

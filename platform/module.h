// The module's life cycle, in place of the Windows loader's notifications and
// the run-time library's unit start-up: a table of unit initialisations run
// in order when the module is loaded, finalisations run in reverse when it is
// unloaded, and a per-module notification hook (DllProc) that a unit may set.
// Linux tells a library nothing of the threads that start and end; the hook
// did nothing for those notifications anyway, so only the process detach is
// ever delivered.
#pragma once

#include <span>

namespace platform {

// Reasons handed to the notification hook, with their Windows values.
inline constexpr int kDllProcessDetach = 0;
inline constexpr int kDllProcessAttach = 1;
inline constexpr int kDllThreadAttach = 2;
inline constexpr int kDllThreadDetach = 3;

// One unit of the module.  `initialize` reports a failure by throwing;
// either function may be null when the unit has nothing to do.
struct Unit {
  const char* name;
  void (*initialize)();
  void (*finalize)();
};

using DllProcHook = void (*)(int reason);

// The hook the module's unload runs first; null until a unit installs one.
void SetDllProc(DllProcHook hook);
DllProcHook GetDllProc();

// Runs the initialisations in table order.  When one throws, the units
// initialised so far, the failing one included, are finalised in reverse
// order and the start-up fails: false, and the module stays unusable.
bool StartModule(std::span<const Unit> units) noexcept;

// Process detach: the notification hook with kDllProcessDetach, then every
// finalisation in reverse order.  Does nothing unless StartModule succeeded.
void StopModule(std::span<const Unit> units) noexcept;

// True between a successful StartModule and StopModule: only then may the
// server bind an entry point.
bool ModuleUsable() noexcept;

}  // namespace platform

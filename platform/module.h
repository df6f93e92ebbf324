// The module's life cycle, in place of the Windows loader's notifications and
// the run-time library's unit start-up: a table of unit initialisations run
// in order when the module is loaded, finalisations run in reverse when it is
// unloaded, and a per-module notification hook (DllProc) that a unit may set.
// Linux tells a library nothing of the threads that start and end; the hook
// did nothing for those notifications anyway, so only the process detach is
// ever delivered.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The one reason ever handed to the notification hook, with its Windows
// value.
inline constexpr int kDllProcessDetach = 0;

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

// Where a failed start-up's reason goes: one line of text without a line
// end (no control byte, valid UTF-8), at most kReasonSize - 1 bytes.
using StartUpReport = void (*)(const char* reason) noexcept;
inline constexpr std::size_t kReasonSize = 1024;

// Runs the initialisations in table order.  When one throws, the units
// initialised so far, the failing one included, are finalised in reverse
// order and the start-up fails: false, and the module stays unusable.
// `report`, when given, then receives the reason: the failure's own text
// (what() of a std::exception), "out of memory ..." for std::bad_alloc.
// Building the reason allocates nothing.
bool StartModule(std::span<const Unit> units, StartUpReport report = nullptr) noexcept;

// Process detach: the notification hook with kDllProcessDetach, then every
// finalisation in reverse order.  Does nothing unless StartModule succeeded.
void StopModule(std::span<const Unit> units) noexcept;

// True between a successful StartModule and StopModule: only then may the
// server bind an entry point.
bool ModuleUsable() noexcept;

// A text the administrator wrote (a variable's value, a key, a number in a
// file name), for a start-up failure's message: in double quotes, at most
// kQuotedBytes bytes of it, each byte outside printable ASCII as \xNN and
// `"` and `\` escaped, so that a blank, a byte-order mark or a control
// byte shows.  A longer text is followed by "... (N bytes)".
inline constexpr std::size_t kQuotedBytes = 32;
std::string QuotedForReason(std::string_view text);

}  // namespace platform

// KX_UDF_u8.so: the module entry and its export list.
//
// Loading runs the units' initialisations in the fixed order of the table
// below; unloading hands the process-detach notification to the handler a
// unit installed, then runs the finalisations in reverse.
//
// A start-up that fails must leave the module as unusable as a library that
// did not load, yet an ELF constructor cannot fail dlopen.  So every entry
// point is exported as a GNU indirect function: the server's look-up by name
// runs its resolver, which answers the implementation after a good start-up
// (the bound address then costs nothing per call) and null after a failed
// one, and the server reports the entry point as not found.  The server
// says no more than that, so the reason goes to the system log.
#include <syslog.h>

#include <span>

#include "QIR_UDF1_exports.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "platform/module.h"
#include "udf/qir_udf_u8.h"

namespace {

// The unit table, in the order of initialisation.  "System" comes first:
// every later unit, and every entry point, may read the ANSI page's tables.
constexpr platform::Unit kUnits[] = {
    {"System", platform::InitCodePages, platform::FreeCodePages},  // the ANSI code page and its tables
    {"SysUtils", platform::InitLocaleSeparators, nullptr},         // the separators
    {"ib_util", nullptr, nullptr},                                 // nothing to prepare
    {"uQirRout", nullptr, nullptr},                                // constant tables only
    {"qir_udf_u8", qir_udf_u8::LoadTranslationTables, qir_udf_u8::FinalizeUnit},
    {"QIR_UDF1", nullptr, nullptr},
};

// The one place where the library writes to the system log: the reason
// for a failed start-up, as one line, e.g.
//   KX_UDF_u8: start-up failed: udf_trans_p$5_l$5.ktb line 2: empty line
// (`journalctl -t KX_UDF_u8`).  A good start-up writes nothing.
//
// openlog() sets the ident for the whole process, and the host's own lines
// carry the host's ident.  Firebird (firebird, fbguard, libfbclient and the
// engine, as `nm -D` shows them in 3.0.11) calls syslog() but never
// openlog(), so its lines go out under the default ident, the program's
// name; closelog() right after our one line puts that default back.  glibc
// keeps openlog()'s options past closelog(), so none are given: LOG_PID
// would add a process id to every later line of the server's.  The journal
// records each line's process id anyway.  For the moment between openlog()
// and closelog() a line another thread of the host logs carries our ident,
// and a host that chose an ident of its own with openlog() falls back to the
// default one afterwards; both are rare enough (a failed start-up) to be
// worth a line under a name of its own.
void LogStartUpFailure(const char* reason) noexcept {
  ::openlog("KX_UDF_u8", 0, LOG_USER);
  ::syslog(LOG_USER | LOG_ERR, "start-up failed: %s", reason);
  ::closelog();
}

__attribute__((constructor)) void ModuleAttach() { platform::StartModule(kUnits, LogStartUpFailure); }

__attribute__((destructor)) void ModuleDetach() { platform::StopModule(kUnits); }

}  // namespace

// Resolvers must not run before the start-up: nothing in the module refers
// to the exported names, so only a look-up by name (dlsym) ever runs them.
#define KX_EXPORT(name)                                                                    \
  extern "C" decltype(&qir_udf_u8::name) kx_resolve_##name() {                              \
    return platform::ModuleUsable() ? &qir_udf_u8::name : nullptr;                          \
  }                                                                                        \
  extern "C" __attribute__((visibility("default"), ifunc("kx_resolve_" #name)))            \
  decltype(qir_udf_u8::name) name;

KX_UDF_ENTRY_POINTS(KX_EXPORT)

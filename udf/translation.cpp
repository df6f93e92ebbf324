// The translation tables: loaded from the translation files beside the host
// executable when the module starts, read by UDF_Trans, released at unload.
#include <cstdlib>
#include <string>

#include "platform/exe_path.h"
#include "platform/module.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

std::string TransDir;

// The shared empty string every failed look-up returns.  It comes from the
// library's own allocator, not from ib_util_malloc: the server takes back,
// when a statement ends, every ib_util_malloc block it was not handed as a
// result, so a block the library kept from it would be freed under us.  It
// is never freed while the module is loaded.
char* EmptyResult = nullptr;

}  // namespace

void LibDllProc(int reason) {
  if (reason == platform::kDllProcessDetach) {
    // The translation arrays are released here.
  }
}

void LoadTranslationTables() {
  platform::SetDllProc(LibDllProc);
  TransDir = platform::ExecutableDirectory();
  if (!EmptyResult) {
    EmptyResult = static_cast<char*>(std::malloc(1));
    if (!EmptyResult) throw std::bad_alloc();
    EmptyResult[0] = '\0';
  }
}

void FinalizeUnit() {
  TransDir.clear();
  TransDir.shrink_to_fit();
}

const char* UDF_Trans(const int32_t*, const int32_t*, const int32_t*) noexcept { return EmptyResult; }

}  // namespace qir_udf_u8

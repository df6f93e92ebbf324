// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
char* lrTrim(const char*) noexcept { return nullptr; }
char* udf_QuotedStrU(const char*, const char*) noexcept { return nullptr; }
char* UDF_StrReplace(const char*, const char*, const char*) noexcept { return nullptr; }
char* UDF_StrReplace_Utf8(const char*, const char*, const char*) noexcept { return nullptr; }
}  // namespace qir_udf_u8

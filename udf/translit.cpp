// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
char* udf_translit(const char*) noexcept { return nullptr; }
int32_t UDF_cmp_transcript(const char*, const char*) noexcept { return 0; }
int32_t UDF_UTF8String_Is_Valid(const char*, const int32_t*) noexcept { return 0; }
}  // namespace qir_udf_u8

// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
char* UDF_Integer_In_Words(const int32_t*) noexcept { return nullptr; }
char* UDF_Integer_In_Words_New(const int32_t*, const int32_t*, const int32_t*) noexcept { return nullptr; }
}  // namespace qir_udf_u8

// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
char* UDF_Test1(const char*, const int32_t*) noexcept { return nullptr; }
char* UDF_Test2(const char*, const int32_t*) noexcept { return nullptr; }
int32_t UDF_Sleep(const int32_t*) noexcept { return 0; }
}  // namespace qir_udf_u8

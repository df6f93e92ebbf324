// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
double UDF_Round(const double* x, const int32_t*) noexcept { return *x; }
double UDF_Round_Up(const double* x, const int32_t*) noexcept { return *x; }
double UDF_Round_Bank(const double* x, const int32_t*) noexcept { return *x; }
char* UDF_RoundStr(const double*, const int32_t*) noexcept { return nullptr; }
}  // namespace qir_udf_u8

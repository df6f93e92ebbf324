// Placeholder: replaced by the family's implementation.
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
int32_t UDF_Random(const int32_t*) noexcept { return 0; }
double UDF_SQR(const double* x) noexcept { return *x; }
double UDF_SQRT(const double* x) noexcept { return *x; }
double UDF_Sin(const double* x) noexcept { return *x; }
double UDF_Cos(const double* x) noexcept { return *x; }
double UDF_Trunc(const double* x) noexcept { return *x; }
double UDF_Mult(const double* a, const double*) noexcept { return *a; }
int32_t UDF_Mod(const int32_t*, const int32_t*) noexcept { return 0; }
int32_t UDF_Div(const int32_t*, const int32_t*) noexcept { return 0; }
double UDF_Abs(const double* x) noexcept { return *x; }
double UDF_Mult_Or_Last(const double* a, const double*) noexcept { return *a; }
double UDF_Power(const double* x, const double*) noexcept { return *x; }
double UDF_Not_Null(const double* x) noexcept { return *x; }
int32_t UDF_Ceil(const double*) noexcept { return 0; }
}  // namespace qir_udf_u8

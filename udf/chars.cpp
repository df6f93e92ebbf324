// A character by its code, four control characters and the locale's two
// separators, each as a one-character Result string.
#include <string>

#include "platform/locale.h"
#include "udf/boundary.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

// One ANSI character converted to UTF-8: the control characters stay one
// byte, a separator from 0x80 up becomes two or three.
char* AnsiCharResult(char c) noexcept { return AnsiToUtf8Result(std::string_view(&c, 1)); }

}  // namespace

// The low 8 bits of the code, returned as they are: 200 gives the single
// byte 0xC8, which on its own is no UTF-8 text.
char* UDF_GetChar(const int32_t* code) noexcept {
  const char byte = static_cast<char>(static_cast<uint32_t>(IntArg(code)) & 0xFF);
  return ib_util::AllocResultString(std::string_view(&byte, 1));
}

char* UDF_GetChar_1() noexcept { return AnsiCharResult('\x01'); }
char* UDF_GetChar_9() noexcept { return AnsiCharResult('\t'); }
char* UDF_GetChar_10() noexcept { return AnsiCharResult('\n'); }
char* UDF_GetChar_13() noexcept { return AnsiCharResult('\r'); }
char* UDF_DecimalSeparator() noexcept { return AnsiCharResult(platform::DecimalSeparator()); }
char* UDF_ThousandSeparator() noexcept { return AnsiCharResult(platform::ThousandSeparator()); }

}  // namespace qir_udf_u8

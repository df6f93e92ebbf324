#include "udf/conversions.h"

#include "platform/codepage.h"

namespace qir_udf_u8 {

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string wide(ansi.size(), u'\0');
  for (size_t i = 0; i < ansi.size(); ++i)
    wide[i] = platform::AnsiByteToWide(static_cast<unsigned char>(ansi[i]));
  return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
  std::string ansi(wide.size(), '\0');
  for (size_t i = 0; i < wide.size(); ++i) ansi[i] = static_cast<char>(platform::WideToAnsiByte(wide[i]));
  return ansi;
}

std::string Utf8ToAnsi(std::string_view utf8) { return WideToAnsi(Utf8Decode(utf8)); }

std::string AnsiToUtf8(std::string_view ansi) { return Utf8Encode(AnsiToWide(ansi)); }

}  // namespace qir_udf_u8

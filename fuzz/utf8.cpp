// The boundary conversions every text entry point goes through: the
// library's own UTF-8 decoding and encoding and the two compositions with
// the ANSI code page, on any bytes, against their plain definitions
// (tests/support/conversion_models.h).
//
// Input: one byte choosing the ANSI code page, then the bytes, read both as
// UTF-8 and as ANSI text, and in pairs as UTF-16 code units.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "tests/support/conversion_models.h"
#include "udf/conversions.h"

namespace {

using namespace qir_udf_u8;

constexpr uint32_t kPages[] = {1251, 1252, 1250, 1253, 1254, 1255, 1256, 1257, 1258, 874, 866, 437, 850};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  if (size == 0) return 0;
  const uint32_t page = kPages[data[0] % std::size(kPages)];
  if (!platform::SetAnsiCodePage(page)) return 0;  // a page the converter lacks: nothing to test
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::u16string decoded = Utf8Decode(bytes);
  KX_CHECK(decoded == kx_model::Utf8Decode(bytes));
  KX_CHECK(decoded.size() <= bytes.size());
  KX_CHECK(Utf8Encode(decoded) == kx_model::Utf8Encode(decoded));
  // Encoding loses nothing: every code unit, lone surrogates and 0 too,
  // decodes back.
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  KX_CHECK(Utf8Decode(Utf8Encode(units)) == units);

  // UTF-8 to ANSI: one byte for each decoded unit, through the page.
  KX_CHECK(Utf8ToAnsi(bytes) == kx_model::WideToAnsi(decoded));

  // ANSI to UTF-8: every byte is a character of the page, and the text
  // comes back where each of its bytes does.
  const std::string utf8 = AnsiToUtf8(bytes);
  const std::u16string wide = kx_model::AnsiToWide(bytes);
  KX_CHECK(utf8 == kx_model::Utf8Encode(wide));
  KX_CHECK(Utf8Decode(utf8) == wide);
  if (kx_model::WideToAnsi(wide) == bytes) KX_CHECK(Utf8ToAnsi(utf8) == bytes);

  platform::SetAnsiCodePage(1251);
  return 0;
}

// The boundary conversions every text entry point goes through: the
// library's own UTF-8 decoding and encoding and the two compositions with
// the ANSI code page, on any bytes.
//
// Input: one byte choosing the ANSI code page, then the bytes, read both as
// UTF-8 and as ANSI text, and in pairs as UTF-16 code units.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "udf/conversions.h"

namespace {

using namespace qir_udf_u8;

// The decoding rule as it is stated: a lead byte looks only at its bits 0x80
// and 0x20, every byte that must be 10xxxxxx is tested, and one that is not
// (or a missing one) empties the whole text.
std::u16string ModelDecode(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  auto next = [&](unsigned& c) {
    if (i >= s.size()) return false;
    c = static_cast<unsigned char>(s[i++]);
    return (c & 0xC0) == 0x80;
  };
  while (i < s.size()) {
    const unsigned b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      continue;
    }
    unsigned v = b & 0x3F, c = 0;
    if (b & 0x20) {
      if (!next(c)) return {};
      v = v * 64 + (c & 0x3F);
    }
    if (!next(c)) return {};
    out += static_cast<char16_t>((v * 64 + (c & 0x3F)) & 0xFFFF);
  }
  return out;
}

std::string ModelEncode(std::u16string_view w) {
  std::string out;
  for (char16_t u : w) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 + (u >> 6));
      out += static_cast<char>(0x80 + (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 + (u >> 12));
      out += static_cast<char>(0x80 + ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 + (u & 0x3F));
    }
  }
  return out;
}

constexpr uint32_t kPages[] = {1251, 1252, 1250, 1253, 1254, 1255, 1256, 1257, 1258, 874, 866, 437, 850};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  if (size == 0) return 0;
  const uint32_t page = kPages[data[0] % std::size(kPages)];
  if (!platform::SetAnsiCodePage(page)) return 0;  // a page the converter lacks: nothing to test
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::u16string decoded = Utf8Decode(bytes);
  KX_CHECK(decoded == ModelDecode(bytes));
  KX_CHECK(decoded.size() <= bytes.size());
  KX_CHECK(Utf8Encode(decoded) == ModelEncode(decoded));
  // Encoding loses nothing: every code unit, lone surrogates and 0 too,
  // decodes back.
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  KX_CHECK(Utf8Decode(Utf8Encode(units)) == units);

  // UTF-8 to ANSI: one byte for each decoded unit, through the page.
  const std::string ansi = Utf8ToAnsi(bytes);
  KX_CHECK(ansi.size() == decoded.size());
  for (size_t i = 0; i < ansi.size(); ++i)
    KX_CHECK(static_cast<unsigned char>(ansi[i]) == platform::WideToAnsiByte(decoded[i]));
  KX_CHECK(WideToAnsi(decoded) == ansi);

  // ANSI to UTF-8: every byte is a character of the page, and the text
  // comes back where each of its bytes does.
  const std::string utf8 = AnsiToUtf8(bytes);
  const std::u16string wide = AnsiToWide(bytes);
  KX_CHECK(wide.size() == bytes.size());
  KX_CHECK(Utf8Decode(utf8) == wide);
  bool bytesRoundTrip = true;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (platform::WideToAnsiByte(platform::AnsiByteToWide(b)) != b) bytesRoundTrip = false;
  }
  if (bytesRoundTrip) KX_CHECK(Utf8ToAnsi(utf8) == bytes);

  platform::SetAnsiCodePage(1251);
  return 0;
}

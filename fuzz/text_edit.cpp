// Trimming, quoting and both replaces on any bytes, under several ANSI code
// pages, each result checked against a plain model of its rule.
//
// Input: one byte choosing the ANSI code page and which empty arguments are
// passed as null pointers, then text, pattern, replacement and mode, each
// ended by a NUL.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "tests/support/text_models.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;
using kx_fuzz::HandedOver;
using kx_fuzz::TakeText;
using kx_model::IsTrimmed;

constexpr uint32_t kPages[] = {1251, 1252, 1250, 1253, 866, 874};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  const std::string text = in.Text(), pattern = in.Text(), replacement = in.Text(), mode = in.Text();
  KX_CHECK(platform::SetAnsiCodePage(kPages[control % std::size(kPages)]));
  // Bit 3 up: an empty argument goes in as a null pointer, which must read
  // as the empty text.
  auto arg = [control](const std::string& s, int bit) -> const char* {
    return s.empty() && (control >> (3 + bit)) & 1 ? nullptr : s.c_str();
  };
  const char* t = arg(text, 0);
  const char* p = arg(pattern, 1);
  const char* r = arg(replacement, 2);
  const char* m = arg(mode, 3);

  // lrTrim: the bytes between the trimmed ends, read as ANSI text.
  {
    const std::string got = TakeText(lrTrim(t));
    const std::string whole = AnsiToUtf8(kx_model::Trim(text));
    KX_CHECK(got == HandedOver(whole));
    KX_CHECK(got.empty() || (!IsTrimmed(got.front()) && (got.size() < whole.size() || !IsTrimmed(got.back()))));
    KX_CHECK(kx_fuzz::IsStrictUtf8(got));
  }

  // udf_QuotedStrU: the bytes as they came, converted only in mode U.
  {
    const std::string got = TakeText(udf_QuotedStrU(t, m));
    const bool modeU = mode == "U" || mode == "u";
    KX_CHECK(got == HandedOver(modeU ? AnsiToUtf8(kx_model::Quote(text)) : kx_model::Quote(text)));
  }

  // UDF_StrReplace on ANSI text.
  {
    const std::string ta = Utf8ToAnsi(text), pa = Utf8ToAnsi(pattern), ra = Utf8ToAnsi(replacement);
    // An overlong form of U+0000 (C0 80) decodes to a NUL, so both replaces
    // may hand out a text with a NUL inside; the server reads up to it.
    const std::string got = TakeText(UDF_StrReplace(t, p, r), true);
    KX_CHECK(got == HandedOver(AnsiToUtf8(kx_model::ReplaceAll(ta, pa, ra))));
    KX_CHECK(kx_fuzz::IsStrictUtf8(got));
    // A pattern replaced by itself changes nothing but the conversions.
    KX_CHECK(TakeText(UDF_StrReplace(t, p, p), true) == HandedOver(AnsiToUtf8(ta)));
  }

  // UDF_StrReplace_Utf8 on UTF-16 code units.
  {
    const std::u16string tw = Utf8Decode(text), pw = Utf8Decode(pattern), rw = Utf8Decode(replacement);
    const std::string got = TakeText(UDF_StrReplace_Utf8(t, p, r), true);
    KX_CHECK(got == HandedOver(Utf8Encode(kx_model::ReplaceAll(tw, pw, rw))));
    const std::string same = TakeText(UDF_StrReplace_Utf8(t, p, p), true);
    KX_CHECK(same == HandedOver(Utf8Encode(tw)));
    // Text in the encoder's own form comes back byte for byte.
    if (Utf8Encode(tw) == text) KX_CHECK(same == HandedOver(text));
  }

  kx_fuzz::CheckNoBlockLeft();
  platform::SetAnsiCodePage(1251);
  return 0;
}

// Transliteration, comparison by transcription class and the code-page
// round trip on any bytes.
//
// Input: the code page (4 bytes, little-endian), one byte choosing the ANSI
// code page, then the first and the second text, each ended by a NUL.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "udf/conversions.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

// The rules as written, one routine call per byte of the ANSI text.
std::string ModelTranslit(std::string_view utf8) {
  std::string joined, piece;
  for (char c : Utf8ToAnsi(utf8)) {
    uQirRout::TranslitChar(c, piece);
    joined += piece;
  }
  return AnsiToUtf8(joined);
}

int32_t ModelTranscript(std::string_view first, std::string_view second) {
  const std::string a = Utf8ToAnsi(first), b = Utf8ToAnsi(second);
  if (a.size() != b.size()) return 0;
  std::string ca, cb;
  for (size_t i = 0; i < a.size(); ++i) {
    uQirRout::TranscriptChar(a[i], ca);
    uQirRout::TranscriptChar(b[i], cb);
    if (ca != cb) return 0;
  }
  return 1;
}

// What survives a round trip through UTF-8 (65001): well-formed UTF-8
// without four-byte forms, except that a surrogate pair written as two
// three-byte forms (the encoder's own form of a character beyond U+FFFF)
// also comes back, since the page turns the pair into the character and
// back; a lone surrogate does not.
bool SurvivesUtf8(std::string_view s) {
  std::u16string units;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n;
    if (b < 0x80) n = 0;
    else if (b >= 0xC2 && b <= 0xDF) n = 1;
    else if (b >= 0xE0 && b <= 0xEF) n = 2;
    else return false;
    if (i + n >= s.size()) return false;
    uint32_t cp = n == 0 ? b : n == 1 ? (b & 0x1Fu) : (b & 0x0Fu);
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3Fu);
    }
    if (n == 2 && cp < 0x800) return false;
    units += static_cast<char16_t>(cp);
    i += n + 1;
  }
  for (size_t k = 0; k < units.size(); ++k) {
    if (units[k] >= 0xDC00 && units[k] <= 0xDFFF) return false;
    if (units[k] >= 0xD800 && units[k] <= 0xDBFF) {
      if (k + 1 >= units.size() || units[k + 1] < 0xDC00 || units[k + 1] > 0xDFFF) return false;
      ++k;
    }
  }
  return true;
}

int32_t IsValid(const std::string& s, int32_t cp) { return UDF_UTF8String_Is_Valid(s.c_str(), &cp); }

constexpr uint32_t kPages[] = {1251, 1252, 1250, 866};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const int32_t cp = in.Int();
  const uint32_t ansi = kPages[in.Byte() % std::size(kPages)];
  const std::string first = in.Text(), second = in.Text();
  KX_CHECK(platform::SetAnsiCodePage(ansi));

  for (const std::string* s : {&first, &second}) {
    const std::string got = kx_fuzz::TakeText(udf_translit(s->c_str()), /*nulInside=*/true);
    KX_CHECK(got == ModelTranslit(*s));
    // Pure ASCII comes back as it is; what comes back is left alone by a
    // second pass, since every piece is ASCII or a byte without an entry.
    if (kx_fuzz::IsAscii(*s)) KX_CHECK(got == *s);
    if (ansi == 1251 && got.find('\0') == std::string::npos) {
      KX_CHECK(kx_fuzz::TakeText(udf_translit(got.c_str()), true) == got);
    }
  }

  // Comparison: the model, reflexive and symmetric; null reads as empty.
  const int32_t alike = UDF_cmp_transcript(first.c_str(), second.c_str());
  KX_CHECK(alike == ModelTranscript(first, second));
  KX_CHECK(UDF_cmp_transcript(second.c_str(), first.c_str()) == alike);
  KX_CHECK(UDF_cmp_transcript(first.c_str(), first.c_str()) == 1);
  KX_CHECK(UDF_cmp_transcript(nullptr, "") == 1);
  if (first.empty()) KX_CHECK(UDF_cmp_transcript(nullptr, second.c_str()) == alike);

  // The code-page round trip.
  for (const std::string* s : {&first, &second}) {
    const int32_t v = IsValid(*s, cp);
    KX_CHECK(v == 0 || v == 1);
    // Only the low 16 bits of the code page count.
    KX_CHECK(IsValid(*s, static_cast<int32_t>(static_cast<uint32_t>(cp) ^ 0x5A5A0000u)) == v);
    // Valid means the argument is the encoder's own form of its characters.
    if (v == 1) KX_CHECK(Utf8Encode(Utf8Decode(*s)) == *s);
    KX_CHECK(IsValid(*s, 65001) == (SurvivesUtf8(*s) ? 1 : 0));
    if (kx_fuzz::IsStrictUtf8(*s, /*allowFourByte=*/false)) KX_CHECK(IsValid(*s, 65001) == 1);
    if (kx_fuzz::IsAscii(*s)) {
      for (int32_t page : {0, 1251, 1252, 866, 65001}) KX_CHECK(IsValid(*s, page) == 1);
    }
    if (s->empty()) KX_CHECK(v == 1);
  }
  int32_t zero = 0;
  KX_CHECK(UDF_UTF8String_Is_Valid(nullptr, &zero) == 1);

  kx_fuzz::CheckNoBlockLeft();
  platform::SetAnsiCodePage(1251);
  return 0;
}

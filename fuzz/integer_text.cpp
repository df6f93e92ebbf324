// The integer texts of the translation files (P and L in a file's name, the
// key of each line), their name and line parsers, against a model of the
// rules written from their statement.
//
// Input: any bytes, read as an integer text, as a file name and as a line;
// its first 4 bytes are also a number written out in every accepted form.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "udf/translation.h"

namespace {

using namespace qir_udf_u8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Hex(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blanks; then a sign and decimal digits in range, or no sign, a prefix
// ($, x, X, 0x, 0X) and at most eight significant hex digits; nothing after.
std::optional<int32_t> ModelInt(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::string_view digits;
  if (s.front() == '$' || s.front() == 'x' || s.front() == 'X' ||
      (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
    digits = s.substr(s.front() == '0' ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
      if (Hex(c) < 0) return std::nullopt;
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : digits) v = v * 16 + static_cast<uint32_t>(Hex(c));
    return static_cast<int32_t>(v);
  }
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (!IsDigit(c)) return std::nullopt;
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  if (s.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// The numbers sit between the first "_p$", the first "_l$" and the first
// ".ktb", in that order.
std::optional<std::pair<int32_t, int32_t>> ModelName(std::string_view name) {
  return kx_fuzz::ModelTranslationName(name, ModelInt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  KX_CHECK(StrToIntStrict(bytes) == ModelInt(bytes));

  const auto name = ParseTranslationFileName(bytes);
  const auto want = ModelName(bytes);
  KX_CHECK(name.has_value() == want.has_value());
  if (name) KX_CHECK(name->p == want->first && name->l == want->second);

  const auto line = ParseTranslationLine(bytes);
  const size_t sep = bytes.find('\x06');
  const auto key = sep == bytes.npos ? std::nullopt : ModelInt(bytes.substr(0, sep));
  KX_CHECK(line.has_value() == key.has_value());
  if (line) KX_CHECK(line->key == *key && line->text == bytes.substr(sep + 1));

  // A number written in each accepted form reads back as itself.
  kx_fuzz::Reader in(data, size);
  const int32_t v = in.Int();
  const auto u = static_cast<uint32_t>(v);
  char buf[64];
  for (const char* form : {"%d", "  %d"}) {
    std::snprintf(buf, sizeof buf, form, v);
    KX_CHECK(StrToIntStrict(buf) == v);
  }
  for (const char* form : {"$%X", "x%x", "X%08X", "0x%x", "0X0000%X", "   $%x"}) {
    std::snprintf(buf, sizeof buf, form, u);
    KX_CHECK(StrToIntStrict(buf) == v);
  }
  std::snprintf(buf, sizeof buf, "udf_trans_p$%d_l$$%X.ktb", v, u);
  const auto both = ParseTranslationFileName(buf);
  KX_CHECK(both && both->p == v && both->l == v);
  if (v >= 0) {
    std::snprintf(buf, sizeof buf, "+000%d", v);
    KX_CHECK(StrToIntStrict(buf) == v);
  }
  return 0;
}

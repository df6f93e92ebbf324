#include "platform/locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/codepage.h"

namespace platform {
namespace {

// Constant-initialised: set once by InitLocaleSeparators, then only read.
char g_decimal = '.';
char g_thousand = ',';

}  // namespace

char SeparatorFromAnsi(std::string_view ansiValue, char fallback) {
  if (ansiValue.size() == 1) return ansiValue[0];
  if (ansiValue.empty()) return '\0';
  return fallback;
}

std::string_view LocaleValueToAnsi(const char* value, const char* codeset, char (&buffer)[8]) {
  static constexpr std::string_view kTooLong = "??";
  size_t len = std::strlen(value);
  if (len == 0) return {};
  // Convert to UTF-16 with iconv, then into the ANSI code page: a separator
  // is one character, so eight units are plenty; more does not fit anyway.
  char16_t wide[8];
  iconv_t cd = iconv_open("UTF-16LE", codeset && *codeset ? codeset : "ANSI_X3.4-1968");
  if (cd == reinterpret_cast<iconv_t>(-1)) return kTooLong;
  char* in = const_cast<char*>(value);
  size_t inLeft = len;
  char* out = reinterpret_cast<char*>(wide);
  size_t outLeft = sizeof wide;
  size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return kTooLong;
  int units = static_cast<int>((sizeof wide - outLeft) / sizeof(char16_t));
  int n = WideCharToMultiByte(kCpAcp, wide, units, buffer, sizeof buffer);
  if (n <= 0) return kTooLong;
  return std::string_view(buffer, static_cast<size_t>(n));
}

void InitLocaleSeparators() {
  char decimal = '.';
  char thousand = '\0';  // the "C" locale has no thousands separator
  locale_t loc = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) {
    // LC_CTYPE may be unknown while LC_NUMERIC is fine; try the numeric part alone.
    loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  }
  if (loc != static_cast<locale_t>(0)) {
    // The values are in the character set of LC_NUMERIC's locale; glibc
    // gives its name as the numeric category's codeset.
    const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, loc);
    char buffer[8];
    decimal = SeparatorFromAnsi(LocaleValueToAnsi(nl_langinfo_l(RADIXCHAR, loc), codeset, buffer), '.');
    thousand = SeparatorFromAnsi(LocaleValueToAnsi(nl_langinfo_l(THOUSEP, loc), codeset, buffer), ',');
    freelocale(loc);
  }
  g_decimal = decimal;
  g_thousand = thousand;
}

char DecimalSeparator() { return g_decimal; }
char ThousandSeparator() { return g_thousand; }

void SetSeparators(char decimal, char thousand) {
  g_decimal = decimal;
  g_thousand = thousand;
}

}  // namespace platform

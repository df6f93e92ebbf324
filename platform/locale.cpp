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

// Unicode's space separators, the general category Zs: these 17 characters
// since Unicode 6.3 moved U+180E out of it, all in the BMP.  They are the
// blanks a locale may put between digit groups, such as glibc's narrow
// no-break space U+202F.  Zs rather than every white-space character: a line
// or paragraph separator, a tab or the zero-width space (a format character)
// is no blank a reader sees between digits, so such a separator takes the
// fallback like any other character the page lacks.
bool IsUnicodeSpace(char16_t u) {
  return u == 0x0020 || u == 0x00A0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F ||
         u == 0x205F || u == 0x3000;
}

// The page's own byte for `u`, or -1 when it has none: a byte that does not
// convert back to `u` is the best fit's substitute or the default
// character, another character's place.
int OwnAnsiByte(char16_t u) {
  char byte;
  char16_t back;
  if (WideCharToMultiByte(kCpAcp, &u, 1, &byte, 1) != 1) return -1;
  if (MultiByteToWideChar(kCpAcp, &byte, 1, &back, 1) != 1 || back != u) return -1;
  return static_cast<unsigned char>(byte);
}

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
  // One byte per unit on a single-byte page; `wide` holds no more units
  // than `buffer` has bytes.
  static_assert(sizeof wide / sizeof wide[0] <= sizeof buffer);
  for (int i = 0; i < units; ++i) {
    int byte = OwnAnsiByte(wide[i]);
    if (byte < 0) {
      // The page has no place of its own for it.  A blank stays a blank:
      // the page's no-break space, else the plain one.  Any other character
      // has no stand-in that means the same, so the value counts as one that
      // does not fit and the separator takes its fallback.
      if (!IsUnicodeSpace(wide[i])) return kTooLong;
      byte = OwnAnsiByte(0x00A0);
      if (byte < 0) byte = ' ';
    }
    buffer[i] = static_cast<char>(byte);
  }
  return std::string_view(buffer, static_cast<size_t>(units));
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

// The locale's decimal and thousands separators, read once at load from the
// numeric locale of the process environment (LC_ALL, LC_NUMERIC, LANG, as the
// C library resolves the empty locale name), in place of the thread locale
// and the ANSI locale query of Windows.
#pragma once

#include <string_view>

namespace platform {

// Reads both separators.  An unknown or unset locale counts as "C".  Needs
// the ANSI code page to be set first: the values are converted into it.
void InitLocaleSeparators();

char DecimalSeparator();
char ThousandSeparator();

// The rule of a two-byte answer buffer, room for one character and its
// terminator: one byte gives that byte, an empty value the byte 0, and a
// longer value, which does not fit, the fallback.
char SeparatorFromAnsi(std::string_view ansiValue, char fallback);

// A locale value in the locale's character set (`codeset`, as nl_langinfo
// names it) as ANSI text; a value that cannot be converted counts as one
// that does not fit (two bytes).  A character the ANSI page has no place of
// its own for (one its best fit would replace, or its default character) is
// never handed on as that replacement: a Unicode space becomes the page's
// no-break space U+00A0, or the blank where the page lacks that too, and
// any other such character makes the value one that does not fit.  (For
// the Russian locale, whose glibc thousands separator is the narrow
// no-break space U+202F, Windows itself reports U+00A0.)
std::string_view LocaleValueToAnsi(const char* value, const char* codeset, char (&buffer)[8]);

// For tests: set both separators directly.
void SetSeparators(char decimal, char thousand);

}  // namespace platform

// The one part of the module's start-up that the test programs need.  They
// call the conversions and the entry points without the unit table, and
// those read the ANSI page's tables, which the unit "System" builds when the
// module loads.  So the tables of the default page, 1251, are built here,
// before main.  A test that wants another page calls
// platform::SetAnsiCodePage, which builds that page's tables.
//
// Linked as an object of its own (not from an archive, which would drop a
// file nothing refers to) into every test program, benchmark and fuzz target
// that links tests/support.
#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"

namespace {

[[maybe_unused]] const bool kDefaultPageBuilt = [] {
  if (!platform::SetAnsiCodePage(1251)) {
    std::fputs("tests/support: the default ANSI page 1251 is missing from the converter\n", stderr);
    std::abort();
  }
  return true;
}();

}  // namespace

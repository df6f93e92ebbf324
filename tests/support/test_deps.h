// What a test needs from the machine beyond the build (a generated locale,
// python3), and what it does when that is missing: a plain build skips the
// test, while a build that requires every test to run (KX_REQUIRE_TEST_DEPS,
// on in the presets and CI) fails it, so that a machine without the
// dependency can never pass such a run without running the test.  The SQL
// tests' script reads the same choice from its environment.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>

#ifndef KX_REQUIRE_TEST_DEPS
#error "KX_REQUIRE_TEST_DEPS must be defined to 0 or 1 (tests/CMakeLists.txt)"
#endif

// Ends the test for want of a dependency; stream what is missing into it:
//   KX_MISSING_TEST_DEPENDENCY() << "python3 not found";
#if KX_REQUIRE_TEST_DEPS
#define KX_MISSING_TEST_DEPENDENCY() FAIL() << "missing test dependency (KX_REQUIRE_TEST_DEPS is on): "
#else
#define KX_MISSING_TEST_DEPENDENCY() GTEST_SKIP() << "missing test dependency: "
#endif

namespace kx_test {

// Whether the C library can make the locale `name` (tools/install_deps.sh
// generates the ones the tests use).
inline bool LocaleInstalled(const char* name) {
  locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;
  freelocale(loc);
  return true;
}

}  // namespace kx_test

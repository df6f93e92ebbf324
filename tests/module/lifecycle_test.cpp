// The module as the server sees it: what it exports, a good start-up, a
// failed one, and unload.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "QIR_UDF1_exports.h"
#include "tests/module/probe_driver.h"
#include "tests/support/test_deps.h"

namespace {

#define KX_NAME(n) #n,
const std::set<std::string> kExpected = {KX_UDF_ENTRY_POINTS(KX_NAME)};

std::set<std::string> DefinedDynamicSymbols() {
  std::set<std::string> names;
  FILE* p = popen("nm -D --defined-only " KX_MODULE_PATH, "r");
  if (!p) return names;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    names.insert(s.substr(s.rfind(' ') + 1));
  }
  pclose(p);
  return names;
}

TEST(ModuleExports, ExactlyTheEntryPoints) {
  ASSERT_EQ(kExpected.size(), 38u);
  EXPECT_EQ(DefinedDynamicSymbols(), kExpected);
}

TEST(ModuleExports, ImportsIbUtilMallocFromLibIbUtil) {
  FILE* p = popen("readelf -d " KX_MODULE_PATH " | grep NEEDED", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  EXPECT_NE(out.find("libib_util.so"), std::string::npos) << out;
}

// Nothing of the module runs before its unit table: the only entries of
// .init_array are its constructor and the compiler's frame_dummy.  A
// namespace-scope object with a constructor or destructor of its own would
// add one (a sanitizer's own constructors do too, so those builds skip).
TEST(ModuleExports, NoStaticInitialisers) {
  if (KX_SANITIZED) GTEST_SKIP() << "sanitizers add constructors of their own";
  FILE* p = popen("readelf -W -S " KX_MODULE_PATH, "r");
  ASSERT_NE(p, nullptr);
  unsigned long size = 0;
  bool found = false;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    const std::string s(line);
    const size_t at = s.find(" .init_array ");
    if (at == std::string::npos) continue;
    // Name, type, address, offset, size.
    char name[64], type[64];
    unsigned long address = 0, offset = 0;
    found = std::sscanf(s.c_str() + at, " %63s %63s %lx %lx %lx", name, type, &address, &offset, &size) == 5;
  }
  pclose(p);
  ASSERT_TRUE(found);
  EXPECT_EQ(size, 2 * sizeof(void*));
}

TEST(ModuleLifecycle, GoodStartUpBindsEveryEntryPointAndLogsNothing) {
  kx_test::ProbeRun run{kx_test::ScratchDir("good"), {}, {}, {{"KX_UDF_ANSI_CODEPAGE", ""}}};
  std::string out = kx_test::RunProbe(run,
                                      "bound\n"
                                      "call s UDF_GetChar i:65\n"
                                      "call s UDF_GetChar_13\n"
                                      "call k UDF_Trans i:1 i:1 i:1\n"
                                      "unload\n");
  // Any call of openlog, syslog or closelog would print a line of its own.
  EXPECT_EQ(out, "loaded\nbound 38 unbound none\n41\n0D\n-\nunloaded\n");
}

TEST(ModuleLifecycle, AnInvalidCodePageBindsNothingAndLogsTheValue) {
  const std::string why = " is not a single-byte code page this library has (such as 1251, 1252 or 866)";
  const struct {
    const char* value;
    std::string quoted;
  } cases[] = {
      {"abc", "\"abc\""},
      {"65001", "\"65001\""},
      {"932", "\"932\""},
      {"99999", "\"99999\""},
      {"1251x", "\"1251x\""},
      {" ", "\" \""},
      {"12\n51", "\"12\\x0A51\""},  // one line in the log all the same
      {"1251111111111111111111111111111111111111", "\"12511111111111111111111111111111\"... (40 bytes)"},
  };
  for (const auto& c : cases) {
    kx_test::ProbeRun run{kx_test::ScratchDir("bad"), {}, {}, {{"KX_UDF_ANSI_CODEPAGE", c.value}}};
    std::string out = kx_test::RunProbe(run, "bound\ncall s UDF_GetChar i:65\nunload\n");
    EXPECT_EQ(out, kx_test::FailedStartUp("KX_UDF_ANSI_CODEPAGE=" + c.quoted + why) +
                       "unbound UDF_GetChar\n"
                       "unloaded\n")
        << c.value;
  }
}

TEST(ModuleLifecycle, AnsiCodePageChoosesTheConversion) {
  // The thousands separator of the "C" locale is empty; the decimal point
  // is "."; the no-break space 0xA0 of GetChar is returned unconverted.
  kx_test::ProbeRun run{kx_test::ScratchDir("cp1252"), {}, {}, {{"KX_UDF_ANSI_CODEPAGE", "1252"}, {"LC_ALL", "C"}}};
  std::string out = kx_test::RunProbe(run,
                                      "call s UDF_DecimalSeparator\n"
                                      "call s UDF_ThousandSeparator\n"
                                      "call s UDF_GetChar i:160\n");
  EXPECT_EQ(out, "loaded\n2E\n-\nA0\n");
}

}  // namespace

namespace {

// The separators are read once, at load, from the locale of the process
// environment; the locale's character set is converted into the ANSI page.
TEST(ModuleLifecycle, SeparatorsComeFromTheLocaleAtLoad) {
  const struct {
    const char* locale;
    const char* needs;  // the locale that must be installed for the case
    const char* decimal;
    const char* thousand;
  } cases[] = {
      {"C", "C", "2E", "-"},
      {"xx_YY.UTF-8", "C", "2E", "-"},  // unknown: the "C" locale
      {"de_DE.UTF-8", "de_DE.UTF-8", "2C", "2E"},
      {"ru_RU.CP1251", "ru_RU.CP1251", "2C", "C2A0"},  // the no-break space, in UTF-8
  };
  std::string missing;
  for (const auto& c : cases) {
    if (!kx_test::LocaleInstalled(c.needs)) {
      missing += std::string(" ") + c.locale;
      continue;
    }
    kx_test::ProbeRun run{kx_test::ScratchDir("locale"), {}, {}, {{"LC_ALL", c.locale}, {"KX_UDF_ANSI_CODEPAGE", ""}}};
    std::string out = kx_test::RunProbe(run, "call s UDF_DecimalSeparator\ncall s UDF_ThousandSeparator\n");
    EXPECT_EQ(out, std::string("loaded\n") + c.decimal + "\n" + c.thousand + "\n") << c.locale;
  }
  if (!missing.empty()) KX_MISSING_TEST_DEPENDENCY() << "locales not installed (tools/install_deps.sh generates them):" << missing;
}

}  // namespace

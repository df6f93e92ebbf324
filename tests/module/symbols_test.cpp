// Only what the module needs is in the module: the core it is linked from
// also holds code that only the tests call, which the link's
// --gc-sections must leave out.  Read from the whole symbol table (nm -C),
// local symbols included.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ModuleSymbols() {
  std::vector<std::string> names;
  FILE* p = popen("nm -C --defined-only " KX_MODULE_PATH, "r");
  if (!p) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) names.emplace_back(line);
  pclose(p);
  return names;
}

TEST(ModuleSymbols, NoCodeOnlyTheTestsCall) {
  const std::vector<std::string> symbols = ModuleSymbols();
  ASSERT_GT(symbols.size(), 100u) << "nm read nothing of " KX_MODULE_PATH;
  // The core's functions for the tests: hooks named so, the look-ups of the
  // translation unit's state, the string form of the ANSI-to-UTF-8
  // conversion (the entry points take its Result form).
  const char* const testOnly[] = {
      "ForTest",
      "qir_udf_u8::LoadedTranslationTables(",
      "qir_udf_u8::LoadedEmptyResult(",
      "qir_udf_u8::AnsiToUtf8[abi:cxx11](",
      "platform::SetSeparators(",
  };
  for (const std::string& s : symbols) {
    for (const char* name : testOnly) EXPECT_EQ(s.find(name), std::string::npos) << s;
  }
}

}  // namespace

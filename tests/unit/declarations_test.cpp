// The declaration script and the export list name the same entry points
// with the same number of arguments, and declare what the server needs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "QIR_UDF1_exports.h"
#include "udf/qir_udf_u8.h"

namespace {

template <class R, class... A>
constexpr int Arity(R (*)(A...) noexcept) {
  return sizeof...(A);
}

struct Declared {
  int arity = 0;
  std::string text;
};

std::map<std::string, Declared> ParseScript() {
  std::ifstream f(KX_SOURCE_DIR "/sql/KX_UDF_u8.sql");
  std::stringstream ss;
  ss << f.rdbuf();
  std::string sql = ss.str();
  sql = std::regex_replace(sql, std::regex(R"(/\*[\s\S]*?\*/)"), "");
  std::map<std::string, Declared> out;
  std::regex decl(R"(DECLARE\s+EXTERNAL\s+FUNCTION\s+(\w+)([\s\S]*?)RETURNS([\s\S]*?)ENTRY_POINT\s+'(\w+)'\s+MODULE_NAME\s+'(\w+)'\s*;)");
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), decl); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    EXPECT_EQ(m[5].str(), "KX_UDF_u8");
    EXPECT_EQ(m[1].str(), m[4].str()) << "the SQL name is the entry point's";
    std::string args = m[2].str();
    Declared d;
    d.text = m[3].str();
    if (args.find_first_not_of(" \t\r\n") != std::string::npos) {
      d.arity = 1;
      for (char c : args) d.arity += c == ',';
      EXPECT_EQ(args.find("NULL"), std::string::npos) << m[1] << ": arguments are read without a test";
    }
    out[m[4].str()] = d;
  }
  return out;
}

TEST(Declarations, MatchTheExportList) {
  const auto declared = ParseScript();
  std::map<std::string, int> exported;
#define KX_ARITY(n) exported[#n] = Arity(&qir_udf_u8::n);
  KX_UDF_ENTRY_POINTS(KX_ARITY)
#undef KX_ARITY
  ASSERT_EQ(exported.size(), 38u);
  ASSERT_EQ(declared.size(), exported.size());
  for (const auto& [name, arity] : exported) {
    auto it = declared.find(name);
    ASSERT_NE(it, declared.end()) << name << " is not declared";
    EXPECT_EQ(it->second.arity, arity) << name;
  }
}

TEST(Declarations, StringResultsAreFreedByTheServerButTheTranslation) {
  for (const auto& [name, d] : ParseScript()) {
    const bool isString = d.text.find("CSTRING") != std::string::npos;
    const bool freeIt = d.text.find("FREE_IT") != std::string::npos;
    if (name == "UDF_Trans") {
      EXPECT_FALSE(freeIt);
    } else {
      EXPECT_EQ(isString, freeIt) << name;
    }
    if (!isString) {
      EXPECT_NE(d.text.find("BY VALUE"), std::string::npos) << name;
    }
  }
}

}  // namespace

// The declaration script and the export list name the same entry points
// with the same number of arguments, and declare what the server needs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "QIR_UDF1_exports.h"
#include "udf/qir_udf_u8.h"

namespace {

// Deduces the parameter pack from the function's type, so nothing is called: a function of two
// parameters gives 2. The pointer type includes noexcept, so an entry point declared without it
// does not compile here.
template <class R, class... A>
constexpr int Arity(R (*)(A...) noexcept) {
  return sizeof...(A);
}

struct Declared {
  int arity = 0;
  std::string text;
};

// Returns the text between the two marks, searching from `pos`. On success `pos` is left at the
// start of `to`, not past it, so the next call may use that same word as its `from`, as
// ParseScript does with RETURNS. If a mark is missing, the result is empty and `pos` stays put.
std::string Between(const std::string& s, const std::string& from, const std::string& to, size_t& pos) {
  size_t a = s.find(from, pos);
  if (a == std::string::npos) return {};
  a += from.size();
  size_t b = s.find(to, a);
  if (b == std::string::npos) return {};
  pos = b;
  return s.substr(a, b - a);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::map<std::string, Declared> ParseScript() {
  std::ifstream f(KX_SOURCE_DIR "/sql/KX_UDF_u8.sql");
  std::stringstream ss;
  ss << f.rdbuf();
  std::string sql;
  const std::string raw = ss.str();
  // Comments go first, so that a semicolon or a declaration inside one is not parsed. An unclosed
  // comment swallows the rest.
  for (size_t i = 0; i < raw.size();) {  // without the comments
    if (raw.compare(i, 2, "/*") == 0) {
      size_t e = raw.find("*/", i + 2);
      i = e == std::string::npos ? raw.size() : e + 2;
    } else {
      sql += raw[i++];
    }
  }
  std::map<std::string, Declared> out;
  const std::string kDecl = "DECLARE EXTERNAL FUNCTION ";
  for (size_t pos = sql.find(kDecl); pos != std::string::npos; pos = sql.find(kDecl, pos)) {
    std::string stmt = sql.substr(pos, sql.find(';', pos) - pos);
    // Steps past the keyword, or the loop's next find would return this same declaration forever.
    pos += kDecl.size();
    size_t at = 0;
    std::string head = Trim(Between(stmt, kDecl, "RETURNS", at));
    std::string name = head.substr(0, head.find_first_of(" \t\r\n"));
    std::string args = Trim(head.substr(name.size()));
    std::string returns = Between(stmt, "RETURNS", "ENTRY_POINT", at);
    std::string entry = Between(stmt, "ENTRY_POINT '", "'", at);
    std::string module = Between(stmt, "MODULE_NAME '", "'", at);
    EXPECT_EQ(module, "KX_UDF_u8") << name;
    EXPECT_EQ(name, entry) << "the SQL name is the entry point's";
    Declared d;
    d.text = returns;
    if (!args.empty()) {
      d.arity = 1;
      // Arguments are commas plus one: "INTEGER, INTEGER" gives 2. An empty list skips this block
      // and keeps 0.
      for (char c : args) d.arity += c == ',';
      EXPECT_EQ(args.find("NULL"), std::string::npos) << name << ": arguments are read without a test";
    }
    out[entry] = d;
  }
  return out;
}

TEST(Declarations, MatchTheExportList) {
  const auto declared = ParseScript();
  std::map<std::string, int> exported;
// The export list applies this macro to each name, which serves both as the map key and as the
// function whose type is measured.
#define KX_ARITY(n) exported[#n] = Arity(&qir_udf_u8::n);
  KX_UDF_ENTRY_POINTS(KX_ARITY)
#undef KX_ARITY
  ASSERT_EQ(exported.size(), 38u);
  // With equal sizes, finding each exported name among the declared ones also rules out a
  // declaration that has no export.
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
      // Compared both ways: a string without FREE_IT would leak the server's block, and FREE_IT on
      // a number would have it free something that is no block.
      EXPECT_EQ(isString, freeIt) << name;
    }
    // Without BY VALUE the server would take the returned number for a pointer to it.
    if (!isString) {
      EXPECT_NE(d.text.find("BY VALUE"), std::string::npos) << name;
    }
  }
}

}  // namespace

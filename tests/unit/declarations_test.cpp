// The declaration scripts and the export list name the same entry points
// with the same number of arguments, and declare what the server needs:
// the default script (sql/KX_UDF_u8.sql), the long one (KX_UDF_u8_long.sql)
// and the drop script (KX_UDF_u8_drop.sql), all three written by
// tools/gen_declarations.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QIR_UDF1_exports.h"
#include "tests/support/test_deps.h"
#include "udf/qir_udf_u8.h"

namespace {

// The parameter count comes from the function pointer's type alone, so nothing is called. Since
// noexcept belongs to the type, an entry point that isn't noexcept doesn't match and the test
// fails to compile.
template <class R, class... A>
constexpr int Arity(R (*)(A...) noexcept) {
  return sizeof...(A);
}

// KX_UDF_ENTRY_POINTS applies KX_ARITY to each entry point: #n turns the name into the key and
// &qir_udf_u8::n gives Arity the function, so a new export is picked up here without an edit.
std::map<std::string, int> Exported() {
  std::map<std::string, int> exported;
#define KX_ARITY(n) exported[#n] = Arity(&qir_udf_u8::n);
  KX_UDF_ENTRY_POINTS(KX_ARITY)
#undef KX_ARITY
  return exported;
}

// One function as a script declares it. A function without arguments keeps arity 0 and empty args;
// returns is the raw text up to ENTRY_POINT, blanks included.
struct Declared {
  int arity = 0;
  std::string args;
  std::string returns;
};

// Finds the text between two markers, searching from pos. On success pos stops at the start of the
// closing marker, not past it, so the next call can open with the same word: RETURNS ends the head
// and then starts the result. If a marker is missing, the result is empty and pos stays put.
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
  // For an all-blank text a is npos, and substr would throw.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The script's SQL without its comments.
std::string ReadScript(const std::string& file) {
  std::ifstream f(KX_SOURCE_DIR "/sql/" + file);
  // A file that can't be opened is reported but reading goes on, giving empty SQL.
  EXPECT_TRUE(f) << file;
  std::stringstream ss;
  ss << f.rdbuf();
  std::string sql;
  const std::string raw = ss.str();
  for (size_t i = 0; i < raw.size();) {
    if (raw.compare(i, 2, "/*") == 0) {
      size_t e = raw.find("*/", i + 2);
      // An unclosed comment swallows the rest of the script.
      i = e == std::string::npos ? raw.size() : e + 2;
    } else {
      sql += raw[i++];
    }
  }
  return sql;
}

// Cuts the script into statements and keys each declaration by its entry point. Checks here are
// EXPECTs, so one bad declaration doesn't hide the others.
std::map<std::string, Declared> ParseDeclarations(const std::string& file) {
  const std::string sql = ReadScript(file);
  std::map<std::string, Declared> out;
  const std::string decl = "DECLARE EXTERNAL FUNCTION ";
  for (size_t pos = sql.find(decl); pos != std::string::npos; pos = sql.find(decl, pos)) {
    std::string stmt = sql.substr(pos, sql.find(';', pos) - pos);
    // Stepping past the keyword makes the loop's next find reach the next declaration instead of
    // this one again.
    pos += decl.size();
    size_t at = 0;
    std::string head = Trim(Between(stmt, decl, "RETURNS", at));
    // The name ends at the first blank; without one the whole head is the name and args is empty.
    std::string name = head.substr(0, head.find_first_of(" \t\r\n"));
    std::string args = Trim(head.substr(name.size()));
    std::string returns = Between(stmt, "RETURNS", "ENTRY_POINT", at);
    std::string entry = Between(stmt, "ENTRY_POINT '", "'", at);
    std::string module = Between(stmt, "MODULE_NAME '", "'", at);
    EXPECT_EQ(module, "KX_UDF_u8") << file << ": " << name;
    EXPECT_EQ(name, entry) << file << ": the SQL name is the entry point's";
    Declared d;
    d.args = args;
    d.returns = returns;
    if (!args.empty()) {
      d.arity = 1;
      // Arguments are one more than the commas: "CSTRING(100), INTEGER" gives 1 + 1 = 2.
      for (char c : args) d.arity += c == ',';
      EXPECT_EQ(args.find("NULL"), std::string::npos) << file << ": " << name << ": arguments are read without a test";
    }
    EXPECT_TRUE(out.emplace(entry, d).second) << file << ": " << name << " is declared twice";
  }
  return out;
}

class DeclarationScript : public ::testing::TestWithParam<const char*> {};

TEST_P(DeclarationScript, MatchesTheExportList) {
  const auto declared = ParseDeclarations(GetParam());
  const auto exported = Exported();
  ASSERT_EQ(exported.size(), 38u);
  // Equal sizes, together with every export being found below, leave no room for a declaration
  // that isn't exported.
  ASSERT_EQ(declared.size(), exported.size());
  for (const auto& [name, arity] : exported) {
    auto it = declared.find(name);
    ASSERT_NE(it, declared.end()) << name << " is not declared";
    EXPECT_EQ(it->second.arity, arity) << name;
  }
}

TEST_P(DeclarationScript, StringResultsAreFreedByTheServerButTheTranslation) {
  for (const auto& [name, d] : ParseDeclarations(GetParam())) {
    const bool isString = d.returns.find("CSTRING") != std::string::npos;
    const bool freeIt = d.returns.find("FREE_IT") != std::string::npos;
    // UDF_Trans can return a shared empty string that the module keeps, so the server must not
    // free it.
    if (name == "UDF_Trans") {
      EXPECT_FALSE(freeIt);
    } else {
      EXPECT_EQ(isString, freeIt) << name;
    }
    if (!isString) {
      // Without BY VALUE the server would take the returned number for a pointer to it.
      EXPECT_NE(d.returns.find("BY VALUE"), std::string::npos) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DeclarationScript, ::testing::Values("KX_UDF_u8.sql", "KX_UDF_u8_long.sql"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Default" : "Long"); });

// The lengths of every CSTRING in a declaration, and the declaration with
// each length replaced by n.
std::vector<int> Lengths(const std::string& s, std::string& shape) {
  const std::string kCstring = "CSTRING(";
  std::vector<int> lengths;
  shape.clear();
  size_t from = 0;
  for (size_t at = s.find(kCstring); at != std::string::npos; at = s.find(kCstring, from)) {
    const size_t digits = at + kCstring.size(), close = s.find(')', digits);
    if (close == std::string::npos) break;
    lengths.push_back(std::stoi(s.substr(digits, close - digits)));
    shape += s.substr(from, digits - from) + "n";
    // The closing parenthesis is left for the next piece, or for the tail added after the loop.
    from = close;
  }
  shape += s.substr(from);
  return lengths;
}

// The two scripts declare the same functions alike but for the lengths,
// the long one never shorter and every text argument of 8191 characters.
TEST(Declarations, TheLongScriptDiffersOnlyInLengths) {
  const auto normal = ParseDeclarations("KX_UDF_u8.sql");
  const auto longer = ParseDeclarations("KX_UDF_u8_long.sql");
  ASSERT_EQ(normal.size(), longer.size());
  for (const auto& [name, d] : normal) {
    auto it = longer.find(name);
    ASSERT_NE(it, longer.end()) << name;
    const Declared& l = it->second;
    std::string shapeN, shapeL;
    const auto argsN = Lengths(d.args, shapeN), argsL = Lengths(l.args, shapeL);
    EXPECT_EQ(shapeN, shapeL) << name;
    for (int n : argsL) EXPECT_EQ(n, 8191) << name;
    // Lengths clears the shape first, so both strings can be reused for the results.
    const auto retN = Lengths(d.returns, shapeN), retL = Lengths(l.returns, shapeL);
    EXPECT_EQ(shapeN, shapeL) << name;
    // Must stop the test on a mismatch, as the loop indexes retL by retN's size.
    ASSERT_EQ(retN.size(), retL.size()) << name;
    for (size_t i = 0; i < retN.size(); ++i) EXPECT_LE(retN[i], retL[i]) << name;
  }
}

TEST(Declarations, TheDropScriptRemovesEveryExport) {
  const std::string sql = ReadScript("KX_UDF_u8_drop.sql");
  const std::string kDrop = "DROP EXTERNAL FUNCTION ";
  std::set<std::string> dropped;
  for (size_t at = sql.find(kDrop); at != std::string::npos; at = sql.find(kDrop, at)) {
    at += kDrop.size();
    const std::string name = Trim(sql.substr(at, sql.find(';', at) - at));
    EXPECT_TRUE(dropped.insert(name).second) << name << " is dropped twice";
  }
  std::set<std::string> exported;
  for (const auto& [name, arity] : Exported()) exported.insert(name);
  // Comparing whole sets catches both an export left undropped and a drop of something not
  // exported.
  EXPECT_EQ(dropped, exported);
}

// The committed scripts are what the generator writes: an edit of a script
// by hand, or of the generator without regenerating, fails here.
TEST(Declarations, TheScriptsAreTheGeneratorsOutput) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) KX_MISSING_TEST_DEPENDENCY() << "python3 not found";
  // The single quotes keep a source path with blanks in one shell argument.
  const std::string check = "python3 '" KX_SOURCE_DIR "/tools/gen_declarations.py' --check";
  EXPECT_EQ(std::system(check.c_str()), 0) << "run python3 tools/gen_declarations.py";
}

}  // namespace

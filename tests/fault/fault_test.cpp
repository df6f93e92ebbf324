// Fault injection: every entry point, and the module's start-up, run again
// and again with one allocation failing, the first, then the second, and so
// on until a run meets no failure.  Each call then returns its correct
// result or its failure value (null for a string, the neutral number), the
// start-up either succeeds with correct tables or fails cleanly, and no
// block of any allocator is left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/locale.h"
#include "platform/module.h"
#include "tests/fault/fault_alloc.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_fault::Allocator;
using namespace qir_udf_u8;

constexpr Allocator kAllocators[] = {Allocator::kNew, Allocator::kIbUtil, Allocator::kMalloc};

// One call of an entry point, its outcome as text: a string result as
// TakeResult gives it, a number as its value.  The failing allocator is
// disarmed the moment the entry point returns, before the outcome is made.
struct Case {
  // Labels the case in failure messages and in the verbose listing; nothing is looked up by it.
  std::string name;
  // Has to be repeatable: it runs twice for the reference and then once for each k and allocator,
  // so its arguments are captured by value or point to strings at namespace scope.
  std::function<std::string()> call;
  std::string failure;  // what the call may give instead when an allocation failed
};

// For labels only, since %g keeps six significant digits: 1234.5678 shows as 1234.57, while the
// call itself gets the full value.
std::string G(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A case's arguments as its name shows them, "(a,b)".  Built by appending:
// GCC 12 at -O3 gives a false -Wrestrict for a literal + a temporary string.
std::string Arg(double v) { return G(v); }
std::string Arg(int32_t v) { return std::to_string(v); }
std::string Arg(const std::string& v) { return v; }
template <class... T>
std::string Args(const T&... v) {
  std::string s;
  ((s += s.empty() ? "(" : ",", s += Arg(v)), ...);
  return s += ")";
}

// The random test cuts off this four-character prefix with substr(4), so the two must change
// together.
std::string Num(int32_t v) { return "int:" + std::to_string(v); }
// %a writes the double exactly in hexadecimal, so two outcomes are equal as text only when the
// values are; it also tells -0.0 from 0.0.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "double:%a", v);
  return buf;
}

// Arguments live as long as the cases.
const std::string kLongCyrillic = [] {
  std::string s;
  // One piece is 24 bytes in UTF-8, so the text is 72000 bytes long, with two- and three-byte
  // characters among the ASCII ones.
  for (int i = 0; i < 3000; ++i) s += "Щука ЁЛКА № 5 ";
  return s;
}();
const std::string kLongAscii(30000, 'a');
const std::string kManyDashes = [] {
  std::string s;
  // 20000 bytes with 10000 dashes. Replacing each dash by the six bytes of "<dash>" makes 70000
  // bytes, so the result has to outgrow its source.
  for (int i = 0; i < 5000; ++i) s += "a-b-";
  return s;
}();

std::vector<Case> EntryPointCases() {
  std::vector<Case> c;
  const std::string null = "null", zero = Num(int32_t{0});
  auto str = [&c, null](std::string name, std::function<char*()> f) {
    c.push_back({std::move(name), [f] {
                   char* r = f();
                   kx_fault::Disarm();
                   return kx_fault::TakeResult(r);
                 },
                 null});
  };
  auto i32 = [&c, zero](std::string name, std::function<int32_t()> f) {
    c.push_back({std::move(name), [f] {
                   const int32_t r = f();
                   kx_fault::Disarm();
                   return Num(r);
                 },
                 zero});
  };
  auto dbl = [&c](std::string name, std::function<double()> f) {
    c.push_back({std::move(name), [f] {
                   const double r = f();
                   kx_fault::Disarm();
                   return Num(r);
                 },
                 Num(0.0)});
  };

  // Characters and separators.
  str("UDF_GetChar(200)", [] { int32_t v = 200; return UDF_GetChar(&v); });
  str("UDF_GetChar_1", [] { return UDF_GetChar_1(); });
  str("UDF_GetChar_9", [] { return UDF_GetChar_9(); });
  str("UDF_GetChar_10", [] { return UDF_GetChar_10(); });
  str("UDF_GetChar_13", [] { return UDF_GetChar_13(); });
  str("UDF_DecimalSeparator", [] { return UDF_DecimalSeparator(); });
  str("UDF_ThousandSeparator", [] { return UDF_ThousandSeparator(); });
  c.push_back({"UDF_Trans(no tables)", [] {
                 int32_t p = 1, l = 2, k = 3;
                 const char* t = UDF_Trans(&p, &l, &k);
                 kx_fault::Disarm();
                 return t ? "text:" + std::string(t) : std::string("null");
               },
               "null"});

  // Rounding.  The pairs are taken apart into variables, not structured
  // bindings, which clang before 16 cannot capture in a lambda.
  for (const auto& p : {std::pair{2.5, 0}, {1.005, 2}, {1234.5678, -2}, {1e300, 3}}) {
    const double x = p.first;
    const int32_t d = p.second;
    const std::string args = Args(x, d);
    dbl("UDF_Round" + args, [x, d] { return UDF_Round(&x, &d); });
    dbl("UDF_Round_Up" + args, [x, d] { return UDF_Round_Up(&x, &d); });
    dbl("UDF_Round_Bank" + args, [x, d] { return UDF_Round_Bank(&x, &d); });
    str("UDF_RoundStr" + args, [x, d] { return UDF_RoundStr(&x, &d); });
  }

  // Arithmetic (UDF_Random has a case of its own: its results differ).
  for (double x : {-2.5, 0.0, 9.0, 1e19}) {
    const std::string a = Args(x);
    dbl("UDF_SQR" + a, [x] { return UDF_SQR(&x); });
    dbl("UDF_SQRT" + a, [x] { return UDF_SQRT(&x); });
    dbl("UDF_Sin" + a, [x] { return UDF_Sin(&x); });
    dbl("UDF_Cos" + a, [x] { return UDF_Cos(&x); });
    dbl("UDF_Trunc" + a, [x] { return UDF_Trunc(&x); });
    dbl("UDF_Abs" + a, [x] { return UDF_Abs(&x); });
    dbl("UDF_Not_Null" + a, [x] { return UDF_Not_Null(&x); });
    i32("UDF_Ceil" + a, [x] { return UDF_Ceil(&x); });
    for (double y : {0.0, 0.5, 3.0}) {
      const std::string b = Args(x, y);
      dbl("UDF_Mult" + b, [x, y] { return UDF_Mult(&x, &y); });
      dbl("UDF_Mult_Or_Last" + b, [x, y] { return UDF_Mult_Or_Last(&x, &y); });
      dbl("UDF_Power" + b, [x, y] { return UDF_Power(&x, &y); });
    }
  }
  for (const auto& p : {std::pair{7, 2}, {-7, 2}, {5, 0}, {INT32_MIN, -1}}) {
    const int32_t a = p.first, b = p.second;
    const std::string args = Args(a, b);
    i32("UDF_Div" + args, [a, b] { return UDF_Div(&a, &b); });
    i32("UDF_Mod" + args, [a, b] { return UDF_Mod(&a, &b); });
  }

  // Text editing: short and long texts, so that strings grow.
  for (const std::string* t : {&kLongCyrillic, &kLongAscii, &kManyDashes}) {
    const std::string n = Args(std::to_string(t->size()) + " bytes");
    str("lrTrim" + n, [t] { return lrTrim(t->c_str()); });
    str("udf_QuotedStrU" + n + " U", [t] { return udf_QuotedStrU(t->c_str(), "U"); });
    str("udf_QuotedStrU" + n, [t] { return udf_QuotedStrU(t->c_str(), ""); });
    str("UDF_StrReplace" + n, [t] { return UDF_StrReplace(t->c_str(), "-", "<dash>"); });
    str("UDF_StrReplace_Utf8" + n, [t] { return UDF_StrReplace_Utf8(t->c_str(), "Щ", "Shch"); });
    str("udf_translit" + n, [t] { return udf_translit(t->c_str()); });
    i32("UDF_cmp_transcript" + n, [t] { return UDF_cmp_transcript(t->c_str(), t->c_str()); });
    for (int32_t cp : {0, 1251, 866, 65001}) {
      i32("UDF_UTF8String_Is_Valid" + n + " cp " + std::to_string(cp), [t, cp] { return UDF_UTF8String_Is_Valid(t->c_str(), &cp); });
    }
  }
  str("lrTrim(short)", [] { return lrTrim("  \xC4\xE0 \t"); });
  str("udf_QuotedStrU(short)", [] { return udf_QuotedStrU("it's", "u"); });
  str("UDF_StrReplace(short)", [] { return UDF_StrReplace("aaa", "aa", "b"); });
  str("UDF_StrReplace_Utf8(short)", [] { return UDF_StrReplace_Utf8("Да да", "да", "нет"); });
  i32("UDF_cmp_transcript(short)", [] { return UDF_cmp_transcript("КОТ", "KOT"); });

  // Numbers in words.
  for (int32_t n : {0, 1, 12345, -1, INT32_MIN}) {
    const std::string a = Args(n);
    str("UDF_Integer_In_Words" + a, [n] { return UDF_Integer_In_Words(&n); });
    for (int32_t mode : {1, 2, 3, 4, 9}) {
      str("UDF_Integer_In_Words_New" + a + std::to_string(mode), [n, mode] {
        const int32_t gender = 2;
        return UDF_Integer_In_Words_New(&n, &gender, &mode);
      });
    }
  }

  // Repeats and the pause.
  for (const auto& p : {std::pair{"ab", 3}, {"Да", 5000}, {"x", 0}, {"ab", INT32_MAX}}) {
    const char* t = p.first;
    const int32_t count = p.second;
    const std::string a = Args(t, count);
    str("UDF_Test1" + a, [t, count] { return UDF_Test1(t, &count); });
    str("UDF_Test2" + a, [t, count] { return UDF_Test2(t, &count); });
  }
  i32("UDF_Sleep(0)", [] { const int32_t ms = 0; return UDF_Sleep(&ms); });
  return c;
}

// Counts the runs made inside EveryFault in this process; reference calls are left out, and the
// start-up child prints its own numbers.
struct Tally {
  long calls = 0;
  long faults = 0;
};

// Runs `run` with the k-th allocation of `a` failing, for k = 0, 1, ...
// until a run goes through without a failure; `check` judges each outcome.
// `run` disarms the allocator as soon as the code under test returns.
// Returns the number of faults injected.
long EveryFault(Allocator a, const std::function<std::string()>& run,
                const std::function<void(long k, bool fired, const std::string& outcome)>& check) {
  long faults = 0;
  for (long k = 0;; ++k) {
    const long live[3] = {kx_fault::LiveBlocks(Allocator::kNew), kx_fault::LiveBlocks(Allocator::kIbUtil),
                          kx_fault::LiveBlocks(Allocator::kMalloc)};
    kx_fault::Arm(a, k);
    bool fired;
    {
      const std::string outcome = run();
      kx_fault::Disarm();
      fired = kx_fault::Fired();
      check(k, fired, outcome);
    }
    EXPECT_EQ(kx_fault::LiveBlocks(Allocator::kNew), live[0]) << "operator new blocks left, k=" << k;
    EXPECT_EQ(kx_fault::LiveBlocks(Allocator::kIbUtil), live[1]) << "ib_util_malloc blocks left, k=" << k;
    EXPECT_EQ(kx_fault::LiveBlocks(Allocator::kMalloc), live[2]) << "malloc blocks left, k=" << k;
    if (!fired) return faults;
    ++faults;
    if (k > 100000) {
      ADD_FAILURE() << "no end to the allocations";
      return faults;
    }
  }
}

Tally g_total;

TEST(FaultInjection, EveryEntryPointUnderEveryFailingAllocation) {
  // This process does not run the module's start-up, so the code page and separators are set by
  // hand before the reference calls.
  platform::SetAnsiCodePage(1251);
  platform::SetSeparators('.', ',');
  const std::vector<Case> cases = EntryPointCases();
  for (const Case& c : cases) {
    const std::string reference = c.call();
    // A call whose result depends on the one before it is caught here, where no failure is armed,
    // and not mistaken for the effect of a fault.
    EXPECT_EQ(c.call(), reference) << c.name << " differs from one call to the next";
    for (Allocator a : kAllocators) {
      const long faults = EveryFault(a, c.call, [&](long k, bool fired, const std::string& outcome) {
        ++g_total.calls;
        // Accepted even when the failure fired: code may recover from a failed allocation and
        // still give the right result.
        if (outcome == reference) return;
        // The failure value is excused only if the failure really happened; without one, only the
        // reference will do. Texts are cut to 80 bytes because some run to tens of thousands.
        EXPECT_TRUE(fired && outcome == c.failure)
            << c.name << " with " << kx_fault::Name(a) << " failing at call " << k << ": got " << outcome.substr(0, 80)
            << ", want " << reference.substr(0, 80) << (fired ? " or " + c.failure : "");
      });
      g_total.faults += faults;
      if (std::getenv("KX_FAULT_VERBOSE")) std::printf("%-50s %-16s %ld faults\n", c.name.c_str(), kx_fault::Name(a), faults);
    }
  }
}

// Results differ from call to call, so there is no reference to compare with. The failure value 0
// lies within 0..99, so one range check covers both outcomes.
TEST(FaultInjection, RandomStaysInRangeUnderFailingAllocations) {
  for (Allocator a : kAllocators) {
    g_total.faults += EveryFault(
        a,
        [] {
          const int32_t n = 100;
          const int32_t r = UDF_Random(&n);
          kx_fault::Disarm();
          return Num(r);
        },
        [](long, bool, const std::string& outcome) {
          ++g_total.calls;
          const int v = std::stoi(outcome.substr(4));
          EXPECT_TRUE(v >= 0 && v < 100) << outcome;
        });
  }
}

// ---------------------------------------------------------------------------
// The start-up, in a copy of this program run in a scratch directory with
// translation files beside it, so that the directory of the executable is
// the test's.

const platform::Unit kUnits[] = {
    {"System", platform::InitCodePages, platform::FreeCodePages},
    {"SysUtils", platform::InitLocaleSeparators, nullptr},
    {"ib_util", nullptr, nullptr},
    {"uQirRout", nullptr, nullptr},
    {"qir_udf_u8", LoadTranslationTables, FinalizeUnit},
    {"QIR_UDF1", nullptr, nullptr},
};

// What the loaded tables answer, as one text.
std::string Lookups() {
  // Makes 3 x 3 x 10 = 90 lookups, hits and misses mixed. A missing entry becomes "<null>", which
  // keeps it apart from an entry with empty text, such as key 500 of table 1, 2 in the good
  // directory.
  std::string out;
  for (int32_t p : {-3, 1, 2}) {
    for (int32_t l : {1, 2, 9}) {
      for (int32_t key : {-5, 0, 1, 2, 3, 7, 10, 31, 500, 999}) {
        const char* t = UDF_Trans(&p, &l, &key);
        out += t ? std::string(t) : std::string("<null>");
        out += '|';
      }
    }
  }
  return out;
}

// The reason of the last failed start-up, kept without allocating: the
// report comes while the failing allocator is still armed.
char g_reason[platform::kReasonSize];
void KeepReason(const char* reason) noexcept { std::snprintf(g_reason, sizeof g_reason, "%s", reason); }

// The child's work: start-up under every failing allocation.  Prints
// "faults N" and exits 0 when every run behaved.  A start-up that a failed
// allocation stopped must say so, naming the unit.
int StartUpChild(bool expectSuccess) {
  ::testing::InitGoogleTest();  // for EXPECT_* below; no tests are run
  const bool ok = platform::StartModule(kUnits, KeepReason);
  if (ok != expectSuccess) {
    std::fprintf(stderr, "the start-up without faults gave %d\n", ok);
    return 1;
  }
  const std::string reference = ok ? Lookups() : std::string();
  const std::string failed = "failed: " + std::string(g_reason);  // the bad file's reason
  const std::string outOfMemory = "failed: out of memory in the start-up of unit ";
  platform::StopModule(kUnits);
  long faults = 0, runs = 0;
  for (Allocator a : kAllocators) {
    faults += EveryFault(
        a,
        [] {
          const bool started = platform::StartModule(kUnits, KeepReason);
          kx_fault::Disarm();
          std::string outcome = started ? "up:" + Lookups() : "failed: " + std::string(g_reason);
          if (!started) {
            EXPECT_FALSE(platform::ModuleUsable());
          }
          platform::StopModule(kUnits);
          return outcome;
        },
        [&](long k, bool fired, const std::string& outcome) {
          ++runs;
          if (!fired) {
            EXPECT_EQ(outcome, ok ? "up:" + reference : failed) << kx_fault::Name(a) << " k=" << k;
          } else if (outcome.starts_with("failed: ")) {
            EXPECT_TRUE(outcome.starts_with(outOfMemory) || (!ok && outcome == failed))
                << outcome << ", after a failure of " << kx_fault::Name(a) << " at call " << k;
          } else {
            EXPECT_EQ(outcome, "up:" + reference) << "a start-up that went on after a failure of "
                                                  << kx_fault::Name(a) << " at call " << k;
          }
        });
  }
  std::printf("start-up runs %ld faults %ld\n", runs, faults);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

// Returns what the child wrote to stdout and leaves its wait status in status. A child that cannot
// be executed exits with 127, which the callers' check for exit code 0 turns into a test failure.
std::string RunStartUpChild(const std::string& dir, bool expectSuccess, int& status) {
  const std::string exe = dir + "/fault_tests";
  // A real copy, not a symbolic link: /proc/self/exe of the child would resolve a link back to the
  // original directory, away from the translation files.
  std::filesystem::copy_file("/proc/self/exe", exe, std::filesystem::copy_options::overwrite_existing);
  const std::string out = dir + "/child.out";
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen(out.c_str(), "w", stdout);
    ::execl(exe.c_str(), exe.c_str(), expectSuccess ? "--startup-child=up" : "--startup-child=fails", nullptr);
    ::_exit(127);
  }
  ::waitpid(pid, &status, 0);
  // Read only after waitpid, when the child has finished writing.
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deletes the whole directory first, since translation files left from an earlier run would be
// there for the child to load.
std::string Scratch(const std::string& name) {
  const std::string dir = std::string(KX_FAULT_SCRATCH) + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Binary mode keeps bytes such as \r\n as given, and the temporary stream closes the file at the
// end of the statement, before the child starts.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FaultInjection, StartUpWithTranslationFiles) {
  const std::string dir = Scratch("good");
  // A line is key, byte 06, text. The \x escape swallows following hex digits, so text starting
  // with 0-9 or a-f needs a split literal. This file covers a \r\n ending, a 100000-byte text and
  // an empty one.
  Write(dir + "/udf_trans_p$1_l$2.ktb", "1\x06one\n2\x06two\r\n3\x06" + std::string(100000, 'x') + "\n500\x06\n");
  // Negative numbers in the name and in a key, and a last line without a line end.
  Write(dir + "/udf_trans_p$-3_l$9.ktb", "-5\x06minus\n0\x06zero\n7\x06seven");
  // An empty file must not make the start-up fail.
  Write(dir + "/udf_trans_p$2_l$1.ktb", "");
  Write(dir + "/udf_trans_p$$2_l$0x1.ktb", "1\x06shadowed\n");
  std::string lines;
  // Keys 0 to 999, so nine of the ten keys asked for by Lookups are found here and -5 is not.
  for (int k = 0; k < 1000; ++k) lines += std::to_string(k) + "\x06line " + std::to_string(k) + "\n";
  Write(dir + "/udf_trans_p$1_l$1.ktb", lines);
  int status = 0;
  const std::string out = RunStartUpChild(dir, true, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  std::printf("%s", out.c_str());
}

TEST(FaultInjection, StartUpWithABadTranslationFile) {
  const std::string dir = Scratch("bad");
  Write(dir + "/udf_trans_p$1_l$2.ktb", "1\x06one\n2\x06two\n");
  // The second line lacks the 06 separator, and that has to fail the whole start-up although the
  // other file is good; the child also checks that no block stays behind.
  Write(dir + "/udf_trans_p$1_l$3.ktb", "1\x06one\nno key\n");
  int status = 0;
  const std::string out = RunStartUpChild(dir, false, status);
  // Exit code 0 means here that the start-up failed as expected in every run, not that it
  // succeeded.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  std::printf("%s", out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // 16 is the length of "--startup-child=". This branch comes before the tests so that the child
  // never runs them and so never starts children of its own; any ending other than "up" means that
  // the start-up should fail.
  if (argc == 2 && std::strncmp(argv[1], "--startup-child=", 16) == 0)
    return StartUpChild(std::strcmp(argv[1] + 16, "up") == 0);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::printf("entry points: %ld calls, %ld faults injected\n", g_total.calls, g_total.faults);
  return result;
}

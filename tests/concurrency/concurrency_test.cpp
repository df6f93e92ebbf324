// Many server threads at once: 16 threads call every entry point with
// varied arguments, the translation tables loaded, and each result must
// equal the one a single thread got for the same call.  The random
// generator, whose results differ by design, is judged by its distribution
// and by its steps: concurrent draws must take distinct, consecutive steps
// of its one sequence, none lost and none taken twice.  Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/codepage.h"
#include "platform/exe_path.h"
#include "platform/locale.h"
#include "platform/module.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

constexpr int kThreads = 16;

// Rounds over the whole list of calls per thread; KX_CONCURRENCY_ROUNDS
// changes it.
int Rounds() {
  const char* v = std::getenv("KX_CONCURRENCY_ROUNDS");
  return v ? std::max(1, std::atoi(v)) : 10;
}

std::string Str(char* r) {
  kx_test::ResultBytes b = kx_test::Take(r);
  if (b.isNull) return "null";
  return (b.terminated ? "text:" : "unterminated:") + b.bytes;
}
std::string Int(int32_t v) { return "int:" + std::to_string(v); }
std::string Dbl(double v) { return "double:" + std::to_string(std::bit_cast<uint64_t>(v)); }

struct Call {
  std::string name;
  std::function<std::string()> run;
};

// Texts from pieces that exercise every path: ASCII, Cyrillic, signs with
// transliterations, quotes and dashes, control characters, a character
// Windows-1251 lacks, and bytes that are not UTF-8 at all.
std::string RandomText(std::mt19937& g) {
  static const char* const kPieces[] = {"a",  "Z",  " ",  "\t", "'",  "-",  "Щ",  "щука", "Ё",   "№",
                                        "°",  "«",  "»",  "“",  "–",  "—",  " ", "中",   "\xC3", "\x80",
                                        "\xF0\x9F\x98\x80", "\xC0\xAF", "КОТ", "kot", "да", "Да"};
  std::string s;
  const int n = std::uniform_int_distribution<int>(0, 12)(g);
  for (int i = 0; i < n; ++i) s += kPieces[std::uniform_int_distribution<size_t>(0, std::size(kPieces) - 1)(g)];
  if (std::uniform_int_distribution<int>(0, 9)(g) == 0) s = std::string(2000, 'x') + s;
  return s;
}

int32_t RandomInt(std::mt19937& g) {
  static const int32_t kSpecial[] = {0, 1, -1, 2, 3, 9, 100, 1000, 12345, 1251, 866, 65001, 66787,
                                     INT32_MAX, INT32_MIN, -2147483647, 1000000001};
  if (g() % 2) return kSpecial[g() % std::size(kSpecial)];
  return static_cast<int32_t>(g());
}

double RandomDouble(std::mt19937& g) {
  static const double kSpecial[] = {0.0, -0.0, 0.5, 2.5, -2.5, 1.005, 2.675, 1234.5678, 1e15, 1e19, 1e300, -1e-300,
                                    std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                    9223372036854775808.0, 2147483647.5};
  if (g() % 2) return kSpecial[g() % std::size(kSpecial)];
  return std::uniform_real_distribution<double>(-1e6, 1e6)(g);
}

// Every entry point but UDF_Random, many times with different arguments.
// The arguments are captured by value, so each call owns its own.
std::vector<Call> MakeCalls() {
  std::mt19937 g(20240531);
  std::vector<Call> calls;
  auto add = [&calls](std::string name, std::function<std::string()> f) { calls.push_back({std::move(name), std::move(f)}); };
  for (int i = 0; i < 40; ++i) {
    const int32_t a = RandomInt(g), b = RandomInt(g), c = RandomInt(g);
    const int32_t small = static_cast<int32_t>(g() % 25) - 12;  // a rounding count
    const int32_t mode = static_cast<int32_t>(g() % 6);
    const double x = RandomDouble(g), y = RandomDouble(g);
    const std::string s = RandomText(g), t = RandomText(g), u = RandomText(g);
    // Appended, not "#" + a temporary: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    const std::string n = std::string("#").append(std::to_string(i));
    add("UDF_GetChar" + n, [a] { return Str(UDF_GetChar(&a)); });
    add("UDF_Trans" + n, [a, b, c] {
      const int32_t p = a & 3, l = b & 3, k = c % 50;
      const char* r = UDF_Trans(&p, &l, &k);
      return r ? "text:" + std::string(r) : std::string("null");
    });
    add("UDF_Round" + n, [x, small] { return Dbl(UDF_Round(&x, &small)); });
    add("UDF_Round_Up" + n, [x, small] { return Dbl(UDF_Round_Up(&x, &small)); });
    add("UDF_Round_Bank" + n, [x, small] { return Dbl(UDF_Round_Bank(&x, &small)); });
    add("UDF_RoundStr" + n, [x, small] { return Str(UDF_RoundStr(&x, &small)); });
    add("UDF_SQR" + n, [x] { return Dbl(UDF_SQR(&x)); });
    add("UDF_SQRT" + n, [x] { return Dbl(UDF_SQRT(&x)); });
    add("UDF_Sin" + n, [x] { return Dbl(UDF_Sin(&x)); });
    add("UDF_Cos" + n, [x] { return Dbl(UDF_Cos(&x)); });
    add("UDF_Trunc" + n, [x] { return Dbl(UDF_Trunc(&x)); });
    add("UDF_Mult" + n, [x, y] { return Dbl(UDF_Mult(&x, &y)); });
    add("UDF_Mod" + n, [a, b] { return Int(UDF_Mod(&a, &b)); });
    add("UDF_Div" + n, [a, b] { return Int(UDF_Div(&a, &b)); });
    add("UDF_Abs" + n, [x] { return Dbl(UDF_Abs(&x)); });
    add("UDF_Mult_Or_Last" + n, [x, y] { return Dbl(UDF_Mult_Or_Last(&x, &y)); });
    add("UDF_Power" + n, [x, y] { return Dbl(UDF_Power(&x, &y)); });
    add("UDF_Not_Null" + n, [x] { return Dbl(UDF_Not_Null(&x)); });
    add("UDF_Ceil" + n, [x] { return Int(UDF_Ceil(&x)); });
    add("lrTrim" + n, [s] { return Str(lrTrim(s.c_str())); });
    add("udf_QuotedStrU" + n, [s, mode] { return Str(udf_QuotedStrU(s.c_str(), mode % 2 ? "U" : "")); });
    add("UDF_StrReplace" + n, [s, t, u] { return Str(UDF_StrReplace(s.c_str(), t.substr(0, 3).c_str(), u.c_str())); });
    add("UDF_StrReplace_Utf8" + n,
        [s, t, u] { return Str(UDF_StrReplace_Utf8(s.c_str(), t.substr(0, 2).c_str(), u.c_str())); });
    add("UDF_Integer_In_Words" + n, [a] { return Str(UDF_Integer_In_Words(&a)); });
    add("UDF_Integer_In_Words_New" + n, [a, b, mode] { return Str(UDF_Integer_In_Words_New(&a, &b, &mode)); });
    add("udf_translit" + n, [s] { return Str(udf_translit(s.c_str())); });
    add("UDF_cmp_transcript" + n, [s, t] { return Int(UDF_cmp_transcript(s.c_str(), t.c_str())); });
    add("UDF_UTF8String_Is_Valid" + n, [s, a] { return Int(UDF_UTF8String_Is_Valid(s.c_str(), &a)); });
    add("UDF_Test1" + n, [s, c] {
      const int32_t count = c % 40;
      return Str(UDF_Test1(s.c_str(), &count));
    });
    add("UDF_Test2" + n, [s, c] {
      const int32_t count = c % 40;
      return Str(UDF_Test2(s.c_str(), &count));
    });
    add("UDF_Sleep" + n, [a] {
      const int32_t ms = a > 0 ? a % 2 : a;  // 0 or 1 ms, or a negative count
      return Int(UDF_Sleep(&ms));
    });
  }
  add("UDF_GetChar_1", [] { return Str(UDF_GetChar_1()); });
  add("UDF_GetChar_9", [] { return Str(UDF_GetChar_9()); });
  add("UDF_GetChar_10", [] { return Str(UDF_GetChar_10()); });
  add("UDF_GetChar_13", [] { return Str(UDF_GetChar_13()); });
  add("UDF_DecimalSeparator", [] { return Str(UDF_DecimalSeparator()); });
  add("UDF_ThousandSeparator", [] { return Str(UDF_ThousandSeparator()); });
  return calls;
}

// The module as the server has it: started with translation files beside
// the executable (this test's own directory), stopped at the end.
const platform::Unit kUnits[] = {
    {"System", platform::InitCodePages, platform::FreeCodePages},
    {"SysUtils", platform::InitLocaleSeparators, nullptr},
    {"qir_udf_u8", LoadTranslationTables, FinalizeUnit},
};

class Concurrency : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir = platform::ExecutableDirectory();
    for (int p = 0; p < 4; ++p) {
      std::ofstream f(dir + "udf_trans_p$" + std::to_string(p) + "_l$" + std::to_string(3 - p) + ".ktb");
      for (int k = 0; k < 50; k += 1 + p) f << k << '\x06' << "text " << p << '/' << k << " Щ\n";
      files_.push_back(dir + "udf_trans_p$" + std::to_string(p) + "_l$" + std::to_string(3 - p) + ".ktb");
    }
    ASSERT_TRUE(platform::StartModule(kUnits));
  }
  static void TearDownTestSuite() {
    platform::StopModule(kUnits);
    for (const auto& f : files_) std::filesystem::remove(f);
  }
  static std::vector<std::string> files_;
};
std::vector<std::string> Concurrency::files_;

TEST_F(Concurrency, SixteenThreadsGetTheResultsOfOne) {
  const std::vector<Call> calls = MakeCalls();
  std::vector<std::string> want;
  for (const Call& c : calls) want.push_back(c.run());
  ASSERT_EQ(kx_test::IbUtilBlocksLive(), 0);

  const int rounds = Rounds();
  std::atomic<long> done{0}, wrong{0};
  std::mutex m;
  std::string firstWrong;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread walks the list in an order of its own.
      std::vector<size_t> order(calls.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
      for (int r = 0; r < rounds; ++r) {
        for (size_t i : order) {
          std::string got = calls[i].run();
          done.fetch_add(1, std::memory_order_relaxed);
          if (got != want[i]) {
            wrong.fetch_add(1);
            std::lock_guard<std::mutex> lock(m);
            if (firstWrong.empty()) firstWrong = calls[i].name + ": " + got.substr(0, 60) + " instead of " + want[i].substr(0, 60);
          }
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0) << firstWrong;
  EXPECT_EQ(kx_test::IbUtilBlocksLive(), 0);
  std::printf("%d threads x %ld calls, %zu distinct calls\n", kThreads, done.load() / kThreads, calls.size());
}

// The generator's steps: seed' = seed * 134775813 + 1 (mod 2^32), so a
// draw with n = -1 (read as 2^32 - 1) gives seed - 1 and shows the step.
constexpr uint32_t kMultiplier = 134775813u;
uint32_t Next(uint32_t s) { return s * kMultiplier + 1u; }

TEST_F(Concurrency, RandomDrawsAreDistinctConsecutiveSteps) {
  const int perThread = 20000 * std::min(Rounds(), 4) / 4;
  std::vector<std::vector<uint32_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      seen[t].reserve(static_cast<size_t>(perThread));
      const int32_t all = -1;
      for (int i = 0; i < perThread; ++i) seen[t].push_back(static_cast<uint32_t>(UDF_Random(&all)) + 1u);
    });
  }
  for (auto& th : threads) th.join();
  std::unordered_set<uint32_t> seeds;
  for (const auto& v : seen) seeds.insert(v.begin(), v.end());
  const size_t total = static_cast<size_t>(kThreads) * static_cast<size_t>(perThread);
  // A draw of 0 stands for the seeds 0 and 1 alike; it is too rare to
  // matter, but must not make the test fail.
  if (seeds.count(1u) || seeds.count(0u)) GTEST_SKIP() << "a draw of 0: the step cannot be told";
  ASSERT_EQ(seeds.size(), total) << "two threads drew the same step";
  // One draw has no predecessor among the others: the walk from it must
  // meet every other draw.
  uint32_t inverse = kMultiplier;  // Newton: inverse of an odd number mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
  size_t starts = 0;
  uint32_t first = 0;
  for (uint32_t s : seeds) {
    if (!seeds.count((s - 1u) * inverse)) {
      ++starts;
      first = s;
    }
  }
  ASSERT_EQ(starts, 1u) << "the draws are not one run of the sequence: a step was lost";
  uint32_t s = first;
  for (size_t i = 1; i < total; ++i) {
    s = Next(s);
    ASSERT_TRUE(seeds.count(s)) << "step " << i << " missing";
  }
}

TEST_F(Concurrency, RandomDrawsAreSpreadEvenly) {
  constexpr int kBins = 100;
  const int perThread = 10000;
  std::vector<std::vector<long>> counts(kThreads, std::vector<long>(kBins, 0));
  std::atomic<bool> outOfRange{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const int32_t n = kBins;
      for (int i = 0; i < perThread; ++i) {
        const int32_t r = UDF_Random(&n);
        if (r < 0 || r >= kBins) outOfRange = true;
        else ++counts[t][static_cast<size_t>(r)];
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_FALSE(outOfRange.load());
  // Chi-square with 99 degrees of freedom: mean 99, deviation 14; 200 is
  // more than seven deviations out.
  const double expected = static_cast<double>(kThreads) * perThread / kBins;
  double chi2 = 0;
  for (int b = 0; b < kBins; ++b) {
    long c = 0;
    for (int t = 0; t < kThreads; ++t) c += counts[t][static_cast<size_t>(b)];
    chi2 += (c - expected) * (c - expected) / expected;
  }
  EXPECT_LT(chi2, 200.0);
}

}  // namespace

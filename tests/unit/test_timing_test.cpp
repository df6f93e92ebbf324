// Repeating a string two ways, and the pause.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <thread>

#include "platform/sleep.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;
using Clock = std::chrono::steady_clock;

struct RepeatCase {
  const char* name;
  std::optional<std::string> text;  // nullopt: a null pointer
  int32_t count;
  std::string want;
};

TEST(Repeat, BothEntryPointsGiveTheSameBytes) {
  const std::string da = "\xD0\x94\xD0\xB0";  // Да in UTF-8
  const RepeatCase cases[] = {
      {"three times", "ab", 3, "ababab"},
      {"once", "ab", 1, "ab"},
      {"zero times", "ab", 0, ""},
      {"negative count", "ab", -1, ""},
      {"most negative count", "ab", INT32_MIN, ""},
      {"empty text", "", 5, ""},
      {"null text", std::nullopt, 5, ""},
      {"null text, zero times", std::nullopt, 0, ""},
      {"UTF-8 comes back byte for byte", da, 3, da + da + da},
      {"one byte, not a power of two", "x", 13, std::string(13, 'x')},
      {"three bytes, many times", "abc", 1000, [] {
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "abc";
         return s;
       }()},
      {"bytes that are no UTF-8", "\xFF\x80", 2, "\xFF\x80\xFF\x80"},
  };
  for (const auto& c : cases) {
    const char* text = c.text ? c.text->c_str() : nullptr;
    for (auto* entry : {&UDF_Test1, &UDF_Test2}) {
      auto r = kx_test::Take(entry(text, &c.count));
      ASSERT_FALSE(r.isNull) << c.name;
      EXPECT_TRUE(r.terminated) << c.name;
      EXPECT_EQ(r.bytes, c.want) << (entry == &UDF_Test1 ? "UDF_Test1: " : "UDF_Test2: ") << c.name;
    }
  }
}

// An empty text with the largest count is empty at once, not two billion
// appends of nothing.
TEST(Repeat, EmptyTextWithTheLargestCount) {
  const int32_t count = INT32_MAX;
  for (auto* entry : {&UDF_Test1, &UDF_Test2}) {
    auto r = kx_test::Take(entry("", &count));
    ASSERT_FALSE(r.isNull);
    EXPECT_EQ(r.bytes, "");
  }
}

// A size past 2147483647 bytes with the NUL is refused before any memory is
// asked for: no call of the allocator, and NULL.
TEST(Repeat, TooLongGivesNullWithoutAllocating) {
  struct Case {
    const char* text;
    int32_t count;
  };
  const Case cases[] = {
      {"a", INT32_MAX},          // 2^31 - 1 bytes, 2^31 with the NUL
      {"ab", 1073741824},        // 2^31 + 1
      {"abc", 715827883},        // 2^31 + 2: just past
      {"abcdefgh", INT32_MAX},   // the product overflows 32 bits
  };
  for (const auto& c : cases) {
    for (auto* entry : {&UDF_Test1, &UDF_Test2}) {
      const long before = kx_test::IbUtilMallocCalls();
      EXPECT_EQ(entry(c.text, &c.count), nullptr) << c.text << " x " << c.count;
      EXPECT_EQ(kx_test::IbUtilMallocCalls(), before) << c.text << " x " << c.count;
    }
  }
}

// 3 × 715827882 + 1 = 2147483647: the largest size that may be asked for.
// With an allocator that has no memory, UDF_Test1 asks once and gives NULL
// without writing anything.  (UDF_Test2 would build the 2 GB text first.)
TEST(Repeat, TheLargestSizeIsAskedForAndAFailureGivesNull) {
  const int32_t count = 715827882;
  const long before = kx_test::IbUtilMallocCalls();
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(UDF_Test1("abc", &count), nullptr);
  kx_test::FailIbUtilMallocAfter(std::nullopt);
  EXPECT_EQ(kx_test::IbUtilMallocCalls(), before + 1);
}

TEST(Repeat, NullWhenTheAllocatorFails) {
  const int32_t count = 3;
  for (auto* entry : {&UDF_Test1, &UDF_Test2}) {
    kx_test::FailIbUtilMallocAfter(0);
    EXPECT_EQ(entry("ab", &count), nullptr);
  }
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 0 and negative counts do not pause (-5 read as unsigned would be 49 days;
// to Windows -1 meant "for ever").  The bound only tells a return from a hang.
TEST(Sleep, ZeroAndNegativeCountsReturnAtOnce) {
  for (int32_t ms : {0, -1, -5, INT32_MIN}) {
    const auto start = Clock::now();
    EXPECT_EQ(UDF_Sleep(&ms), 0);
    EXPECT_LT(MillisecondsSince(start), 1000.0) << ms;
  }
}

TEST(Sleep, PausesAtLeastTheCount) {
  const int32_t ms = 50;
  const auto start = Clock::now();
  EXPECT_EQ(UDF_Sleep(&ms), 0);
  EXPECT_GE(MillisecondsSince(start), 50.0);
}

std::atomic<int> g_signals{0};
void CountSignal(int) { g_signals.fetch_add(1); }

// Signals that cut into the pause (a handler without SA_RESTART) do not end
// it early.
TEST(Sleep, SignalsDoNotShortenThePause) {
  struct sigaction action {}, previous{};
  action.sa_handler = CountSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  g_signals = 0;

  const pthread_t sleeper = pthread_self();
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (int i = 0; i < 5 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!done) pthread_kill(sleeper, SIGUSR1);
    }
  });
  const auto start = Clock::now();
  platform::Sleep(100);
  const double elapsed = MillisecondsSince(start);
  done = true;
  sender.join();
  sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_GE(g_signals.load(), 1);
  EXPECT_GE(elapsed, 100.0);
}

}  // namespace

// The unit table's start-up and unload order.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/module.h"

namespace {

// Each unit hook appends its mark here, + for start and - for finish, so one comparison checks
// both which hooks ran and in what order. The tests share it, so each clears it first.
std::string g_log;

void InitA() { g_log += "+A"; }
void FinA() { g_log += "-A"; }
void InitB() { g_log += "+B"; }
void FinB() { g_log += "-B"; }
void InitFail() {
  g_log += "+F";
  throw std::runtime_error("bad file");
}
void FinFail() { g_log += "-F"; }
void InitC() { g_log += "+C"; }
void Hook(int reason) { g_log += "hook" + std::to_string(reason); }
void InitHook() {
  g_log += "+H";
  platform::SetDllProc(Hook);
}

TEST(ModuleLifecycle, InitialisesInOrderAndFinalisesInReverseAfterTheHook) {
  const platform::Unit units[] = {{"A", InitA, FinA}, {"none", nullptr, nullptr}, {"H", InitHook, nullptr}, {"B", InitB, FinB}};
  g_log.clear();
  ASSERT_TRUE(platform::StartModule(units));
  EXPECT_TRUE(platform::ModuleUsable());
  platform::StopModule(units);
  EXPECT_FALSE(platform::ModuleUsable());
  // The unit with two null pointers is passed over without a trace. The hook set by H runs once
  // with reason 0, ahead of the first finaliser.
  EXPECT_EQ(g_log, "+A+H+Bhook0-B-A");
  platform::StopModule(units);  // a second unload does nothing
  EXPECT_EQ(g_log, "+A+H+Bhook0-B-A");
}

TEST(ModuleLifecycle, AFailedUnitStopsTheStartUpAndUnwindsWhatRan) {
  const platform::Unit units[] = {{"A", InitA, FinA}, {"H", InitHook, nullptr}, {"F", InitFail, FinFail}, {"C", InitC, nullptr}};
  g_log.clear();
  EXPECT_FALSE(platform::StartModule(units));
  EXPECT_FALSE(platform::ModuleUsable());
  // F threw, yet its own finaliser still runs, before A's. C was never reached, and H's hook is
  // not called.
  EXPECT_EQ(g_log, "+A+H+F-F-A");
  platform::StopModule(units);  // nothing to do after a failed start-up
  EXPECT_EQ(g_log, "+A+H+F-F-A");
  EXPECT_EQ(platform::GetDllProc(), nullptr);
}

std::string g_reason;
int g_reports = 0;
void Capture(const char* reason) noexcept {
  g_reason = reason;
  ++g_reports;
}

template <class Throw>
std::string ReasonFor(Throw doThrow) {
  static Throw thrower = doThrow;
  const platform::Unit units[] = {{"A", InitA, FinA}, {"U", [] { thrower(); }, nullptr}};
  g_reports = 0;
  EXPECT_FALSE(platform::StartModule(units, Capture));
  EXPECT_EQ(g_reports, 1);
  return g_reason;
}

// The reason a failed start-up reports: the failure's own text, made one
// line of valid UTF-8 and of bounded length, whatever it holds.
TEST(ModuleLifecycle, AFailedStartUpReportsOneLineOfReason) {
  EXPECT_EQ(ReasonFor([] { throw std::runtime_error("f.ktb line 2: empty line"); }), "f.ktb line 2: empty line");
  EXPECT_EQ(ReasonFor([] { throw std::bad_alloc(); }), "out of memory in the start-up of unit U");
  EXPECT_EQ(ReasonFor([] { throw 42; }), "an unknown failure in the start-up of unit U");
  EXPECT_EQ(ReasonFor([] { throw std::runtime_error(""); }), "a failure without a message in the start-up of unit U");
  // Control bytes and bytes of no valid UTF-8 form are escaped; characters
  // (Cyrillic, a four-byte form) are kept.
  EXPECT_EQ(ReasonFor([] { throw std::runtime_error("a\nb\rc\td\x7F" "e\xC2\x85" "f\xFF\xC0\xAF" "g\xED\xA0\x80"); }),
            "a\\x0Ab\\x0Dc\\x09d\\x7Fe\\xC2\\x85f\\xFF\\xC0\\xAFg\\xED\\xA0\\x80");
  EXPECT_EQ(ReasonFor([] { throw std::runtime_error("\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0 \xF0\x9F\x98\x80 \xE2\x84"); }),
            "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0 \xF0\x9F\x98\x80 \\xE2\\x84");
  // A long text is cut between characters and marked.
  const std::string cut = ReasonFor([] { throw std::runtime_error(std::string(2000, 'x') + "\xD0\xA9"); });
  EXPECT_EQ(cut, std::string(platform::kReasonSize - 4, 'x') + "...");
  const std::string cyrillic = ReasonFor([] {
    std::string s = "x";
    for (int i = 0; i < 1000; ++i) s += "\xD0\xA9";
    throw std::runtime_error(s);
  });
  EXPECT_EQ(cyrillic.size(), platform::kReasonSize - 2);  // "x", 509 characters of two bytes, "..."
  EXPECT_EQ(cyrillic.substr(cyrillic.size() - 5), "\xD0\xA9...");
  // Without a report nothing is described, and the start-up fails the same.
  const platform::Unit units[] = {{"F", InitFail, FinFail}};
  g_reports = 0;
  EXPECT_FALSE(platform::StartModule(units));
  EXPECT_EQ(g_reports, 0);
}

TEST(ModuleLifecycle, QuotedTextsShowEveryByte) {
  EXPECT_EQ(platform::QuotedForReason(""), "\"\"");
  EXPECT_EQ(platform::QuotedForReason(" 12 "), "\" 12 \"");
  EXPECT_EQ(platform::QuotedForReason("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(platform::QuotedForReason(std::string("\0\t\xEF\xBB\xBF\xD0\xA9", 7)), "\"\\x00\\x09\\xEF\\xBB\\xBF\\xD0\\xA9\"");
  EXPECT_EQ(platform::QuotedForReason(std::string(33, '9')), "\"" + std::string(32, '9') + "\"... (33 bytes)");
}

}  // namespace

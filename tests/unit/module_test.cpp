// The unit table's start-up and unload order.
#include <gtest/gtest.h>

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

}  // namespace

// Result strings and the boundary every string entry point shares.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_ib_util.h"
#include "udf/boundary.h"
#include "udf/ib_util.h"

namespace {

using kx_test::Take;

TEST(AllocResultString, CopiesTheBytesAndAddsANul) {
  const std::string texts[] = {"", "abc", std::string(1, '\0'), std::string("a\0b", 3), std::string(100000, 'x')};
  for (const auto& t : texts) {
    auto r = Take(ib_util::AllocResultString(t));
    ASSERT_FALSE(r.isNull);
    EXPECT_TRUE(r.terminated);
    EXPECT_EQ(r.bytes, t);
  }
}

TEST(AllocResultString, EqualTextsGiveDistinctBlocks) {
  char* a = ib_util::AllocResultString("abc");
  char* b = ib_util::AllocResultString("abc");
  EXPECT_NE(a, b);
  Take(a);
  Take(b);
}

TEST(AllocResultString, NullWhenTheAllocatorFails) {
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(ib_util::AllocResultString("abc"), nullptr);
  kx_test::FailIbUtilMallocAfter(std::nullopt);
}

TEST(Boundary, AFailureBecomesTheNeutralResult) {
  EXPECT_EQ(qir_udf_u8::StringResult([]() -> std::string { throw std::bad_alloc(); }), nullptr);
  EXPECT_EQ(qir_udf_u8::ValueResult(7, []() -> int { throw std::runtime_error("x"); }), 7);
  EXPECT_EQ(Take(qir_udf_u8::StringResult([] { return std::string("ok"); })).bytes, "ok");
}

}  // namespace

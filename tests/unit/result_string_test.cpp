// Result strings and the boundary every string entry point shares.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_ib_util.h"
#include "udf/boundary.h"
#include "udf/ib_util.h"

namespace {

using kx_test::Take;

TEST(AllocResultString, CopiesTheBytesAndAddsANul) {
  const std::string texts[] = {"", "abc", std::string(1, '\0'), std::string("a\0b", 3), std::string(65535, 'x')};
  for (const auto& t : texts) {
    auto r = Take(ib_util::AllocResultString(t));
    ASSERT_FALSE(r.isNull);
    EXPECT_TRUE(r.terminated);
    EXPECT_EQ(r.bytes, t);
  }
}

// Firebird reads a CSTRING result's length in 16 bits: a longer text would
// reach the user cut modulo 65536 without an error.  It is handed over cut
// to 65535 bytes at most, which the server always refuses with "string
// right truncation", and never in the middle of a UTF-8 form.
TEST(AllocResultString, ALongerTextIsCutSoThatTheServerRefusesIt) {
  const struct {
    std::string text;
    size_t handedOver;
  } cases[] = {
      {std::string(65536, 'x'), 65535},
      {std::string(200000, 'x'), 65535},
      {std::string(65534, 'x') + "\xD0\x94", 65534},          // the cut would split a form
      {std::string(65533, 'x') + "\xE2\x82\xAC" + "y", 65533},  // three bytes
      {std::string(65535, 'x') + "\xD0\x94", 65535},          // the cut lies between forms
  };
  for (const auto& c : cases) {
    auto r = Take(ib_util::AllocResultString(c.text));
    EXPECT_EQ(r.bytes.size(), c.handedOver);
    EXPECT_TRUE(r.bytes == c.text.substr(0, c.handedOver));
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

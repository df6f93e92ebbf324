// Result strings and the boundary every string entry point shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "tests/support/fake_ib_util.h"
#include "udf/boundary.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using kx_test::Take;

TEST(AllocResultString, CopiesTheBytesAndAddsANul) {
  const std::string texts[] = {"", "abc", std::string(1, '\0'), std::string("a\0b", 3), std::string(65535, 'x')};
  for (const auto& t : texts) {
    auto r = Take(ib_util::AllocResultString(t));
    ASSERT_FALSE(r.isNull);
    EXPECT_TRUE(r.terminated);
    EXPECT_EQ(r.blockSize, t.size() + 1);
    EXPECT_EQ(r.bytes, t);
  }
}

// Firebird reads a CSTRING result's length in 16 bits: a longer text would
// reach the user cut modulo 65536 without an error.  It is handed over cut
// to 65535 bytes at most, which the server always refuses with "string
// right truncation", and never in the middle of a UTF-8 form.  The text at
// hand whole (AllocResultString) and the text written into the room given
// (MakeResultString) are cut alike.
TEST(ResultString, ALongerTextIsCutSoThatTheServerRefusesIt) {
  const struct {
    std::string text;
    size_t handedOver;
  } cases[] = {
      {std::string(65535, 'x'), 65535},
      {std::string(65536, 'x'), 65535},
      {std::string(200000, 'x'), 65535},
      {std::string(65534, 'x') + "\xD0\x94", 65534},          // the cut would split a form
      {std::string(65533, 'x') + "\xE2\x82\xAC" + "y", 65533},  // three bytes
      {std::string(65532, 'x') + "\xF0\x9F\x98\x80", 65532},     // four: three steps back at most
      {std::string(65535, 'x') + "\xD0\x94", 65535},          // the cut lies between forms
      {std::string(65536, '\x80'), 65532},                     // no form at all: still three at most
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ib_util::HandedOver(c.text).size(), c.handedOver);
    auto r = Take(ib_util::AllocResultString(c.text));
    EXPECT_EQ(r.blockSize, c.handedOver + 1);
    EXPECT_TRUE(r.bytes == c.text.substr(0, c.handedOver));
    auto w = Take(ib_util::MakeResultString(c.text.size(), [&c](std::span<char> out) noexcept {
      c.text.copy(out.data(), out.size());
    }));
    EXPECT_EQ(w.blockSize, c.handedOver + 1);
    EXPECT_TRUE(w.bytes == c.text.substr(0, c.handedOver));
  }
}

// The writer is called once and given the whole text's room, or for a text
// too long to hand over whole only the window the cut reads: a result of
// two billion bytes costs no more than one of 64 KiB.
TEST(MakeResultString, TheWriterFillsOnlyTheRoomItIsGiven) {
  for (const size_t length : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{2147483646}}) {
    int calls = 0;
    size_t room = 0;
    auto r = Take(ib_util::MakeResultString(length, [&](std::span<char> out) noexcept {
      ++calls;
      room = out.size();
      for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>('a' + i % 26);
    }));
    EXPECT_EQ(calls, 1) << length;
    EXPECT_EQ(room, std::min(length, ib_util::kHandOverWindow)) << length;
    const size_t handedOver = std::min(length, ib_util::kLongestResultText);
    ASSERT_EQ(r.bytes.size(), handedOver) << length;
    EXPECT_TRUE(r.terminated);
    for (size_t i = 0; i < handedOver; ++i) ASSERT_EQ(r.bytes[i], static_cast<char>('a' + i % 26)) << i;
  }
}

TEST(MakeResultString, NullWithoutCallingTheWriterWhenTheAllocatorFails) {
  bool called = false;
  kx_test::FailIbUtilMallocAfter(0);
  EXPECT_EQ(ib_util::MakeResultString(3, [&called](std::span<char>) noexcept { called = true; }), nullptr);
  kx_test::FailIbUtilMallocAfter(std::nullopt);
  EXPECT_FALSE(called);
}

// The server frees every string result (FREE_IT) once it has read it, so
// each call hands over a block of its own, also where every call gives the
// same text (a control character, a separator, an empty result): a block
// handed out twice would be freed twice.  The module does keep one shared
// empty string, UDF_Trans's, which its declaration does not let the server
// free; no other entry point may hand it, or any block, out again.
TEST(ResultString, EveryCallGivesABlockOfItsOwn) {
  const int32_t zero = 0, one = 1, three = 3, letterA = 65;
  const double x = 0;
  const struct {
    const char* name;
    std::function<char*()> call;
  } calls[] = {
      {"UDF_GetChar", [&] { return qir_udf_u8::UDF_GetChar(&letterA); }},
      {"UDF_GetChar_1", qir_udf_u8::UDF_GetChar_1},
      {"UDF_GetChar_9", qir_udf_u8::UDF_GetChar_9},
      {"UDF_GetChar_10", qir_udf_u8::UDF_GetChar_10},
      {"UDF_GetChar_13", qir_udf_u8::UDF_GetChar_13},
      {"UDF_DecimalSeparator", qir_udf_u8::UDF_DecimalSeparator},
      {"UDF_ThousandSeparator", qir_udf_u8::UDF_ThousandSeparator},
      {"UDF_RoundStr", [&] { return qir_udf_u8::UDF_RoundStr(&x, &zero); }},
      {"lrTrim", [] { return qir_udf_u8::lrTrim(""); }},
      {"udf_QuotedStrU", [] { return qir_udf_u8::udf_QuotedStrU("", "U"); }},
      {"UDF_StrReplace", [] { return qir_udf_u8::UDF_StrReplace("", "a", "b"); }},
      {"UDF_StrReplace_Utf8", [] { return qir_udf_u8::UDF_StrReplace_Utf8("", "a", "b"); }},
      {"UDF_Integer_In_Words", [&] { return qir_udf_u8::UDF_Integer_In_Words(&zero); }},
      {"UDF_Integer_In_Words_New", [&] { return qir_udf_u8::UDF_Integer_In_Words_New(&one, &one, &three); }},
      {"udf_translit", [] { return qir_udf_u8::udf_translit(""); }},
      {"UDF_Test1", [&] { return qir_udf_u8::UDF_Test1("", &zero); }},
      {"UDF_Test2", [&] { return qir_udf_u8::UDF_Test2("x", &zero); }},
  };
  for (const auto& c : calls) {
    char* first = c.call();
    char* second = c.call();
    ASSERT_NE(first, nullptr) << c.name;
    ASSERT_NE(first, second) << c.name;
    EXPECT_EQ(Take(first).bytes, Take(second).bytes) << c.name;  // Take stops the test on a block not ib_util_malloc's
  }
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

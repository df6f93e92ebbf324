// The boundary conversions' fast paths against the plain definitions they
// stand for (tests/support/conversion_models.h), over random inputs built to hit the places where fast paths go
// wrong: ASCII runs that end just before, on and after a 16-byte chunk,
// forms split across a chunk's edge, broken forms at every position, bytes
// and units of every range, and every ANSI page the converter has.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/conversion_models.h"
#include "tests/support/fake_ib_util.h"
#include "udf/conversions.h"

namespace {

std::string Hex(std::string_view s) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : s) {
    h += kDigits[c >> 4];
    h += kDigits[c & 15];
    h += ' ';
  }
  return h;
}
std::string Hex(std::u16string_view s) {
  std::string h;
  char buf[8];
  for (char16_t u : s) {
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(u));
    h += buf;
  }
  return h;
}

// Random text in pieces: runs of ASCII of lengths around the chunk size,
// two- and three-byte forms (valid, overlong, surrogates), four-byte forms,
// stray continuation bytes, forms cut short, and bytes of any value.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::string Utf8(size_t pieces) {
    std::string s;
    for (size_t k = 0; k < pieces; ++k) {
      switch (Pick(12)) {
        case 0: case 1: case 2: AsciiRun(s); break;
        case 3: case 4: case 5:  // Cyrillic and the rest of U+0080..U+07FF
          Put2(s, Pick(4) ? 0x400 + Pick(0x60) : 0x80 + Pick(0x780));
          break;
        case 6: Put3(s, Pick(0x10000)); break;
        case 7: s += "\xF0\x9F\x98\x80"; break;  // beyond U+FFFF: empties the text
        case 8: s += static_cast<char>(0x80 + Pick(0x40)); break;  // a stray trail byte
        case 9: s += static_cast<char>(0xC0 + Pick(0x40)); break;  // a lead byte, maybe cut short
        case 10: s += static_cast<char>(Pick(256)); break;
        default: s += std::string(1, '\0'); break;
      }
    }
    return s;
  }

  // Mostly well-formed text, so that the decoded results are not all empty.
  std::string GoodUtf8(size_t pieces) {
    std::string s;
    for (size_t k = 0; k < pieces; ++k) {
      switch (Pick(6)) {
        case 0: case 1: AsciiRun(s); break;
        case 2: case 3: Put2(s, 0x400 + Pick(0x60)); break;
        case 4: Put2(s, 0x80 + Pick(0x780)); break;
        default: Put3(s, Pick(0x10000)); break;
      }
    }
    // Now and then one fault somewhere, which must empty the whole result.
    if (!s.empty() && Pick(8) == 0) s[Pick(static_cast<uint32_t>(s.size()))] = static_cast<char>(Pick(256));
    return s;
  }

  std::string Bytes(size_t n) {
    std::string s;
    while (s.size() < n) {
      if (Pick(3) == 0) {
        AsciiRun(s);
      } else {
        s += static_cast<char>(Pick(256));
      }
    }
    return s;
  }

  std::u16string Units(size_t n) {
    std::u16string s;
    while (s.size() < n) {
      switch (Pick(5)) {
        case 0: case 1: {
          const uint32_t len = Pick(40);
          for (uint32_t i = 0; i < len; ++i) s.push_back(static_cast<char16_t>(0x20 + Pick(0x5F)));
          break;
        }
        case 2: s.push_back(static_cast<char16_t>(0x400 + Pick(0x60))); break;
        case 3: s.push_back(static_cast<char16_t>(0x80 + Pick(0x780))); break;
        default: s.push_back(static_cast<char16_t>(Pick(0x10000))); break;
      }
    }
    return s;
  }

  uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

 private:
  void AsciiRun(std::string& s) {
    static constexpr uint32_t kLengths[] = {1, 2, 7, 15, 16, 17, 31, 32, 33, 48, 100};
    const uint32_t len = kLengths[Pick(std::size(kLengths))];
    for (uint32_t i = 0; i < len; ++i) s += static_cast<char>(Pick(8) ? 0x20 + Pick(0x5F) : Pick(0x80));
  }
  static void Put2(std::string& s, uint32_t u) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  static void Put3(std::string& s, uint32_t u) {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }

  std::mt19937 rng_;
};

// Every page SetAnsiCodePage accepts.
std::vector<uint32_t> AllPages() {
  std::vector<uint32_t> pages;
  for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
    if (platform::SetAnsiCodePage(cp)) pages.push_back(cp);
  platform::SetAnsiCodePage(1251);
  return pages;
}

class ConversionsDiff : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAnsiCodePage(1251); }

  // Every conversion on inputs from one generator, `rounds` of each.
  static void CompareAll(Generator& g, int rounds, size_t maxPieces) {
    for (int r = 0; r < rounds; ++r) {
      const size_t pieces = g.Pick(static_cast<uint32_t>(maxPieces)) + 1;
      const std::string any = g.Utf8(pieces);
      const std::string good = g.GoodUtf8(pieces);
      const std::string bytes = g.Bytes(pieces * 3);
      const std::u16string units = g.Units(pieces * 3);
      for (const std::string& s : {any, good}) {
        ASSERT_EQ(qir_udf_u8::Utf8Decode(s), kx_model::Utf8Decode(s)) << Hex(s);
        ASSERT_EQ(qir_udf_u8::Utf8ToAnsi(s), kx_model::Utf8ToAnsi(s)) << Hex(s);
      }
      ASSERT_EQ(qir_udf_u8::AnsiToUtf8(bytes), kx_model::AnsiToUtf8(bytes)) << Hex(bytes);
      ASSERT_EQ(kx_test::Take(qir_udf_u8::AnsiToUtf8Result(bytes)).bytes, kx_model::AnsiToUtf8(bytes)) << Hex(bytes);
      ASSERT_EQ(kx_test::Take(qir_udf_u8::Utf8EncodeResult(units)).bytes, kx_model::Utf8Encode(units)) << Hex(units);
      ASSERT_EQ(qir_udf_u8::Utf8Encode(units), kx_model::Utf8Encode(units)) << Hex(units);
    }
  }
};

TEST_F(ConversionsDiff, DefaultPageManyInputs) {
  Generator g(20240601);
  CompareAll(g, 4000, 40);
  CompareAll(g, 40, 2000);  // long texts: many chunks in a row
}

TEST_F(ConversionsDiff, EveryPage) {
  const std::vector<uint32_t> pages = AllPages();
  ASSERT_GE(pages.size(), 40u);
  Generator g(7);
  for (uint32_t cp : pages) {
    ASSERT_TRUE(platform::SetAnsiCodePage(cp));
    SCOPED_TRACE(cp);
    CompareAll(g, 150, 30);
  }
}

// Every byte and every unit alone and inside an ASCII chunk, on the pages
// whose ASCII half is not the ASCII of Windows pages if there are any, and
// on all others alike.
TEST_F(ConversionsDiff, EveryByteAndUnitInAndOutOfChunks) {
  for (uint32_t cp : AllPages()) {
    ASSERT_TRUE(platform::SetAnsiCodePage(cp));
    SCOPED_TRACE(cp);
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    const std::string padded = std::string(15, 'a') + allBytes + std::string(17, 'z');
    for (const std::string& s : {allBytes, padded}) {
      ASSERT_EQ(qir_udf_u8::AnsiToUtf8(s), kx_model::AnsiToUtf8(s));
      ASSERT_EQ(kx_test::Take(qir_udf_u8::AnsiToUtf8Result(s)).bytes, kx_model::AnsiToUtf8(s));
    }
    std::u16string allUnits;
    for (unsigned u = 0; u <= 0xFFFF; ++u) allUnits.push_back(static_cast<char16_t>(u));
    const std::string utf8 = kx_model::Utf8Encode(allUnits);
    ASSERT_EQ(qir_udf_u8::Utf8ToAnsi(utf8), kx_model::Utf8ToAnsi(utf8));
  }
}

// n letters, all different within a chunk, so a misplaced byte shows.
std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 58);
  return s;
}

TEST_F(ConversionsDiff, EveryLengthAroundTheChunk) {
  // A non-ASCII character or a broken form at every position of texts
  // 0..70 bytes long.
  for (size_t n = 0; n <= 70; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      for (const char* insert : {"\xD0\x96", "\xE2\x82\xAC", "\xD0", "\x80", "\xF0\x9F\x98\x80"}) {
        std::string s = Letters(n);
        s.insert(at, insert);
        ASSERT_EQ(qir_udf_u8::Utf8Decode(s), kx_model::Utf8Decode(s)) << Hex(s);
        ASSERT_EQ(qir_udf_u8::Utf8ToAnsi(s), kx_model::Utf8ToAnsi(s)) << Hex(s);
        ASSERT_EQ(qir_udf_u8::AnsiToUtf8(s), kx_model::AnsiToUtf8(s)) << Hex(s);
        ASSERT_EQ(kx_test::Take(qir_udf_u8::AnsiToUtf8Result(s)).bytes, kx_model::AnsiToUtf8(s)) << Hex(s);
      }
      const std::string letters = Letters(n);
      const std::u16string w(letters.begin(), letters.end());
      for (char16_t u : {char16_t(0x80), char16_t(0x416), char16_t(0x7FF), char16_t(0x800), char16_t(0xD83D)}) {
        std::u16string x = w;
        x.insert(x.begin() + static_cast<std::ptrdiff_t>(at), u);
        ASSERT_EQ(qir_udf_u8::Utf8Encode(x), kx_model::Utf8Encode(x)) << Hex(x);
        ASSERT_EQ(kx_test::Take(qir_udf_u8::Utf8EncodeResult(x)).bytes, kx_model::Utf8Encode(x)) << Hex(x);
      }
    }
  }
}

// Switching the page back and forth gives each page's own results, not
// those of the page seen before.
TEST_F(ConversionsDiff, PageSwitchesAreSeen) {
  const std::string ansi = "\xC0\xE9\x80 text";
  for (int k = 0; k < 3; ++k) {
    for (uint32_t cp : {1251u, 1252u, 866u}) {
      ASSERT_TRUE(platform::SetAnsiCodePage(cp));
      EXPECT_EQ(qir_udf_u8::AnsiToUtf8(ansi), kx_model::AnsiToUtf8(ansi)) << cp;
      EXPECT_EQ(qir_udf_u8::Utf8ToAnsi("\xD0\x96\xC3\xA9"), kx_model::Utf8ToAnsi("\xD0\x96\xC3\xA9")) << cp;
    }
  }
}

// Many threads reading the same page's tables at once.
TEST_F(ConversionsDiff, ThreadsAgree) {
  ASSERT_TRUE(platform::SetAnsiCodePage(28595));
  Generator g(99);
  std::vector<std::string> inputs;
  for (int i = 0; i < 64; ++i) inputs.push_back(g.GoodUtf8(20));
  std::vector<std::string> expected;
  for (const auto& s : inputs) expected.push_back(kx_model::Utf8ToAnsi(s));
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < 50; ++r)
        for (size_t i = 0; i < inputs.size(); ++i)
          if (qir_udf_u8::Utf8ToAnsi(inputs[i]) != expected[i]) ++mismatches[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

}  // namespace

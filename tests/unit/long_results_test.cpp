// Every string entry point with arguments past 64 KiB: the server takes at
// most 65,535 bytes of a result, so each asks for a block of exactly what it
// hands over and writes nothing past it (the tests' allocator guards every
// block, and ASan watches the guard), and what it hands over is the start
// of its whole result, cut as every Result string is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "routines/uQirRout.h"
#include "tests/support/fake_ib_util.h"
#include "tests/support/text_models.h"
#include "udf/conversions.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;
using kx_model::Quote;
using kx_model::ReplaceAll;
using kx_model::Trim;

// `unit` again and again up to at least `bytes` bytes.
std::string Repeat(std::string_view unit, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += unit;
  return s;
}

// The whole results, by the rules of each entry point in their plainest
// form (tests/support/text_models.h; the conversions are checked on their
// own elsewhere).
std::string Transliterated(std::string_view utf8) {
  std::string joined;
  for (char c : Utf8ToAnsi(utf8)) joined += uQirRout::TranslitView(static_cast<unsigned char>(c));
  return AnsiToUtf8(joined);
}
std::string Repeated(std::string_view t, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += t;
  return s;
}

struct EntryPoint {
  const char* name;
  std::function<char*(const char*)> call;
  std::function<std::string(const std::string&)> whole;
};

const int32_t kOnce = 1, kTwice = 2;
const char* const kShch = "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0";  // "Щука"

const EntryPoint kEntryPoints[] = {
    {"lrTrim", [](const char* t) { return lrTrim(t); }, [](const std::string& t) { return AnsiToUtf8(Trim(t)); }},
    {"udf_QuotedStrU", [](const char* t) { return udf_QuotedStrU(t, ""); }, Quote},
    {"udf_QuotedStrU U", [](const char* t) { return udf_QuotedStrU(t, "U"); },
     [](const std::string& t) { return AnsiToUtf8(Quote(t)); }},
    {"UDF_StrReplace", [](const char* t) { return UDF_StrReplace(t, "a", kShch); },
     [](const std::string& t) {
       return AnsiToUtf8(ReplaceAll<std::string>(Utf8ToAnsi(t), Utf8ToAnsi("a"), Utf8ToAnsi(kShch)));
     }},
    {"UDF_StrReplace Cyrillic", [](const char* t) { return UDF_StrReplace(t, "\xD0\xB0", "a"); },
     [](const std::string& t) { return AnsiToUtf8(ReplaceAll<std::string>(Utf8ToAnsi(t), Utf8ToAnsi("\xD0\xB0"), "a")); }},
    {"UDF_StrReplace_Utf8", [](const char* t) { return UDF_StrReplace_Utf8(t, "a", kShch); },
     [](const std::string& t) { return Utf8Encode(ReplaceAll<std::u16string>(Utf8Decode(t), u"a", Utf8Decode(kShch))); }},
    {"UDF_StrReplace_Utf8 Cyrillic", [](const char* t) { return UDF_StrReplace_Utf8(t, "\xD0\xB0", "a"); },
     [](const std::string& t) { return Utf8Encode(ReplaceAll<std::u16string>(Utf8Decode(t), u"\u0430", u"a")); }},
    {"udf_translit", [](const char* t) { return udf_translit(t); }, Transliterated},
    {"UDF_Test1 once", [](const char* t) { return UDF_Test1(t, &kOnce); }, [](const std::string& t) { return t; }},
    {"UDF_Test1 twice", [](const char* t) { return UDF_Test1(t, &kTwice); },
     [](const std::string& t) { return Repeated(t, 2); }},
    {"UDF_Test2 once", [](const char* t) { return UDF_Test2(t, &kOnce); }, [](const std::string& t) { return t; }},
    {"UDF_Test2 twice", [](const char* t) { return UDF_Test2(t, &kTwice); },
     [](const std::string& t) { return Repeated(t, 2); }},
};

struct Argument {
  const char* name;
  std::string text;
};

const Argument kArguments[] = {
    {"ASCII, 65,536 bytes", std::string(65536, 'a')},
    {"ASCII with apostrophes, 70 KB", Repeat("a cat's hat ", 70000)},
    {"Cyrillic, just past 64 KiB", Repeat("\xD0\x94\xD0\xB0 ", 65536)},  // "Да "
    {"Cyrillic, 100 KB", Repeat("\xD0\xB4\xD0\xB0\xD0\xB0", 100000)},  // "даа"
    {"blanks at both ends", " \t " + Repeat("an 'a' \xD0\x94\xD0\xB0", 80000) + "\n  "},
};

TEST(LongArguments, EveryStringEntryPointHandsOverWhatItAskedFor) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  for (const Argument& a : kArguments) {
    ASSERT_GT(a.text.size(), 65535u) << a.name;
    for (const EntryPoint& e : kEntryPoints) {
      const std::string want(ib_util::HandedOver(e.whole(a.text)));
      const kx_test::ResultBytes r = kx_test::Take(e.call(a.text.c_str()));  // stops the test on a write past the block
      ASSERT_FALSE(r.isNull) << e.name << ", " << a.name;
      EXPECT_TRUE(r.terminated) << e.name << ", " << a.name;
      EXPECT_EQ(r.blockSize, want.size() + 1) << e.name << ", " << a.name;
      EXPECT_TRUE(r.bytes == want) << e.name << ", " << a.name << ": " << r.bytes.size() << " bytes handed over, "
                                   << want.size() << " wanted";
    }
  }
}

}  // namespace

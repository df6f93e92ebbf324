// The library's own UTF-8 rules, quirks included, as the module's
// conversions have them and as the plain definitions that the differential
// test holds them to (tests/support/conversion_models.h) write them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/conversion_models.h"
#include "udf/conversions.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string units;
};

struct Codec {
  const char* name;
  std::u16string (*decode)(std::string_view);
  std::string (*encode)(std::u16string_view);
};

const Codec kCodecs[] = {{"module", qir_udf_u8::Utf8Decode, qir_udf_u8::Utf8Encode},
                         {"model", kx_model::Utf8Decode, kx_model::Utf8Encode}};

TEST(Utf8Decode, Cases) {
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"overlong decodes to its value", "\xC0\xAF", u"/"},
      {"surrogate range gives a lone unit", "\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
      {"text ends inside a form", "\xC3", u""},
      {"second byte not a continuation", "\xC3\x41", u""},
      {"three-byte form cut short", "a\xE2\x82", u""},
      {"four-byte form empties the whole text", "a\xF0\x9F\x98\x80" "b", u""},
      {"lone continuation byte starts a form", "a\x80" "b", u""},
      {"0x80..0x9F lead a two-byte form", "\x81\x81", std::u16string(1, char16_t(0x41))},
      {"0xF0..0xFF lead a three-byte form", "\xFF\xBF\xBF", std::u16string(1, char16_t(0xFFFF))},
      {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"failure after good text loses it all", "\xD0\x94\xD0", u""},
  };
  for (const Codec& codec : kCodecs) {
    for (const auto& c : cases) EXPECT_EQ(codec.decode(c.bytes), c.units) << codec.name << ": " << c.name;
  }
}

TEST(Utf8Encode, Cases) {
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"a surrogate pair becomes two three-byte forms", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
      {"unit 0 becomes a NUL byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"edges", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u007F\u0080\u07FF\u0800\uFFFF"},
  };
  for (const Codec& codec : kCodecs) {
    for (const auto& c : cases) EXPECT_EQ(codec.encode(c.units), c.bytes) << codec.name << ": " << c.name;
  }
}

TEST(Utf8, EveryUnitRoundTrips) {
  std::u16string all;
  for (unsigned u = 0; u <= 0xFFFF; ++u) all.push_back(static_cast<char16_t>(u));
  for (const Codec& codec : kCodecs) EXPECT_EQ(codec.decode(codec.encode(all)), all) << codec.name;
}

}  // namespace

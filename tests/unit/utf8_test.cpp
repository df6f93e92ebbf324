// The library's own UTF-8 rules, quirks included.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace {

// Both tables use this type: the decode test feeds bytes and expects units, the encode test feeds
// units and expects bytes. A string built from a bare literal stops at its first NUL, so the NUL
// rows pass a length of 3.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

TEST(Utf8Decode, Cases) {
  // Overlong and odd leads follow the plain bit arithmetic: 81 81 is (1 << 6) | 1 = 0x41, and FF
  // BF BF fills all 16 bits. Literals such as "\x80" "b" are split because a hex escape would
  // swallow the b as another digit.
  const DecodeCase cases[] = {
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
  for (const auto& c : cases) EXPECT_EQ(platform::Utf8Decode(c.bytes), c.units) << c.name;
}

TEST(Utf8Encode, Cases) {
  // The edges row takes the last and first unit of each length: 7F is one byte, 80 and 7FF are
  // two, 800 and FFFF are three.
  const DecodeCase cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"a surrogate pair becomes two three-byte forms", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
      {"unit 0 becomes a NUL byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"edges", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u007F\u0080\u07FF\u0800\uFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Utf8Encode(c.units), c.bytes) << c.name;
}

TEST(Utf8, EveryUnitRoundTrips) {
  std::u16string all;
  // The counter is wider than char16_t, which would wrap to 0 and never end the loop. Ascending
  // order puts DBFF right before DC00, a surrogate pair that must not merge into a four-byte form,
  // since decoding that would empty the text.
  for (unsigned u = 0; u <= 0xFFFF; ++u) all.push_back(static_cast<char16_t>(u));
  EXPECT_EQ(platform::Utf8Decode(platform::Utf8Encode(all)), all);
}

}  // namespace

// The boundary conversions (udf/conversions.h) with their fast paths.
//
// What the speed buys: the server spends about 4 µs on a UDF call, and these
// conversions take 30 to 60 ns of it on a short text, so on the text of a
// typical row they barely count.  The fast paths (ASCII runs 16 or 64 bytes
// at a time, the ANSI page's flat tables, the encoders' count-then-write
// into one allocation) are there for long texts, where a plain loop through
// the converter costs tens of microseconds (docs/performance.md).  They are
// held to the plain definitions (tests/support/conversion_models.h) by the
// differential test, tests/unit/conversions_diff_test.cpp, on inputs built
// to hit every chunk edge and on every page of the converter.
#include "udf/conversions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"
#include "platform/utf8_form.h"
#include "udf/ib_util.h"

namespace qir_udf_u8 {
namespace {

using platform::AnsiPageTables;

// ---------------------------------------------------------------------------
// ASCII runs, 16 bytes or units at a time.

constexpr size_t kChunk = 16;

#if defined(__SSE2__)
inline bool AsciiBytes16(const unsigned char* p) {
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
}
inline void WidenBytes16(const unsigned char* p, char16_t* o) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
}
inline bool AsciiUnits16(const char16_t* p) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}
// True, with the 16 bytes written, when all 16 units are below 0x80.
inline bool NarrowAscii16(const char16_t* p, unsigned char* o) {
  if (!AsciiUnits16(p)) return false;
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
  return true;
}
#else
inline bool AsciiBytes16(const unsigned char* p) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  return ((a | b) & 0x8080808080808080ull) == 0;
}
inline void WidenBytes16(const unsigned char* p, char16_t* o) {
  for (size_t i = 0; i < kChunk; ++i) o[i] = p[i];
}
inline bool AsciiUnits16(const char16_t* p) {
  unsigned any = 0;
  for (size_t i = 0; i < kChunk; ++i) any |= p[i];
  return any < 0x80;
}
inline bool NarrowAscii16(const char16_t* p, unsigned char* o) {
  if (!AsciiUnits16(p)) return false;
  for (size_t i = 0; i < kChunk; ++i) o[i] = static_cast<unsigned char>(p[i]);
  return true;
}
#endif

// The length of the run of ASCII bytes at the start of p[0..n): 64 bytes
// at a time while they last, then 16, then one.
inline size_t AsciiPrefix(const unsigned char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  while (n - i >= 4 * kChunk) {
    const auto* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                     _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    i += 4 * kChunk;
  }
#endif
  while (n - i >= kChunk && AsciiBytes16(p + i)) i += kChunk;
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// The one loop of every conversion here, over the bytes or units [i, n):
// a chunk of 16 at a time while `chunk` takes it whole, else `rest` one at a
// time to that chunk's end, so that mostly non-ASCII text pays one chunk
// test per 16.
//   chunk(i): when in[i..i+16) is all ASCII (and there is room for it),
//     handles it and returns true; else does nothing and returns false.
//   rest(i, stop): handles in[i..stop) one at a time and returns where the
//     walk goes on, which may lie past `stop` (a UTF-8 form that crosses
//     the chunk's end); n or more ends the walk (the room is full, a form
//     is broken).
// Always inlined: only then do the lambdas' captures (the write position
// above all) stay in registers; called, the walk over Cyrillic text took a
// sixth more instructions.
template <class Chunk, class Rest>
[[gnu::always_inline]] inline void WalkChunks(size_t i, size_t n, Chunk chunk, Rest rest) {
  while (i < n) {
    while (n - i >= kChunk && chunk(i)) i += kChunk;
    i = rest(i, std::min(n, i + kChunk));
  }
}

inline bool IsTrailByte(unsigned char b) { return (b & 0xC0) == 0x80; }

// Copies as much of form[0..length) to o as fits before `end`; false when
// the room ran out first.
inline bool PutWithin(const unsigned char* form, size_t length, unsigned char*& o, const unsigned char* end) {
  for (size_t k = 0; k < length; ++k) {
    if (o == end) return false;
    *o++ = form[k];
  }
  return true;
}

// ---------------------------------------------------------------------------
// UTF-8 to wide or ANSI text.

// The library's UTF-8 decoding (udf/conversions.h) of p[0..n), writing each
// unit through `map`.  False when a form is broken: the caller then returns
// the empty text.  With kAsciiRuns, ASCII chunks are copied as they are:
// only where `map` leaves ASCII unchanged.
template <bool kAsciiRuns, class Out, class Map>
inline bool DecodeUtf8(const unsigned char* p, size_t n, Out*& o, Map map) {
  bool whole = true;
  const auto broken = [&whole, n] {
    whole = false;
    return n;  // ends the walk
  };
  WalkChunks(
      0, n,
      [&](size_t i) {
        if (!kAsciiRuns || !AsciiBytes16(p + i)) return false;
        if constexpr (sizeof(Out) == 2) {
          WidenBytes16(p + i, reinterpret_cast<char16_t*>(o));
        } else {
          std::memcpy(o, p + i, kChunk);
        }
        o += kChunk;
        return true;
      },
      [&](size_t i, size_t stop) {
        while (i < stop) {
          const unsigned b = p[i++];
          if (b < 0x80) {
            *o++ = map(b);
            continue;
          }
          unsigned v = b & 0x3F;
          if (b & 0x20) {
            if (i == n || !IsTrailByte(p[i])) return broken();
            v = (v << 6) | (p[i++] & 0x3F);
          }
          if (i == n || !IsTrailByte(p[i])) return broken();
          v = ((v << 6) | (p[i++] & 0x3F)) & 0xFFFF;
          *o++ = map(v);
        }
        return i;
      });
  return whole;
}

inline const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// ---------------------------------------------------------------------------
// ANSI and wide text to UTF-8: the length first, then the bytes.
//
// The writers fill o[0..end).  kWhole: end - o is the form's exact length,
// as the length functions give it, and all of it is written.  Else the room
// may be shorter (the window that ib_util::MakeResultString asks for of a
// long text) and only its first end - o bytes are written, not a byte
// beyond; the tests that this takes are kept out of the common case.

// The UTF-8 length of ANSI text whose first `from` bytes are ASCII.
size_t AnsiUtf8Length(const AnsiPageTables& t, const unsigned char* p, size_t n, size_t from) {
  size_t length = from;
  WalkChunks(
      from, n,
      [&](size_t i) {
        if (!t.asciiIdentity || !AsciiBytes16(p + i)) return false;
        length += kChunk;
        return true;
      },
      [&](size_t i, size_t stop) {
        for (; i < stop; ++i) length += t.utf8Length[p[i]];
        return stop;
      });
  return length;
}

// Each form is stored as its four padded bytes without a branch on its
// length while four bytes of room remain, the last few one byte at a time.
template <bool kWhole>
void WriteAnsiAsUtf8(const AnsiPageTables& t, const unsigned char* p, size_t n, unsigned char* o,
                     const unsigned char* end) {
  WalkChunks(
      0, n,
      [&](size_t i) {
        if (!t.asciiIdentity || (!kWhole && end - o < static_cast<ptrdiff_t>(kChunk)) || !AsciiBytes16(p + i))
          return false;
        std::memcpy(o, p + i, kChunk);
        o += kChunk;
        return true;
      },
      [&](size_t i, size_t stop) {
        for (; i < stop && end - o >= 4; ++i) {
          std::memcpy(o, t.utf8Form[p[i]], 4);
          o += t.utf8Length[p[i]];
        }
        for (; i < stop; ++i)
          if (!PutWithin(t.utf8Form[p[i]], t.utf8Length[p[i]], o, end)) return n;
        return stop;
      });
}

// The UTF-8 length of wide text.
size_t Utf8Length(const char16_t* s, size_t n) {
  size_t length = 0;
  WalkChunks(
      0, n,
      [&](size_t i) {
        if (!AsciiUnits16(s + i)) return false;
        length += kChunk;
        return true;
      },
      [&](size_t i, size_t stop) {
        for (; i < stop; ++i) length += platform::Utf8FormLength(s[i]);
        return stop;
      });
  return length;
}

// Cut short, it goes straight for as many units as are sure to fit, the
// last few one byte at a time.
template <bool kWhole>
void WriteUtf8(const char16_t* s, size_t n, unsigned char* o, const unsigned char* end) {
  WalkChunks(
      0, n,
      [&](size_t i) {
        if ((!kWhole && end - o < static_cast<ptrdiff_t>(kChunk)) || !NarrowAscii16(s + i, o)) return false;
        o += kChunk;
        return true;
      },
      [&](size_t i, size_t stop) {
        const size_t sure =
            kWhole ? stop : std::min(stop, i + static_cast<size_t>(end - o) / platform::kLongestUtf8Form);
        for (; i < sure; ++i) o = platform::PutUtf8Form(s[i], o);
        for (; i < stop; ++i) {
          unsigned char form[platform::kLongestUtf8Form];
          if (!PutWithin(form, static_cast<size_t>(platform::PutUtf8Form(s[i], form) - form), o, end)) return n;
        }
        return stop;
      });
}

}  // namespace

std::u16string Utf8Decode(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  char16_t* o = out.data();
  if (!DecodeUtf8<true>(Bytes(utf8), utf8.size(), o, [](unsigned u) { return static_cast<char16_t>(u); }))
    return {};
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  const AnsiPageTables& t = platform::AnsiTables();
  // All-ASCII text, the common case, is its own result: one copy.
  if (t.asciiIdentity && AsciiPrefix(Bytes(utf8), utf8.size()) == utf8.size()) return std::string(utf8);
  std::string ansi(utf8.size(), '\0');  // never more characters than bytes
  auto* o = reinterpret_cast<unsigned char*>(ansi.data());
  const auto map = [&t](unsigned u) { return t.fromWide[u]; };
  const bool ok = t.asciiIdentity ? DecodeUtf8<true>(Bytes(utf8), utf8.size(), o, map)
                                  : DecodeUtf8<false>(Bytes(utf8), utf8.size(), o, map);
  if (!ok) return {};
  ansi.resize(static_cast<size_t>(o - reinterpret_cast<unsigned char*>(ansi.data())));
  return ansi;
}

std::string AnsiToUtf8(std::string_view ansi) {
  const AnsiPageTables& t = platform::AnsiTables();
  const unsigned char* p = Bytes(ansi);
  const size_t n = ansi.size();
  const size_t prefix = t.asciiIdentity ? AsciiPrefix(p, n) : 0;
  if (prefix == n && t.asciiIdentity) return std::string(ansi);  // all ASCII: one copy
  const size_t length = AnsiUtf8Length(t, p, n, prefix);
  std::string out(length, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  WriteAnsiAsUtf8<true>(t, p, n, o, o + length);
  return out;
}

// The length of the whole UTF-8 form is counted (a pass over the argument),
// but only what the server is handed is written.
char* AnsiToUtf8Result(std::string_view ansi) noexcept {
  const AnsiPageTables& t = platform::AnsiTables();
  const unsigned char* p = Bytes(ansi);
  const size_t n = ansi.size();
  const size_t prefix = t.asciiIdentity ? AsciiPrefix(p, n) : 0;
  const bool allAscii = t.asciiIdentity && prefix == n;
  const size_t length = AnsiUtf8Length(t, p, n, prefix);
  return ib_util::MakeResultString(length, [&t, p, n, allAscii, length](std::span<char> out) noexcept {
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (allAscii) {
      if (!out.empty()) std::memcpy(o, p, out.size());
    } else if (out.size() == length) {
      WriteAnsiAsUtf8<true>(t, p, n, o, o + length);
    } else {
      WriteAnsiAsUtf8<false>(t, p, n, o, o + out.size());
    }
  });
}

std::string Utf8Encode(std::u16string_view wide) {
  std::string out(Utf8Length(wide.data(), wide.size()), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  WriteUtf8<true>(wide.data(), wide.size(), o, o + out.size());
  return out;
}

char* Utf8EncodeResult(std::u16string_view wide) noexcept {
  const size_t length = Utf8Length(wide.data(), wide.size());
  return ib_util::MakeResultString(length, [wide, length](std::span<char> out) noexcept {
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (out.size() == length) {
      WriteUtf8<true>(wide.data(), wide.size(), o, o + length);
    } else {
      WriteUtf8<false>(wide.data(), wide.size(), o, o + out.size());
    }
  });
}

}  // namespace qir_udf_u8

#include "udf/conversions.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"
#include "udf/ib_util.h"

namespace qir_udf_u8 {
namespace {

// ---------------------------------------------------------------------------
// The ANSI page as flat tables.  The converter answers one character at a
// time through a call; the conversions here need a plain load per
// character, so each page's answers are gathered once, through the
// converter itself (so they are its answers by construction), and kept for
// the life of the module.  At most one set per page ever exists.

struct PageTables {
  uint32_t codePage = 0;
  // Bytes and units 0..7F are themselves both ways: ASCII runs are copied.
  bool asciiIdentity = false;
  char16_t toWide[256] = {};
  // The UTF-8 form of toWide[b], padded to four bytes, and its length.
  unsigned char utf8Form[256][4] = {};
  uint8_t utf8Length[256] = {};
  unsigned char fromWide[0x10000] = {};
};

std::unique_ptr<PageTables> BuildTables(uint32_t cp) {
  auto t = std::make_unique<PageTables>();
  t->codePage = cp;
  char bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  // The page is single-byte: one unit per byte.  The calls cannot fail for
  // a page the converter has, and AnsiCodePage() is always one of those.
  platform::MultiByteToWideChar(cp, bytes, 256, t->toWide, 256);
  auto units = std::make_unique<char16_t[]>(0x10000);
  for (unsigned u = 0; u < 0x10000; ++u) units[u] = static_cast<char16_t>(u);
  platform::WideCharToMultiByte(cp, units.get(), 0x10000, reinterpret_cast<char*>(t->fromWide), 0x10000);

  bool identity = true;
  for (unsigned b = 0; b < 0x80; ++b) identity = identity && t->toWide[b] == b && t->fromWide[b] == b;
  t->asciiIdentity = identity;
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned u = t->toWide[b];
    unsigned char* f = t->utf8Form[b];
    if (u < 0x80) {
      f[0] = static_cast<unsigned char>(u);
      t->utf8Length[b] = 1;
    } else if (u < 0x800) {
      f[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
      f[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
      t->utf8Length[b] = 2;
    } else {
      f[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
      f[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
      f[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
      t->utf8Length[b] = 3;
    }
  }
  return t;
}

// Without locks: a thread that finds no tables for the page builds them and
// publishes them in a free slot; when another thread won the slot for the
// same page meanwhile, the loser's copy is dropped.  The converter has
// fewer pages than slots.
constexpr int kSlots = 64;
constinit std::atomic<const PageTables*> g_slots[kSlots] = {};
constinit std::atomic<const PageTables*> g_current{nullptr};

const PageTables& TablesSlow(uint32_t cp) {
  std::unique_ptr<PageTables> built;
  for (int i = 0; i < kSlots; ++i) {
    const PageTables* t = g_slots[i].load(std::memory_order_acquire);
    while (t == nullptr) {
      if (!built) built = BuildTables(cp);
      const PageTables* expected = nullptr;
      if (g_slots[i].compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel)) {
        t = built.release();
      } else {
        t = expected;
      }
    }
    if (t->codePage == cp) {
      g_current.store(t, std::memory_order_release);
      return *t;
    }
  }
  // The converter has fewer pages than there are slots; were it ever to
  // outgrow them, the call fails as for exhausted memory.
  throw std::bad_alloc();
}

// The tables of the process's ANSI page as it is now (tests switch it).
inline const PageTables& Tables() {
  const uint32_t cp = platform::AnsiCodePage();
  const PageTables* t = g_current.load(std::memory_order_acquire);
  if (t != nullptr && t->codePage == cp) [[likely]]
    return *t;
  return TablesSlow(cp);
}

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
// True, with the 16 bytes written, when all 16 units are below 0x80.
inline bool NarrowAscii16(const char16_t* p, unsigned char* o) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
  return true;
}
inline bool AsciiUnits16(const char16_t* p) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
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

// ---------------------------------------------------------------------------
// The library's UTF-8 decoding (platform/utf8.h), one pass, writing each
// unit through `put`.  False when a form is broken: the caller then returns
// the empty text.  After a chunk that is not all ASCII, the next 16 bytes go
// one form at a time before the next chunk test, so mostly non-ASCII text
// pays one test per 16 bytes.
template <bool kAsciiRuns, class Out, class Map>
inline bool DecodeUtf8(const unsigned char* p, const unsigned char* end, Out*& o, Map map) {
  while (p != end) {
    const unsigned char* stop = end;
    if constexpr (kAsciiRuns) {
      while (static_cast<size_t>(end - p) >= kChunk && AsciiBytes16(p)) {
        if constexpr (sizeof(Out) == 2) {
          WidenBytes16(p, reinterpret_cast<char16_t*>(o));
        } else {
          std::memcpy(o, p, kChunk);
        }
        p += kChunk;
        o += kChunk;
      }
      if (static_cast<size_t>(end - p) > kChunk) stop = p + kChunk;
    }
    while (p < stop) {
      const unsigned b = *p++;
      if (b < 0x80) {
        *o++ = map(b);
        continue;
      }
      unsigned v = b & 0x3F;
      if (b & 0x20) {
        if (p == end || (*p & 0xC0) != 0x80) return false;
        v = (v << 6) | (*p++ & 0x3F);
      }
      if (p == end || (*p & 0xC0) != 0x80) return false;
      v = ((v << 6) | (*p++ & 0x3F)) & 0xFFFF;
      *o++ = map(v);
    }
  }
  return true;
}

inline const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

std::u16string Utf8Decode(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  char16_t* o = out.data();
  if (!DecodeUtf8<true>(Bytes(utf8), Bytes(utf8) + utf8.size(), o,
                        [](unsigned u) { return static_cast<char16_t>(u); }))
    return {};
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::u16string AnsiToWide(std::string_view ansi) {
  const PageTables& t = Tables();
  std::u16string wide(ansi.size(), u'\0');
  const unsigned char* p = Bytes(ansi);
  const size_t n = ansi.size();
  char16_t* o = wide.data();
  size_t i = 0;
  while (i < n) {
    if (t.asciiIdentity && n - i >= kChunk && AsciiBytes16(p + i)) {
      WidenBytes16(p + i, o + i);
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    for (; i < stop; ++i) o[i] = t.toWide[p[i]];
  }
  return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
  const PageTables& t = Tables();
  std::string ansi(wide.size(), '\0');
  const char16_t* s = wide.data();
  const size_t n = wide.size();
  auto* o = reinterpret_cast<unsigned char*>(ansi.data());
  size_t i = 0;
  while (i < n) {
    if (t.asciiIdentity && n - i >= kChunk && NarrowAscii16(s + i, o + i)) {
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    for (; i < stop; ++i) o[i] = t.fromWide[s[i]];
  }
  return ansi;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  const PageTables& t = Tables();
  // All-ASCII text, the common case, is its own result: one copy.
  if (t.asciiIdentity && AsciiPrefix(Bytes(utf8), utf8.size()) == utf8.size()) return std::string(utf8);
  std::string ansi(utf8.size(), '\0');  // never more characters than bytes
  auto* o = reinterpret_cast<unsigned char*>(ansi.data());
  const auto map = [&t](unsigned u) { return t.fromWide[u]; };
  const unsigned char* p = Bytes(utf8);
  const unsigned char* end = p + utf8.size();
  const bool ok = t.asciiIdentity ? DecodeUtf8<true>(p, end, o, map) : DecodeUtf8<false>(p, end, o, map);
  if (!ok) return {};
  ansi.resize(static_cast<size_t>(o - reinterpret_cast<unsigned char*>(ansi.data())));
  return ansi;
}

namespace {

// The UTF-8 length of ANSI text whose first `from` bytes are ASCII.
size_t AnsiUtf8Length(const PageTables& t, const unsigned char* p, size_t n, size_t from) {
  size_t length = from;
  size_t i = from;
  while (i < n) {
    if (t.asciiIdentity && n - i >= kChunk && AsciiBytes16(p + i)) {
      length += kChunk;
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    for (; i < stop; ++i) length += t.utf8Length[p[i]];
  }
  return length;
}

// Writes the UTF-8 form of ANSI text into o[0..end).  kWhole: end - o is
// the form's exact length, as AnsiUtf8Length gives it, and all of it is
// written.  Else the room may be shorter (the window that
// ib_util::MakeResultString asks for of a long text) and only its first
// end - o bytes are written, not a byte beyond; the tests that this takes
// are kept out of the common case.  Each form is stored as four bytes
// without a branch on its length while four bytes of room remain, the last
// few one byte at a time.
template <bool kWhole>
void WriteAnsiAsUtf8(const PageTables& t, const unsigned char* p, size_t n, unsigned char* o, unsigned char* end) {
  size_t i = 0;
  while (i < n && (kWhole || o != end)) {
    if (t.asciiIdentity && n - i >= kChunk && (kWhole || end - o >= static_cast<ptrdiff_t>(kChunk)) &&
        AsciiBytes16(p + i)) {
      std::memcpy(o, p + i, kChunk);
      o += kChunk;
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    for (; i < stop && end - o >= 4; ++i) {
      std::memcpy(o, t.utf8Form[p[i]], 4);
      o += t.utf8Length[p[i]];
    }
    for (; i < stop && (kWhole || o != end); ++i) {
      const unsigned char* form = t.utf8Form[p[i]];
      for (unsigned k = 0; k < t.utf8Length[p[i]] && (kWhole || o != end); ++k) *o++ = form[k];
    }
  }
}

// The UTF-8 length of wide text.
size_t Utf8Length(const char16_t* s, size_t n) {
  size_t length = 0;
  size_t i = 0;
  while (i < n) {
    if (n - i >= kChunk && AsciiUnits16(s + i)) {
      length += kChunk;
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    for (; i < stop; ++i) length += s[i] < 0x80 ? 1 : s[i] < 0x800 ? 2 : 3;
  }
  return length;
}

// Writes the UTF-8 form of one unit at o and moves o past it.
inline void PutUtf8(unsigned u, unsigned char*& o) {
  if (u < 0x80) {
    *o++ = static_cast<unsigned char>(u);
  } else if (u < 0x800) {
    *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
    *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
  } else {
    *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
    *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
    *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
  }
}

// Writes the UTF-8 encoding of wide text into o[0..end), whole or only its
// first end - o bytes, as WriteAnsiAsUtf8 does.  Cut short, it goes straight
// for as many units as are sure to fit (three bytes each at most), the last
// few one byte at a time.
template <bool kWhole>
void WriteUtf8(const char16_t* s, size_t n, unsigned char* o, unsigned char* end) {
  size_t i = 0;
  while (i < n && (kWhole || o != end)) {
    if (n - i >= kChunk && (kWhole || end - o >= static_cast<ptrdiff_t>(kChunk)) && NarrowAscii16(s + i, o)) {
      o += kChunk;
      i += kChunk;
      continue;
    }
    const size_t stop = n - i > kChunk ? i + kChunk : n;
    const size_t sure = kWhole ? stop : std::min(stop, i + static_cast<size_t>(end - o) / 3);
    for (; i < sure; ++i) PutUtf8(s[i], o);
    if constexpr (!kWhole) {
      for (; i < stop && o != end; ++i) {
        unsigned char form[3];
        unsigned char* f = form;
        PutUtf8(s[i], f);
        for (const unsigned char* k = form; k != f && o != end; ++k) *o++ = *k;
      }
    }
  }
}

}  // namespace

void ReleaseConversionTables() noexcept {
  g_current.store(nullptr, std::memory_order_release);
  for (auto& slot : g_slots) delete slot.exchange(nullptr, std::memory_order_acq_rel);
}

std::string AnsiToUtf8(std::string_view ansi) {
  const PageTables& t = Tables();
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
  const PageTables* tables;
  try {
    tables = &Tables();
  } catch (...) {
    return nullptr;  // the tables could not be built: no memory
  }
  const PageTables& t = *tables;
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

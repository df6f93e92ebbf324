// The Windows code-page converter: single-byte pages from the generated
// tables, UTF-8 as Windows does it, and the process's ANSI/OEM choice with
// the ANSI page's flat tables.
#include "platform/codepage.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/codepage_tables.h"
#include "platform/module.h"
#include "platform/utf8_form.h"

namespace platform {
namespace {

// The process's pages.  Constant-initialised, so they hold the defaults
// before any code of the module runs; InitCodePages sets them once at load,
// and from then on they are only read.  g_ansiPage keeps the ANSI page's
// generated tables at hand, so that the converter need not look them up;
// g_ansiTables, the flat tables made from them, exist from the first
// SetAnsiCodePage (at load, InitCodePages's) to FreeCodePages.
constinit cptables::SingleBytePage g_ansiPage = {1251, cptables::kToWide1251, cptables::kFromWide1251};
constinit uint32_t g_oemCp = 866;
constinit const AnsiPageTables* g_ansiTables = nullptr;

constexpr uint32_t kDefaultAnsiCp = 1251;
constexpr char16_t kReplacement = 0xFFFD;

const cptables::SingleBytePage* FindPage(uint32_t cp) {
  int lo = 0;
  int hi = cptables::kPageCount;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const uint32_t here = cptables::kPages[mid].codePage;
    if (here == cp) return &cptables::kPages[mid];
    if (here < cp) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return nullptr;
}

uint32_t Resolve(uint32_t cp) {
  if (cp == kCpAcp || cp == kCpThreadAcp) return g_ansiPage.codePage;
  if (cp == kCpOemCp) return g_oemCp;
  return cp;
}

// The tables of a resolved single-byte page; null for any other.
const cptables::SingleBytePage* SingleBytePageOf(uint32_t cp) {
  return cp == g_ansiPage.codePage ? &g_ansiPage : FindPage(cp);
}

// The OEM page that Windows pairs with each ANSI page.  A page chosen as
// ANSI that Windows never uses as one (a DOS or ISO page) is its own OEM
// page: that brings in no page the user did not name.
uint32_t OemPartner(uint32_t ansi) {
  switch (ansi) {
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 850;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    default: return ansi;  // 874 and 1258 are their own OEM pages too
  }
}

unsigned char FromWide(const uint8_t* index, char16_t u) {
  return cptables::kFromWideBlocks[index[u >> 8]][u & 0xFF];
}

std::unique_ptr<AnsiPageTables> BuildAnsiTables(const cptables::SingleBytePage& page) {
  auto t = std::make_unique<AnsiPageTables>();  // zeros: the forms' padding
  for (unsigned high = 0; high < 0x100; ++high)
    std::memcpy(t->fromWide + (high << 8), cptables::kFromWideBlocks[page.fromWide[high]], 0x100);
  bool identity = true;
  for (unsigned b = 0; b < 0x100; ++b) {
    const char16_t u = page.toWide[b];
    t->toWide[b] = u;
    t->utf8Length[b] = static_cast<uint8_t>(PutUtf8Form(u, t->utf8Form[b]) - t->utf8Form[b]);
    if (b < 0x80) identity = identity && u == b && t->fromWide[b] == b;
  }
  t->asciiIdentity = identity;
  return t;
}

// UTF-8 -> UTF-16 as Windows does it: every maximal subpart of an ill-formed
// sequence (a lead byte with the trail bytes that could still have
// continued it) becomes one U+FFFD, and the byte that broke it is read
// again.  Without kWrite it only counts.  The count never exceeds n.
template <bool kWrite>
int DecodeUtf8(const unsigned char* s, int n, char16_t* out) {
  int count = 0;
  auto put = [&](char16_t u) {
    if constexpr (kWrite) out[count] = u;
    ++count;
  };
  int i = 0;
  while (i < n) {
    const unsigned b = s[i++];
    if (b < 0x80) {
      put(static_cast<char16_t>(b));
      continue;
    }
    const Utf8Lead lead = Utf8LeadOf(static_cast<unsigned char>(b));
    if (lead.trail < 0) {
      put(kReplacement);  // a trail byte, C0, C1 or F5..FF on its own
      continue;
    }
    const int need = lead.trail;
    uint32_t value = b & (0x3Fu >> need);  // the lead byte's bits of the value
    unsigned lo = lead.firstLo;
    unsigned hi = lead.firstHi;
    bool complete = true;
    for (int k = 0; k < need; ++k) {
      if (i >= n || s[i] < lo || s[i] > hi) {
        complete = false;
        break;
      }
      value = (value << 6) | (s[i] & 0x3F);
      ++i;
      lo = 0x80;
      hi = 0xBF;
    }
    if (!complete) {
      put(kReplacement);
    } else if (value >= 0x10000) {
      value -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (value >> 10)));
      put(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
      put(static_cast<char16_t>(value));
    }
  }
  return count;
}

// UTF-16 -> UTF-8: a surrogate pair as one four-byte form, a lone surrogate
// as U+FFFD (EF BF BD).  Counts in 64 bits: three bytes a unit can pass
// INT_MAX.
template <bool kWrite>
int64_t EncodeUtf8(const char16_t* s, int n, char* out) {
  int64_t count = 0;
  for (int i = 0; i < n; ++i) {
    char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        const uint32_t v = 0x10000 + ((u - 0xD800u) << 10) + (s[++i] - 0xDC00u);
        if constexpr (kWrite) {
          auto* o = reinterpret_cast<unsigned char*>(out + count);
          o[0] = static_cast<unsigned char>(0xF0 | (v >> 18));
          o[1] = static_cast<unsigned char>(0x80 | ((v >> 12) & 0x3F));
          o[2] = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
          o[3] = static_cast<unsigned char>(0x80 | (v & 0x3F));
        }
        count += 4;
        continue;
      }
      u = kReplacement;
    }
    // Below U+10000 a unit's form is the library's own.
    if constexpr (kWrite) PutUtf8Form(u, reinterpret_cast<unsigned char*>(out + count));
    count += static_cast<int64_t>(Utf8FormLength(u));
  }
  return count;
}

// The common checks of both conversions; false means "return 0".
bool ValidArguments(const void* src, int srcLen, const void* dst, int dstLen) {
  if (srcLen <= 0 || src == nullptr || dstLen < 0) return false;
  if (dstLen > 0 && dst == nullptr) return false;
  return true;
}

}  // namespace

void InitCodePages() {
  const char* value = std::getenv("KX_UDF_ANSI_CODEPAGE");
  if (value == nullptr) {
    SetAnsiCodePage(kDefaultAnsiCp);
    return;
  }
  // Plain decimal digits only: a sign, blanks or an empty value are mistakes
  // the administrator should hear about, not something to guess around.
  uint32_t cp = 0;
  bool number = *value != '\0';
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') {
      number = false;
      break;
    }
    if (cp <= 0xFFFF) cp = cp * 10 + static_cast<uint32_t>(*p - '0');  // stays > 0xFFFF once there
  }
  if (!number || !SetAnsiCodePage(cp)) {
    throw std::runtime_error("KX_UDF_ANSI_CODEPAGE=" + QuotedForReason(value) +
                             " is not a single-byte code page this library has (such as 1251, 1252 or 866)");
  }
}

bool SetAnsiCodePage(uint32_t cp) {
  // 0, 1 and 3 name no page of their own, so they are never found here.
  const cptables::SingleBytePage* page = FindPage(cp);
  if (page == nullptr) return false;
  std::unique_ptr<AnsiPageTables> tables = BuildAnsiTables(*page);  // the one step that can fail
  // Only at load or in a test: nothing reads the state meanwhile.
  g_ansiPage = *page;
  g_oemCp = OemPartner(cp);
  delete g_ansiTables;
  g_ansiTables = tables.release();
  return true;
}

void FreeCodePages() noexcept {
  delete g_ansiTables;
  g_ansiTables = nullptr;
}

const AnsiPageTables& AnsiTables() noexcept { return *g_ansiTables; }

uint32_t AnsiCodePage() { return g_ansiPage.codePage; }
uint32_t OemCodePage() { return g_oemCp; }

bool IsKnownCodePage(uint32_t cp) {
  cp = Resolve(cp);
  return cp == kCpUtf8 || FindPage(cp) != nullptr;
}

bool IsSingleByteCodePage(uint32_t cp) { return FindPage(Resolve(cp)) != nullptr; }

// A destination that is too small gets nothing written: the size is known
// before the first unit is stored.
int MultiByteToWideChar(uint32_t cp, const char* src, int srcLen, char16_t* dst, int dstLen) {
  if (!ValidArguments(src, srcLen, dst, dstLen)) return 0;
  cp = Resolve(cp);
  const auto* bytes = reinterpret_cast<const unsigned char*>(src);
  if (cp == kCpUtf8) {
    // At most one unit per byte, so a destination of srcLen units always fits.
    if (dstLen >= srcLen) return DecodeUtf8<true>(bytes, srcLen, dst);
    const int needed = DecodeUtf8<false>(bytes, srcLen, nullptr);
    if (dstLen == 0) return needed;
    if (needed > dstLen) return 0;
    return DecodeUtf8<true>(bytes, srcLen, dst);
  }
  const cptables::SingleBytePage* page = SingleBytePageOf(cp);
  if (page == nullptr) return 0;
  if (dstLen == 0) return srcLen;
  if (dstLen < srcLen) return 0;
  const char16_t* toWide = page->toWide;
  for (int i = 0; i < srcLen; ++i) dst[i] = toWide[bytes[i]];
  return srcLen;
}

int WideCharToMultiByte(uint32_t cp, const char16_t* src, int srcLen, char* dst, int dstLen) {
  if (!ValidArguments(src, srcLen, dst, dstLen)) return 0;
  cp = Resolve(cp);
  if (cp == kCpUtf8) {
    // At most three bytes per unit (a pair takes four for two units).
    if (dstLen > 0 && static_cast<int64_t>(dstLen) >= 3 * static_cast<int64_t>(srcLen)) {
      return static_cast<int>(EncodeUtf8<true>(src, srcLen, dst));
    }
    const int64_t needed = EncodeUtf8<false>(src, srcLen, nullptr);
    if (needed > INT_MAX) return 0;  // no int can report it
    if (dstLen == 0) return static_cast<int>(needed);
    if (needed > dstLen) return 0;
    return static_cast<int>(EncodeUtf8<true>(src, srcLen, dst));
  }
  const cptables::SingleBytePage* page = SingleBytePageOf(cp);
  if (page == nullptr) return 0;
  // One byte per unit: each unit on its own, so a surrogate pair (which no
  // single-byte page holds) gives two default characters.
  if (dstLen == 0) return srcLen;
  if (dstLen < srcLen) return 0;
  const uint8_t* fromWide = page->fromWide;  // loaded once: the bytes written could alias it
  for (int i = 0; i < srcLen; ++i) dst[i] = static_cast<char>(FromWide(fromWide, src[i]));
  return srcLen;
}

}  // namespace platform

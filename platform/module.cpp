#include "platform/module.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>

#include "platform/utf8_form.h"

namespace platform {
namespace {

DllProcHook g_dllProc = nullptr;
std::atomic<bool> g_usable{false};

void FinalizeDownFrom(std::span<const Unit> units, std::size_t count) noexcept {
  while (count > 0) {
    const Unit& u = units[--count];
    if (u.finalize) {
      try {
        u.finalize();
      } catch (...) {
        // A finalisation has nothing to report to; go on with the others.
      }
    }
  }
}

// The length of the valid UTF-8 form of a printable character at `s` (no
// overlong form, surrogate or value beyond U+10FFFF, no C1 control), 0 for
// anything else.
std::size_t PrintableUtf8Length(const unsigned char* s) {
  const unsigned b = s[0];
  if (b >= 0x20 && b < 0x7F) return 1;
  const Utf8Lead lead = Utf8LeadOf(s[0]);
  if (lead.trail <= 0) return 0;  // an ASCII control, DEL, or no lead byte
  const std::size_t need = static_cast<std::size_t>(lead.trail);
  unsigned lo = lead.firstLo, hi = lead.firstHi;
  if (b == 0xC2) lo = 0xA0;  // U+0080..U+009F are controls
  for (std::size_t k = 1; k <= need; ++k) {
    if (s[k] < lo || s[k] > hi) return 0;  // a NUL ends the text here too
    lo = 0x80;
    hi = 0xBF;
  }
  return need + 1;
}

// The escape \xNN that a reason shows for a byte it cannot show as it is.
std::array<char, 4> HexEscape(unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
}

// Builds a reason in a fixed buffer, so that a start-up that failed for
// want of memory can still say so.
class ReasonBuffer {
 public:
  explicit ReasonBuffer(char (&out)[kReasonSize]) : out_(out) { out_[0] = '\0'; }

  // Appends `text` as one line: a control byte or a byte that is no part of
  // a valid UTF-8 form becomes \xNN.  A text that does not fit is cut
  // between characters and ends with "...".
  void Append(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s && !full_) {
      if (const std::size_t n = PrintableUtf8Length(s); n > 0) {
        Put(reinterpret_cast<const char*>(s), n);
        s += n;
      } else {
        Put(HexEscape(*s++).data(), 4);
      }
    }
  }

 private:
  static constexpr char kCut[] = "...";

  void Put(const char* piece, std::size_t n) {
    // Room for the mark of a cut is always kept.
    if (len_ + n + sizeof kCut > kReasonSize) {
      std::memcpy(out_ + len_, kCut, sizeof kCut);
      len_ += sizeof kCut - 1;
      full_ = true;
      return;
    }
    std::memcpy(out_ + len_, piece, n);
    len_ += n;
    out_[len_] = '\0';
  }

  char* out_;
  std::size_t len_ = 0;
  bool full_ = false;
};

// The reason for the exception being handled, from inside its handler.
void DescribeCurrentException(const Unit& unit, char (&out)[kReasonSize]) noexcept {
  ReasonBuffer reason(out);
  try {
    throw;
  } catch (const std::bad_alloc&) {
    reason.Append("out of memory in the start-up of unit ");
    reason.Append(unit.name);
  } catch (const std::exception& e) {
    const char* what = e.what();
    if (what && *what) {
      reason.Append(what);
    } else {
      reason.Append("a failure without a message in the start-up of unit ");
      reason.Append(unit.name);
    }
  } catch (...) {
    reason.Append("an unknown failure in the start-up of unit ");
    reason.Append(unit.name);
  }
}

}  // namespace

void SetDllProc(DllProcHook hook) { g_dllProc = hook; }
DllProcHook GetDllProc() { return g_dllProc; }

bool StartModule(std::span<const Unit> units, StartUpReport report) noexcept {
  g_usable.store(false, std::memory_order_release);
  for (std::size_t i = 0; i < units.size(); ++i) {
    try {
      if (units[i].initialize) units[i].initialize();
    } catch (...) {
      // Described here, inside the handler, where the exception can be
      // thrown again to be looked at.
      char reason[kReasonSize];
      if (report) DescribeCurrentException(units[i], reason);
      FinalizeDownFrom(units, i + 1);
      g_dllProc = nullptr;
      if (report) report(reason);
      return false;
    }
  }
  g_usable.store(true, std::memory_order_release);
  return true;
}

void StopModule(std::span<const Unit> units) noexcept {
  // The atomic exchange lets a single caller see true, so a repeated stop finalises nothing twice.
  if (!g_usable.exchange(false, std::memory_order_acq_rel)) return;
  if (DllProcHook hook = g_dllProc) {
    try {
      hook(kDllProcessDetach);
    } catch (...) {
    }
  }
  FinalizeDownFrom(units, units.size());
  g_dllProc = nullptr;
}

bool ModuleUsable() noexcept { return g_usable.load(std::memory_order_acquire); }

std::string QuotedForReason(std::string_view text) {
  std::string out = "\"";
  for (const char c : text.substr(0, kQuotedBytes)) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out.append(HexEscape(b).data(), 4);
    }
  }
  out += '"';
  if (text.size() > kQuotedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace platform

#include "platform/replace_all.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Knuth-Morris-Pratt: the text is read once, and after a mismatch the
// pattern slides by its own borders instead of the scan going back, so a
// pattern like "aaab" in "aaaa...a" costs no more than any other.  While
// nothing is matched, the search jumps to the next unit equal to the
// pattern's first one (memchr for bytes).  After an occurrence the matching
// starts afresh, which keeps occurrences from overlapping.  Whatever goes
// into the result is cut at `limit`, and the scan ends once it is full.
template <class CharT>
std::basic_string<CharT> ReplaceAllUnits(std::basic_string_view<CharT> text, std::basic_string_view<CharT> pattern,
                                         std::basic_string_view<CharT> replacement, size_t limit) {
  using Traits = std::char_traits<CharT>;
  const size_t n = text.size();
  const size_t m = pattern.size();
  std::basic_string<CharT> out;
  if (m == 0 || m > n) {
    out.assign(text.substr(0, limit));
    return out;
  }
  // Appends what fits below the limit; false once the result is full.
  const auto put = [&out, limit](const CharT* units, size_t count) {
    out.append(units, std::min(count, limit - out.size()));
    return out.size() < limit;
  };

  // border[i]: the length of the longest proper prefix of pattern[0..i]
  // that is also its suffix.
  std::vector<size_t> border(m, 0);
  for (size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    border[i] = k;
  }

  out.reserve(std::min(n, limit));
  const CharT* data = text.data();
  size_t copied = 0;   // text[0, copied) is in `out` already
  size_t matched = 0;  // units of the pattern matched just before i
  size_t i = 0;
  while (i < n) {
    if (matched == 0) {
      if (n - i < m) break;  // no room left for an occurrence
      const CharT* hit = Traits::find(data + i, n - i - m + 1, pattern[0]);
      if (!hit) break;
      i = static_cast<size_t>(hit - data) + 1;
      matched = 1;
    } else if (data[i] == pattern[matched]) {
      ++i;
      ++matched;
    } else {
      matched = border[matched - 1];
      continue;
    }
    if (matched == m) {
      if (!put(data + copied, i - m - copied) || !put(replacement.data(), replacement.size())) return out;
      copied = i;
      matched = 0;
    }
  }
  put(data + copied, n - copied);
  return out;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement, size_t limit) {
  return ReplaceAllUnits(text, pattern, replacement, limit);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                          size_t limit) {
  return ReplaceAllUnits(text, pattern, replacement, limit);
}

}  // namespace platform

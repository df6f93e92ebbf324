#include "platform/dir_search.h"

#include <dirent.h>

#include <algorithm>

namespace platform {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameMatches(std::string_view pattern, std::string_view name) {
  // Backtracking over the last "*" only: linear enough for file names.
  std::size_t p = 0, n = 0;
  // While starP is npos no star has been seen, so a mismatch is final.
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // The last star takes one more byte and matching restarts behind it: for "*ab" on "aab", b
      // fails at index 1, starN becomes 1, and "ab" then fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> FindMatchingEntries(const std::string& dir, std::string_view pattern) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  for (;;) {
    const dirent* e = ::readdir(d);
    if (!e) break;  // the end, or an error that ends the list all the same
    std::string_view name(e->d_name);
    if (NameMatches(pattern, name)) {
      try {
        names.emplace_back(name);
      } catch (...) {
        ::closedir(d);
        throw;
      }
    }
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());  // std::string compares bytes as unsigned
  return names;
}

}  // namespace platform

// The text-editing rules of the entry points in their plainest form, for the
// tests and the fuzz targets to hold the module's code to: trimming, quoting
// and replacing, each in a plain loop that shares nothing with the module.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx_model {

// lrTrim trims the bytes 01..20 (controls and the blank) from both ends.
inline bool IsTrimmed(char c) { return static_cast<unsigned char>(c) >= 0x01 && static_cast<unsigned char>(c) <= 0x20; }

inline std::string Trim(std::string_view t) {
  while (!t.empty() && IsTrimmed(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsTrimmed(t.back())) t.remove_suffix(1);
  return std::string(t);
}

// In apostrophes, each apostrophe inside doubled.
inline std::string Quote(std::string_view t) {
  std::string q = "'";
  for (char c : t) {
    if (c == '\'') q += '\'';
    q += c;
  }
  return q + "'";
}

// Left to right, no overlap, the replacement never searched again, an empty
// pattern found nowhere; on bytes or on UTF-16 code units alike.
template <class S>
S ReplaceAll(const S& text, const S& pattern, const S& replacement) {
  if (pattern.empty()) return text;
  S out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(pattern, from)) != S::npos; from = at + pattern.size()) {
    out.append(text, from, at - from);
    out += replacement;
  }
  out.append(text, from);
  return out;
}

}  // namespace kx_model

// Replace-all on 8-bit and on wide (UTF-16) text, in place of the run-time
// library's StringReplace and the Tnt units' wide replace with the options
// "replace all" on and "ignore case" and "whole word" off.
//
// The rules, the same for both: occurrences are exact runs of equal units
// (bytes, or UTF-16 code units), letter case matters, they are taken from
// left to right and never overlap, and the replacement is never searched
// again.  An empty pattern occurs nowhere, so it leaves the text unchanged.
//
// Both give the result's first `limit` units (all of it when it is no
// longer) and stop there, so that a caller who can use only so much of it
// never has more built: a short pattern and a long replacement make a result
// far longer than the text.  They run in time linear in the length of the
// text and of what they give, whatever the pattern: one pass over the text
// at most, the result built once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kWholeResult = static_cast<std::size_t>(-1);

// On bytes.  The run-time library skips an occurrence that would start at
// the second byte of a double-byte character; the ANSI code page here is
// always a single-byte one, so that rule never applies and is left out.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement,
                       std::size_t limit = kWholeResult);

// On UTF-16 code units: no normalisation, no surrogate-pair awareness.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                          std::size_t limit = kWholeResult);

}  // namespace platform

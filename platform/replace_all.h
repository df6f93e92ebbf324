// Replace-all on 8-bit and on wide (UTF-16) text, in place of the run-time
// library's StringReplace and the Tnt units' wide replace with the options
// "replace all" on and "ignore case" and "whole word" off.
//
// The rules, the same for both: occurrences are exact runs of equal units
// (bytes, or UTF-16 code units), letter case matters, they are taken from
// left to right and never overlap, and the replacement is never searched
// again.  An empty pattern occurs nowhere, so it leaves the text unchanged.
//
// Both run in time linear in the length of the text and the result, whatever
// the pattern: one pass over the text, the result built once.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// On bytes.  The run-time library skips an occurrence that would start at
// the second byte of a double-byte character; the ANSI code page here is
// always a single-byte one, so that rule never applies and is left out.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

// On UTF-16 code units: no normalisation, no surrogate-pair awareness.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern,
                          std::u16string_view replacement);

}  // namespace platform

// Searching a directory for the entries whose names match a pattern, in
// place of the Windows file search by name mask.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `name` matches `pattern`, in which "*" stands for any run of
// bytes (the empty run included) and every other byte matches itself
// without regard to ASCII case, as the Windows file search compares names.
bool NameMatches(std::string_view pattern, std::string_view name);

// The names of the entries of `dir` (a path ending in "/") that match
// `pattern`, entries of every kind alike: files, directories, links, hidden
// (dot) files.  Linux lists a directory in no fixed order, so the names come
// sorted byte by byte.  A directory that cannot be opened counts as an empty
// one (a path longer than the system's PATH_MAX among them), and an error
// while reading it ends the list there.
std::vector<std::string> FindMatchingEntries(const std::string& dir, std::string_view pattern);

}  // namespace platform

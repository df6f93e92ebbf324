// The directory of the host process's executable: for the Firebird server
// the directory of its `firebird` binary, for an embedded user its own.
#pragma once

#include <string>

namespace platform {

// Read from /proc/self/exe, ending in "/".  Throws std::runtime_error when
// the link cannot be read.
std::string ExecutableDirectory();

}  // namespace platform

#include "platform/exe_path.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/module.h"

namespace platform {

std::string ExecutableDirectory() {
  // The link's target may be of any length: grow the buffer until it fits.
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) throw std::system_error(errno, std::generic_category(), "cannot read the link /proc/self/exe");
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    throw std::runtime_error("/proc/self/exe names no directory: " + QuotedForReason(path));
  path.resize(slash + 1);
  return path;
}

}  // namespace platform

// Runs the module probe from a scratch directory of its own, so that the
// directory of the host executable, where the module looks for translation
// files, is under the test's control.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kx_test {

struct ProbeRun {
  std::string dir;                                // the scratch directory
  std::map<std::string, std::string> files;       // name -> bytes, put beside the probe
  std::vector<std::string> directories;           // subdirectories to make there
  std::map<std::string, std::string> env;         // extra environment ("" value: unset)
  bool unprivileged = false;                      // run as the user nobody when started as root
};

// The probe's output, one line per command after its first line ("loaded"
// or "dlopen failed").
std::string RunProbe(const ProbeRun& run, const std::string& commands);

// A fresh scratch directory for the named test.
std::string ScratchDir(const std::string& name);

// What the probe prints for a start-up that failed for `reason`, up to its
// first command: the system-log calls, "loaded", and the answer to "bound".
std::string FailedStartUp(const std::string& reason);

}  // namespace kx_test

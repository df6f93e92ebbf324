#include "tests/module/probe_driver.h"

#include <grp.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "QIR_UDF1_exports.h"

namespace fs = std::filesystem;

namespace kx_test {

std::string ScratchDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("kx_module_test_" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string RunProbe(const ProbeRun& run, const std::string& commands) {
  fs::path dir = run.dir;
  fs::path probe = dir / "module_probe";
  fs::copy_file(KX_PROBE_PATH, probe, fs::copy_options::overwrite_existing);
  for (const auto& [name, bytes] : run.files) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  for (const auto& d : run.directories) fs::create_directories(dir / d);
  fs::path in = dir / "commands.txt", out = dir / "output.txt";
  std::ofstream(in) << commands;

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    for (const auto& [k, v] : run.env) {
      if (v.empty()) unsetenv(k.c_str());
      else setenv(k.c_str(), v.c_str(), 1);
    }
    if (!freopen(in.c_str(), "r", stdin) || !freopen(out.c_str(), "w", stdout)) _exit(120);
    if (run.unprivileged && geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(122);
    }
    execl(probe.c_str(), probe.c_str(), KX_MODULE_PATH, static_cast<char*>(nullptr));
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream f(out);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += "probe exit status " + std::to_string(status) + "\n";
  return text;
}

std::string FailedStartUp(const std::string& reason) {
#define KX_UNBOUND(n) " " #n
  return "openlog KX_UDF_u8 0 " + std::to_string(LOG_USER) + "\n" +
         "syslog " + std::to_string(LOG_USER | LOG_ERR) + " KX_UDF_u8: start-up failed: " + reason + "\n" +
         "closelog\n"
         "loaded\n"
         "bound 0 unbound" KX_UDF_ENTRY_POINTS(KX_UNBOUND) "\n";
#undef KX_UNBOUND
}

}  // namespace kx_test

// A small host for the built module: loads it with dlopen, then runs the
// commands it reads from standard input, one per line, and prints one line
// for each.  Every entry point takes its arguments by reference, so one
// function-pointer shape per result kind serves them all.
//
//   bound                     the names that dlsym binds and those it does not
//   call R NAME ARG...        R: s (Result string, freed), k (kept string),
//                             i (32-bit integer), d (double);
//                             ARG: i:N, d:X, s:HEX (bytes), n (null pointer)
//   unload                    dlclose the module
//
// The probe also stands in for the system log: its own openlog, syslog and
// closelog (exported, so the module binds to them rather than to the C
// library's) print one line per call, in order with the other output:
//
//   openlog IDENT OPTION FACILITY
//   syslog PRIORITY IDENT: MESSAGE   (IDENT as the last openlog set it, else "-")
//   closelog
#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "QIR_UDF1_exports.h"

namespace {

#define KX_NAME(n) #n,
const char* const kNames[] = {KX_UDF_ENTRY_POINTS(KX_NAME)};

std::string Hex(const char* s) {
  std::string out;
  char buf[4];
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    std::snprintf(buf, sizeof buf, "%02X", *p);
    out += buf;
  }
  return out.empty() ? "-" : out;
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

const char* g_ident = nullptr;

void PrintLogLine(int priority, const char* format, va_list args) {
  char message[4096];
  std::vsnprintf(message, sizeof message, format, args);
  std::printf("syslog %d %s: %s\n", priority, g_ident ? g_ident : "-", message);
}

}  // namespace

#define KX_LOG_API extern "C" __attribute__((visibility("default")))

KX_LOG_API void openlog(const char* ident, int option, int facility) {
  g_ident = ident;
  std::printf("openlog %s %d %d\n", ident ? ident : "-", option, facility);
}

KX_LOG_API void closelog() {
  g_ident = nullptr;
  std::printf("closelog\n");
}

KX_LOG_API void syslog(int priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLogLine(priority, format, args);
  va_end(args);
}

// What a call of syslog becomes when the module is built with _FORTIFY_SOURCE.
KX_LOG_API void __syslog_chk(int priority, int, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLogLine(priority, format, args);
  va_end(args);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MODULE < commands\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::printf("dlopen failed\n");
    return 0;
  }
  std::printf("loaded\n");
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "bound") {
      int bound = 0;
      std::string missing;
      for (const char* name : kNames) {
        if (dlsym(module, name)) ++bound;
        else missing += std::string(" ") + name;
      }
      std::printf("bound %d unbound%s\n", bound, missing.empty() ? " none" : missing.c_str());
    } else if (cmd == "call") {
      std::string kind, name, arg;
      in >> kind >> name;
      std::vector<int32_t> ints;
      std::vector<double> doubles;
      std::vector<std::string> strings;
      ints.reserve(8);
      doubles.reserve(8);
      strings.reserve(8);
      void* args[3] = {nullptr, nullptr, nullptr};
      int n = 0;
      while (n < 3 && in >> arg) {
        if (arg.rfind("i:", 0) == 0) args[n++] = &ints.emplace_back(static_cast<int32_t>(std::stoll(arg.substr(2))));
        else if (arg.rfind("d:", 0) == 0) args[n++] = &doubles.emplace_back(std::strtod(arg.c_str() + 2, nullptr));
        else if (arg.rfind("s:", 0) == 0) args[n++] = strings.emplace_back(FromHex(arg.substr(2))).data();
        else args[n++] = nullptr;
      }
      void* fn = dlsym(module, name.c_str());
      if (!fn) {
        std::printf("unbound %s\n", name.c_str());
        continue;
      }
      if (kind == "s" || kind == "k") {
        auto f = reinterpret_cast<char* (*)(void*, void*, void*)>(fn);
        char* r = f(args[0], args[1], args[2]);
        std::printf("%s\n", r ? Hex(r).c_str() : "null");
        if (kind == "s") std::free(r);
      } else if (kind == "i") {
        auto f = reinterpret_cast<int32_t (*)(void*, void*, void*)>(fn);
        std::printf("%d\n", f(args[0], args[1], args[2]));
      } else {
        auto f = reinterpret_cast<double (*)(void*, void*, void*)>(fn);
        std::printf("%a\n", f(args[0], args[1], args[2]));
      }
    } else if (cmd == "unload") {
      std::printf(dlclose(module) == 0 ? "unloaded\n" : "dlclose failed\n");
      module = nullptr;
    }
    std::fflush(stdout);
  }
  return 0;
}

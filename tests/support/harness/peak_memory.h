#pragma once
// The most memory a process has held (VmHWM), for the tests that bound it.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace lumenohm::testing {

// In kB; -1 when /proc does not say (the process gone, or another system).
inline long peak_memory_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}

}  // namespace lumenohm::testing

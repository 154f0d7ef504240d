#include "host/executable_path.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#elif defined(__FreeBSD__)
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

#include "pc/program_exit.h"

namespace lumenohm {

namespace {

[[noreturn]] void cannot_tell(const std::string& why) {
  throw FatalError("cannot tell where the program is installed: " + why);
}

// The path as the system gave it may still hold links (macOS) or "..": the files beside
// the real file count, not those beside a link to it. (Linux's answer is resolved already.)
[[maybe_unused]] std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error) cannot_tell(path.string() + ": " + error.message());
  return real;
}

}  // namespace

#if defined(__linux__)

std::filesystem::path executable_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) cannot_tell("/proc/self/exe: " + error.message() + " (is /proc mounted?)");
  return path;
}

#elif defined(__FreeBSD__)

std::filesystem::path executable_path() {
  const int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
  std::size_t size = 0;
  if (::sysctl(name, 4, nullptr, &size, nullptr, 0) != 0) {
    cannot_tell(std::string("sysctl KERN_PROC_PATHNAME: ") + std::strerror(errno));
  }
  std::vector<char> buffer(size + 1, '\0');
  if (::sysctl(name, 4, buffer.data(), &size, nullptr, 0) != 0) {
    cannot_tell(std::string("sysctl KERN_PROC_PATHNAME: ") + std::strerror(errno));
  }
  return resolved(buffer.data());
}

#elif defined(__APPLE__)

std::filesystem::path executable_path() {
  std::uint32_t size = 0;
  ::_NSGetExecutablePath(nullptr, &size);  // fails, and says how long the path is
  std::vector<char> buffer(size + 1, '\0');
  if (::_NSGetExecutablePath(buffer.data(), &size) != 0) cannot_tell("_NSGetExecutablePath failed");
  return resolved(buffer.data());
}

#else

std::filesystem::path executable_path() {
  cannot_tell("finding the program's own file is not supported on this system");
}

#endif

}  // namespace lumenohm

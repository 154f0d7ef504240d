/*
 * Finds the window's shared object relative to the executable, opens it with dlopen and checks
 * that it matches this program before handing out its function table. Failures come back as a null
 * pointer and a message, and the first outcome, good or bad, is kept for later calls.
 */
#include "platform/window_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/executable_path.h"

namespace lumenohm {

namespace {

// From the executable's directory, as the data directory is found; the build defines both.
constexpr std::string_view kBuildTreeModuleDir = LUMENOHM_BUILD_TREE_MODULE_DIR;
constexpr std::string_view kInstalledModuleDir = LUMENOHM_INSTALLED_MODULE_DIR;

// A variable that is set but empty counts as unset.
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::filesystem::path module_path() {
  const std::filesystem::path directory = executable_path().parent_path();
  std::error_code error;
  const std::filesystem::path build_tree = directory / kBuildTreeModuleDir / kWindowModuleFile;
  // The build tree wins when both copies exist. With an error code passed in, exists() does not
  // throw, and a failed check falls through to the installed path.
  if (std::filesystem::exists(build_tree, error)) return build_tree;
  return (directory / kInstalledModuleDir / kWindowModuleFile).lexically_normal();
}

const WindowModule* open_module(std::string& error) {
  const std::filesystem::path path = module_path();
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    error = "no " + path.string();
    return nullptr;
  }
  // Kept open for the rest of the run: the window's code runs until the program ends.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = why ? why : "cannot open " + path.string();
    return nullptr;
  }
  using Entry = const WindowModule* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kWindowModuleEntry));
  const WindowModule* module = entry ? entry() : nullptr;
  // The tests run left to right, so the other fields are read only once the pointer and the ABI
  // number have passed. The size test rejects a module built with a different Screen layout, which
  // would misread the object passed across.
  if (!module || module->abi != kWindowModuleAbi || module->screen_size != sizeof(Screen) ||
      !module->run_in_window) {
    error = path.string() + " is not this program's window module";
    ::dlclose(handle);
    return nullptr;
  }
  return module;
}

}  // namespace

bool display_available() { return set("DISPLAY") || set("WAYLAND_DISPLAY"); }

const WindowModule* load_window_module(std::string& error) {
  // Must be declared before `module`, whose one-time initialisation writes the reason into it;
  // later calls copy that stored reason out again.
  static std::string why;
  static const WindowModule* const module = open_module(why);
  error = why;
  return module;
}

}  // namespace lumenohm

/*
 * Finds a shared object relative to the executable, checks that it matches this program, and runs
 * the program on the device it supplies. device_calls wraps a Device in plain functions that turn
 * whatever is thrown into a CallOutcome, and ModuleDevice makes those calls from the program's
 * side and throws the outcome again. run_window_module must store the Start in program_start
 * before it enters the module, because run_with_calls, the callback it hands over, receives only
 * the device's calls.
 */
#include "backends/window_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/executable_path.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// From the executable's directory, as the data directory is found; the build defines both.
constexpr std::string_view kBuildTreeModuleDir = LUMENOHM_BUILD_TREE_MODULE_DIR;
constexpr std::string_view kInstalledModuleDir = LUMENOHM_INSTALLED_MODULE_DIR;

// A variable that is present but empty counts as not set.
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The build tree wins when its file exists. A failed check also counts as absent, and the
// installed path is then returned without being checked, which leaves that to open_module.
std::filesystem::path module_path() {
  const std::filesystem::path directory = executable_path().parent_path();
  std::error_code error;
  const std::filesystem::path build_tree = directory / kBuildTreeModuleDir / kWindowModuleFile;
  if (std::filesystem::exists(build_tree, error)) return build_tree;
  return (directory / kInstalledModuleDir / kWindowModuleFile).lexically_normal();
}

const WindowModule* open_module(std::string& error) {
  const std::filesystem::path path = module_path();
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    // When neither place has the file, this names the installed path, the one module_path falls
    // back to.
    error = "no " + path.string();
    return nullptr;
  }
  // Kept open for the rest of the run: the window's code runs until the program ends.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is read once and kept.
    const char* why = ::dlerror();
    error = why ? why : "cannot open " + path.string();
    return nullptr;
  }
  using Entry = const WindowModule* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kWindowModuleEntry));
  const WindowModule* module = entry ? entry() : nullptr;
  // The order matters: abi is compared before the fields whose layout depends on it. Screen
  // objects cross by reference, so both sides must agree on their size.
  if (!module || module->abi != kWindowModuleAbi || module->screen_size != sizeof(Screen) ||
      !module->run_in_window) {
    error = path.string() + " is not this program's window module";
    ::dlclose(handle);
    return nullptr;
  }
  return module;
}

// Runs `call`, with what it throws as `outcome`.
template <typename Call>
void outcome_of(CallOutcome& outcome, Call call) {
  // ModuleDevice passes the same outcome to every call, so an earlier result has to be wiped
  // first. The wipe also zeroes the text buffer.
  outcome = CallOutcome{};
  try {
    call();
  } catch (const ProgramExit& exit) {
    outcome.kind = CallOutcome::kExit;
    outcome.status = exit.status;
  } catch (const std::exception& error) {
    outcome.kind = CallOutcome::kFailed;
    // At most 511 of the 512 bytes are copied, so the last zero from the reset still ends a longer
    // message.
    std::strncpy(outcome.error, error.what(), sizeof outcome.error - 1);
  } catch (...) {
    outcome.kind = CallOutcome::kFailed;
    std::strncpy(outcome.error, "an unknown error in the window", sizeof outcome.error - 1);
  }
}

// The module's device on the program's side: its outcomes thrown again here.
class ModuleDevice final : public Device {
 public:
  explicit ModuleDevice(const WindowDeviceCalls& calls) : calls_(calls) {}
  void present(const Screen& screen) override {
    calls_.present(*calls_.device, screen, outcome_);
    rethrow();
  }
  std::optional<Key> read_key(int timeout_ms) override {
    Key key;
    bool got = false;
    calls_.read_key(*calls_.device, timeout_ms, key, got, outcome_);
    rethrow();
    return got ? std::optional<Key>(key) : std::nullopt;
  }
  void bell() override {
    calls_.bell(*calls_.device, outcome_);
    rethrow();
  }
  void program_ending(const Screen& screen) override {
    calls_.program_ending(*calls_.device, screen, outcome_);
    rethrow();
  }

 private:
  // Has to follow each call at once, while outcome_ still holds that call's result; kDone simply
  // returns.
  void rethrow() const {
    if (outcome_.kind == CallOutcome::kExit) throw ProgramExit{outcome_.status};
    if (outcome_.kind == CallOutcome::kFailed) throw FatalError(outcome_.error);
  }
  WindowDeviceCalls calls_;
  CallOutcome outcome_;
};

// Borrowed from run_window_module's caller, so the Start must live until run_in_window returns.
const Start* program_start = nullptr;

int run_with_calls(const WindowDeviceCalls& calls) {
  try {
    ModuleDevice device(calls);
    return start_attached(device, *program_start);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lumenohm: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "lumenohm: an unknown error\n");
  }
  return 1;
}

}  // namespace

WindowDeviceCalls device_calls(Device& device) {
  return WindowDeviceCalls{
      &device,
      [](Device& d, const Screen& screen, CallOutcome& outcome) {
        outcome_of(outcome, [&] { d.present(screen); });
      },
      [](Device& d, int timeout_ms, Key& key, bool& got, CallOutcome& outcome) {
        outcome_of(outcome, [&] {
          const std::optional<Key> read = d.read_key(timeout_ms);
          // If read_key throws, this is not reached and got keeps the false that ModuleDevice gave
          // it.
          got = read.has_value();
          if (read) key = *read;
        });
      },
      [](Device& d, CallOutcome& outcome) { outcome_of(outcome, [&] { d.bell(); }); },
      [](Device& d, const Screen& screen, CallOutcome& outcome) {
        outcome_of(outcome, [&] { d.program_ending(screen); });
      }};
}

int run_window_module(const WindowModule& module, const Start& start) {
  program_start = &start;
  return module.run_in_window(&run_with_calls);
}

bool display_available() { return set("DISPLAY") || set("WAYLAND_DISPLAY"); }

const WindowModule* load_window_module(std::string& error) {
  // Declared before module, whose initialiser fills it. A failure is remembered as well: later
  // calls return the same null and the same text without trying again.
  static std::string why;
  static const WindowModule* const module = open_module(why);
  error = why;
  return module;
}

}  // namespace lumenohm

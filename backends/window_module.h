#pragma once
// The desktop window as a module that the program opens only when it shows a window, so a
// start in the terminal maps none of the window's libraries. The module is one shared
// object in the package's private library folder, found from the executable as the data
// directory is (the build tree and the installed tree both).
#include <cstddef>
#include <string>

#include "backends/run_attached.h"
#include "pc/device.h"

namespace lumenohm {

// No exception crosses between the program and the module: the program carries its own C++
// runtime and unwinder, the module uses the system's, and neither can unwind the other's
// frames. A call into the window's device gives its outcome instead, and the program throws
// it again on its side.
struct CallOutcome {
  enum Kind : int { kDone, kExit, kFailed };
  Kind kind = kDone;
  int status = 0;        // kExit: ProgramExit's status
  char error[512] = {};  // kFailed: what the exception said
};

// The window's device as plain calls, each filling `outcome`.
struct WindowDeviceCalls {
  Device* device;
  void (*present)(Device& device, const Screen& screen, CallOutcome& outcome);
  void (*read_key)(Device& device, int timeout_ms, Key& key, bool& got, CallOutcome& outcome);
  void (*bell)(Device& device, CallOutcome& outcome);
  void (*program_ending)(Device& device, const Screen& screen, CallOutcome& outcome);
};

// The module's side: `device`'s calls, with what they throw as their outcome.
WindowDeviceCalls device_calls(Device& device);

// What the module gives under kWindowModuleEntry. `run_in_window` opens the window, calls
// `run_with` with its device's calls and returns the exit status; see
// backends/window/window_session.h. `run_with` throws nothing.
struct WindowModule {
  int abi;
  std::size_t screen_size;  // sizeof(Screen) where the module was built
  int (*run_in_window)(int (*run_with)(const WindowDeviceCalls&));
};
// Raised whenever WindowModule or what crosses it changes.
inline constexpr int kWindowModuleAbi = 2;
inline constexpr const char* kWindowModuleEntry = "lumenohm_window_module";
inline constexpr const char* kWindowModuleFile = "lumenohm-window.so";

// Whether the environment names a display to open a window on.
bool display_available();

// The module, opened once; null with `error` saying why when it is missing, cannot be
// opened (a library it needs is not installed) or is not this program's.
const WindowModule* load_window_module(std::string& error);

// The program's side: starts the program (start_attached) on the module window's device and
// returns its status; what the program throws stays on this side, an error reported on
// stderr with status 1.
int run_window_module(const WindowModule& module, const Start& start);

}  // namespace lumenohm

#pragma once
// The desktop window as a module that the program opens only when it shows a window, so a
// start in the terminal maps none of the window's libraries. The module is one shared
// object in the package's private library folder, found from the executable as the data
// directory is (the build tree and the installed tree both).
#include <cstddef>
#include <string>

#include "platform/device.h"

namespace lumenohm {

// What the module gives under kWindowModuleEntry. `run_in_window` opens the window, calls
// `run_with` with its device (which runs the program attached to it, run_attached) and
// returns the exit status; see platform/window/window_session.h.
struct WindowModule {
  int abi;
  std::size_t screen_size;  // sizeof(Screen) where the module was built
  int (*run_in_window)(int (*run_with)(Device&));
};
// Raised whenever WindowModule or what crosses it changes.
inline constexpr int kWindowModuleAbi = 1;
inline constexpr const char* kWindowModuleEntry = "lumenohm_window_module";
inline constexpr const char* kWindowModuleFile = "lumenohm-window.so";

// Whether the environment names a display to open a window on.
bool display_available();

// The module, opened once; null with `error` saying why when it is missing, cannot be
// opened (a library it needs is not installed) or is not this program's.
const WindowModule* load_window_module(std::string& error);

}  // namespace lumenohm

#pragma once
// Runs the program in a desktop window instead of the terminal. Built into the window
// module (backends/window_module.h), which the program opens only for a window.
#include "backends/window_module.h"
#include "pc/device.h"

namespace lumenohm {

// Opens the window and calls `run_with` with its device, which runs the program attached
// to it (run_attached, on the program's side of the module) and gives ProgramExit's
// status: 0 when the window is closed, 130 for Ctrl+C. Returns that status; 1 after a
// message on stderr for a FatalError, a window that cannot be made or one destroyed from
// outside; 2 after a one-line message when no display is named or none named can be
// opened. Signals keep their default effect (SDL does not turn them into a close), but for
// SIGPIPE, ignored while the display is open so that a cut connection is reported.
int run_in_window(int (*run_with)(Device&));

}  // namespace lumenohm

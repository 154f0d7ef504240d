#pragma once
// Runs the program in a desktop window instead of the terminal.
namespace lumenohm {

// Whether the environment names a display to open a window on.
bool display_available();

// Returns the exit status: ProgramExit's status (0 when the window is closed, 130 for
// Ctrl+C); 1 after a message on stderr for a FatalError, a window that cannot be made or
// one destroyed from outside; 2 after a one-line message when no display is named or none
// named can be opened.
// Signals keep their default effect: SDL does not turn them into a close.
int run_in_window(void (*program)());

}  // namespace lumenohm

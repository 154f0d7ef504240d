#pragma once
// Runs the program on the terminal it was started from: raw mode, the alternate screen and
// the terminal device for the run, and the terminal put back as it was on every way out.
// At start it asks the terminal what it can do (kitty or sixel images, sixel size, cell
// size, 24-bit colour, its name) and draws at once; the answers change the graphics screen
// and the colours as they come. LUMENOHM_GRAPHICS=cells, sixel or kitty and
// LUMENOHM_CELLS=blocks or sextants override them.
#include <string>

#include "backends/run_attached.h"

namespace lumenohm {

// Starts the program (start_attached) on the terminal device. Returns the exit status: 2 without
// touching anything when standard input or output is not a terminal; ProgramExit's status; 1 (after
// a message on stderr) for a FatalError. SIGINT, SIGTERM, SIGHUP and SIGQUIT restore the terminal
// and exit with 128 + signal; crash signals restore it and then take their usual course. Ctrl+Z
// suspends with the terminal restored; resuming or resizing redraws. What went wrong in setting the
// terminal up, and a forced form the terminal refused, are said on stderr once it is restored.
int run_on_terminal(const Start& start);

// Text to write on standard output once the terminal is given back, on every way out that
// gives it back (the normal end, an error, and the four signals above), before any message:
// it lands on the normal screen and stays in the scrollback. Replaces what was set before;
// a session's end clears it.
void set_end_text(std::string text);

}  // namespace lumenohm

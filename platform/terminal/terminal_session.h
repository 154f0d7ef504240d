#pragma once
// Runs the program on the terminal it was started from: raw mode, the alternate screen and
// the terminal device for the run, and the terminal put back as it was on every way out.
// At start it asks the terminal once (for a few hundred ms at most) whether it shows kitty
// or sixel images; the graphics screen is an image then, else cells. LUMENOHM_GRAPHICS=
// cells, sixel or kitty overrides the answer.
namespace lumenohm {

// Returns the exit status: 2 without touching anything when standard input or output is
// not a terminal; ProgramExit's status; 1 (after a message on stderr) for a FatalError.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT restore the terminal and exit with 128 + signal;
// crash signals restore it and then take their usual course. Ctrl+Z suspends with the
// terminal restored; resuming or resizing redraws.
int run_on_terminal(void (*program)());

}  // namespace lumenohm

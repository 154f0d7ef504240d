#pragma once
// The signal side of a terminal session: the handlers that give the terminal back on every
// way out, and everything they touch.
//
// Contract: the handlers call only async-signal-safe functions (write, tcsetattr, tcgetpgrp,
// getpgrp, sigaction, sigprocmask, raise, _exit) and read only what is set up here before
// they are installed, or published through lock-free atomics.
// - SIGINT, SIGTERM, SIGHUP, SIGQUIT: restore the terminal, _exit(128 + signal).
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore, then the earlier action runs.
// - SIGTSTP: restore and stop; SIGCONT: take the terminal again (raw mode, our screen) and
//   write kWakeResumed into the wake pipe; SIGWINCH: write kWakeResized into it.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT then write the published end text, when they restored.
// "Restore" writes, in order: an ST when a string sequence may have been cut short, the
// end of a synchronized update (an update may have been cut short in one), the exit bytes the
// device published (image erase, the window's size given back, the cursor's style and colour, the
// screen cleared), the restore sequence and the renderer's reset, and then puts the saved termios
// back.
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

namespace lumenohm {

// Bytes the signal handlers write into the wake pipe.
inline constexpr char kWakeResized = 'W';
inline constexpr char kWakeResumed = 'C';

}  // namespace lumenohm

namespace lumenohm::terminal_signals {

// Set up before install(): the terminal's modes as found and as the session wants them.
void set_modes(const termios& saved, const termios& raw);

// Creates the wake pipe (both ends non-blocking and close-on-exec). Returns its read end,
// or -1 and adds a line to `failures`: resize and resume then do not redraw.
int open_wake_pipe(std::vector<std::string>& failures);
void close_wake_pipe();

// Installs every handler (signals ignored at start stay ignored); failures are added.
void install(std::vector<std::string>& failures);
void remove();

// Blocks every handled signal for its lifetime, so no handler runs in between.
class Blocked {
 public:
  Blocked();
  ~Blocked();
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigset_t old_{};
};

// Raw mode and our screen modes; false when tcsetattr failed.
bool enter_terminal() noexcept;
// As the handlers do it, when the terminal is ours (call with the signals blocked).
void restore_if_ours() noexcept;
// Whether the terminal is in our modes: the handlers restore it only then.
void set_active(bool active) noexcept;

// Bytes to write before the restore sequence on every way out (at most 128; longer ones are
// not taken). Replaces what was published before; empty clears it.
void publish_exit_bytes(std::string_view bytes) noexcept;
// A string sequence (an image) is being written: a restore now must end it first.
void set_string_open(bool open) noexcept;

// Text for standard output once the terminal is given back (the program's lines after the
// end); replaces what was published before. write_end_text writes it, as the handlers do.
void publish_end_text(std::string text);
void write_end_text() noexcept;

}  // namespace lumenohm::terminal_signals

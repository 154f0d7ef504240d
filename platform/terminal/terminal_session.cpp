#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/fd_io.h"
#include "platform/terminal/graphics/kitty.h"
#include "platform/terminal/graphics/probe.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_probe.h"

namespace lumenohm {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Alternate screen, no autowrap (a cell in the last column must never scroll), no cursor.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// ST first: it ends a string sequence (an image, say) that a signal cut short. Then every
// mode we set goes back to its default, and the primary screen returns.
constexpr char kRestoreSequence[] = "\x1b\\\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Everything the signal handlers touch: set up before they are installed.
struct SessionState {
  termios saved{};
  termios raw{};
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t active = 0;     // the session runs: the terminal is ours
  volatile sig_atomic_t suspended = 0;  // stopped by Ctrl+Z, not yet continued
  // Given back for a stop and not yet taken again: a program continued in the background
  // (or killed there) must leave the terminal to whoever has it now.
  volatile sig_atomic_t released = 0;
  // Written before the restore sequence when images are kitty's: leaving the alternate screen
  // need not take an image with it.
  char image_erase[64] = {};
  volatile sig_atomic_t image_erase_size = 0;
  struct sigaction old_actions[NSIG] = {};
  struct sigaction stop_action = {};
};

SessionState g_session;

template <std::size_t N>
void write_literal(const char (&text)[N]) noexcept {
  write_all(kOut, text, N - 1);
}

// Async-signal-safe: write(2) and tcsetattr only.
void restore_terminal() noexcept {
  if (g_session.image_erase_size > 0)
    write_all(kOut, g_session.image_erase, static_cast<std::size_t>(g_session.image_erase_size));
  write_literal(kRestoreSequence);
  write_literal(kFrameRendererReset);
  ::tcsetattr(kIn, TCSANOW, &g_session.saved);
}

void enter_terminal() noexcept {
  ::tcsetattr(kIn, TCSANOW, &g_session.raw);
  write_literal(kEnterSequence);
}

void wake(char event) noexcept {
  if (g_session.wake_write >= 0) {
    const ssize_t ignored = ::write(g_session.wake_write, &event, 1);  // full pipe: fine
    (void)ignored;
  }
}

// Whether our process group has the terminal; a terminal that says nothing counts as ours.
bool in_foreground() noexcept {
  const pid_t group = ::tcgetpgrp(kIn);
  return group < 0 || group == ::getpgrp();
}

bool terminal_in_our_modes() noexcept { return g_session.active && !g_session.released; }

extern "C" void on_exit_signal(int sig) {
  if (terminal_in_our_modes()) restore_terminal();
  ::_exit(128 + sig);
}

extern "C" void on_crash_signal(int sig) {
  if (terminal_in_our_modes()) restore_terminal();
  g_session.active = 0;
  // Whoever handled it before us (the default action, or a sanitizer's report) goes on.
  ::sigaction(sig, &g_session.old_actions[sig], nullptr);
  ::raise(sig);
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  g_session.suspended = 0;
  // Continued in the background (bg, or a kill's SIGCONT): the terminal is not ours, and
  // taking it would stop us again. The fg that follows continues us once more.
  if (g_session.active && g_session.released && in_foreground()) {
    // Whoever had the terminal meanwhile may have changed its modes: take them again.
    enter_terminal();
    g_session.released = 0;
    wake(kWakeResumed);
  }
  errno = saved_errno;
}

extern "C" void on_stop(int) {
  const int saved_errno = errno;
  if (terminal_in_our_modes()) {
    restore_terminal();
    g_session.released = 1;
  }
  g_session.suspended = 1;
  // Stop for real, with the default action, then be ready for the next Ctrl+Z.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &g_session.stop_action, nullptr);
  // Not stopped after all (an orphaned process group ignores Ctrl+Z): carry on as before.
  if (g_session.suspended) on_continue(SIGCONT);
  errno = saved_errno;
}

extern "C" void on_resize(int) {
  const int saved_errno = errno;
  wake(kWakeResized);
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags, const sigset_t& mask) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  ::sigaction(sig, nullptr, &g_session.old_actions[sig]);
  // A signal ignored when we started (nohup, a background job) stays ignored.
  if (g_session.old_actions[sig].sa_handler == SIG_IGN && sig != SIGCONT && sig != SIGWINCH)
    return;
  ::sigaction(sig, &action, nullptr);
  if (sig == SIGTSTP) g_session.stop_action = action;
}

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kExitSignals) sigaddset(&set, s);
  for (int s : kCrashSignals) sigaddset(&set, s);
  for (int s : kOtherSignals) sigaddset(&set, s);
  return set;
}

void install_handlers() {
  // While one handler runs the others wait, so two never write the terminal at once.
  const sigset_t all = handled_signals();
  sigset_t all_but_continue = all;
  sigdelset(&all_but_continue, SIGCONT);
  for (int s : kExitSignals) install(s, on_exit_signal, 0, all);
  for (int s : kCrashSignals) install(s, on_crash_signal, SA_NODEFER | SA_RESETHAND, all);
  // SIGCONT must get through while on_stop waits to be continued.
  install(SIGTSTP, on_stop, SA_RESTART, all_but_continue);
  install(SIGCONT, on_continue, SA_RESTART, all_but_continue);
  install(SIGWINCH, on_resize, SA_RESTART, all);
}

void remove_handlers() {
  for (int s : kExitSignals) ::sigaction(s, &g_session.old_actions[s], nullptr);
  for (int s : kCrashSignals) ::sigaction(s, &g_session.old_actions[s], nullptr);
  for (int s : kOtherSignals) ::sigaction(s, &g_session.old_actions[s], nullptr);
}

termios raw_mode(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                      ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays: Ctrl+C, Ctrl+Z and Ctrl+\ keep doing what the user expects of them.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;  // reads return what is there; poll does the waiting
  t.c_cc[VTIME] = 0;
  return t;
}

// The handlers may read it at any time: the size goes last, once the bytes are there.
void set_image_erase(const std::string& bytes) {
  if (bytes.size() > sizeof g_session.image_erase) return;
  std::copy(bytes.begin(), bytes.end(), g_session.image_erase);
  g_session.image_erase_size = static_cast<sig_atomic_t>(bytes.size());
}

void print_error(const std::string& what) {
  const std::string line = "lumenohm: " + what + "\n";
  write_all(STDERR_FILENO, line.data(), line.size());
}

// Takes the terminal on construction; leave() (or the destructor) gives it back.
class Session {
 public:
  Session() {
    g_session.raw = raw_mode(g_session.saved);
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      g_session.wake_read = fds[0];
      g_session.wake_write = fds[1];
    }
    block_handled();
    install_handlers();
    enter_terminal();
    g_session.active = 1;
    unblock_handled();
  }
  ~Session() { leave(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void leave() {
    block_handled();
    if (terminal_in_our_modes()) restore_terminal();
    g_session.active = 0;
    g_session.released = 0;
    g_session.image_erase_size = 0;
    remove_handlers();
    unblock_handled();
    for (int* fd : {&g_session.wake_read, &g_session.wake_write}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

 private:
  void block_handled() {
    const sigset_t set = handled_signals();
    ::sigprocmask(SIG_BLOCK, &set, &old_mask_);
  }
  void unblock_handled() { ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr); }

  sigset_t old_mask_{};
};

}  // namespace

int run_on_terminal(void (*program)()) {
  if (!::isatty(kIn) || !::isatty(kOut) || ::tcgetattr(kIn, &g_session.saved) != 0) {
    print_error("standard input and output must be a terminal");
    return 2;
  }
  Session session;
  const bool inside_tmux = std::getenv("TMUX") != nullptr;
  const std::optional<GraphicsForm> forced =
      forced_graphics_form(std::getenv("LUMENOHM_GRAPHICS"));
  // Asked once the terminal is raw (replies must not echo) and before the first frame,
  // which clears whatever a terminal that does not understand the query showed of it.
  ProbeResult probe;
  if (probe_wanted(forced, inside_tmux)) probe = probe_terminal(kIn, kOut, kProbeTimeoutMs);
  const TerminalGraphics graphics =
      graphics_from_probe(probe, query_terminal_size(kOut), inside_tmux, forced);
  if (graphics.form == GraphicsForm::kKitty) set_image_erase(kitty_erase());
  TerminalDevice device(kIn, kOut, g_session.wake_read,
                        colour_mode_from_env(std::getenv("COLORTERM"), std::getenv("TERM")),
                        graphics, locale_charset());
  device.take_input(probe.leftover);
  DeviceAttachment attached(device);  // until the device goes
  try {
    program();
  } catch (const ProgramExit& exit) {
    session.leave();
    return exit.status;
  } catch (const std::exception& error) {
    // The terminal first, so the message lands on the normal screen and stays there.
    session.leave();
    print_error(error.what());
    return 1;
  }
  session.leave();
  return 0;
}

}  // namespace lumenohm

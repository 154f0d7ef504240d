#include "backends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "backends/terminal/control_sequences.h"
#include "backends/terminal/fd_io.h"
#include "backends/terminal/frame_renderer.h"

namespace lumenohm::terminal_signals {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Sequences joined at compile time, so a handler writes each in one write.
struct Joined {
  char data[48] = {};
  std::size_t size = 0;
};
constexpr Joined join(std::initializer_list<std::string_view> parts) {
  Joined joined;
  for (std::string_view part : parts)
    for (char c : part) joined.data[joined.size++] = c;  // too long: not a constant
  return joined;
}

// Alternate screen, no autowrap, no cursor.
constexpr Joined kEnterSequence = join({kAltScreenOn, kAutowrapOff, kHideCursor});
// Every mode we set back to its default, and the primary screen back. The cursor's style
// and colour are the device's to give back (in its exit bytes): terminals differ on them.
constexpr Joined kRestoreSequence =
    join({kResetAttributes, kAutowrapOn, kShowCursor, kAltScreenOff});

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kHandledCount =
    std::size(kExitSignals) + std::size(kCrashSignals) + std::size(kOtherSignals);

// What was installed before us, for the signals we install and no others.
struct SavedAction {
  int sig = 0;
  struct sigaction action = {};
};

// Published by the session while the handlers may run: two buffers, so a handler always
// finds one whole; `current` switches only once the other is written.
struct ExitBytes {
  char data[2][128] = {};
  std::size_t size[2] = {};
  std::atomic<int> current{-1};
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Everything the signal handlers touch: set up before they are installed.
struct State {
  termios saved{};
  termios raw{};
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t active = 0;     // the session runs: the terminal is ours
  volatile sig_atomic_t suspended = 0;  // stopped by Ctrl+Z, not yet continued
  // Given back for a stop and not yet taken again: a program continued in the background
  // (or killed there) must leave the terminal to whoever has it now.
  volatile sig_atomic_t released = 0;
  ExitBytes exit_bytes;
  std::atomic<bool> string_open{false};
  std::string end_text;  // replaced only while the handlers are blocked
  SavedAction old_actions[kHandledCount] = {};
  int saved_count = 0;
  struct sigaction stop_action = {};
};

State g_state;

void write_sequence(std::string_view bytes) noexcept {
  write_all(kOut, bytes.data(), bytes.size());
}
void write_sequence(const Joined& bytes) noexcept { write_all(kOut, bytes.data, bytes.size); }

void restore_terminal() noexcept {
  // Ends a string sequence (an image) that a signal cut short.
  if (g_state.string_open.load()) write_sequence(kSt);
  // A frame cut short leaves its synchronized update open, and the terminal would hold its
  // display until its own time-out: ended first, so what follows shows at once.
  write_sequence(kSyncEnd);
  const int current = g_state.exit_bytes.current.load();
  if (current >= 0)
    write_all(kOut, g_state.exit_bytes.data[current], g_state.exit_bytes.size[current]);
  write_sequence(kRestoreSequence);
  write_sequence(kFrameRendererReset);
  ::tcsetattr(kIn, TCSANOW, &g_state.saved);
}

bool enter_modes() noexcept {
  const bool ok = ::tcsetattr(kIn, TCSANOW, &g_state.raw) == 0;
  const int error = errno;  // for the caller's report, whatever the write does to it
  write_sequence(kEnterSequence);
  errno = error;
  return ok;
}

const struct sigaction* old_action(int sig) noexcept {
  for (int i = 0; i < g_state.saved_count; ++i)
    if (g_state.old_actions[i].sig == sig) return &g_state.old_actions[i].action;
  return nullptr;
}

void wake(char event) noexcept {
  if (g_state.wake_write >= 0) {
    const ssize_t ignored = ::write(g_state.wake_write, &event, 1);  // full pipe: fine
    (void)ignored;
  }
}

// Whether our process group has the terminal; a terminal that says nothing counts as ours.
bool in_foreground() noexcept {
  const pid_t group = ::tcgetpgrp(kIn);
  return group < 0 || group == ::getpgrp();
}

bool terminal_in_our_modes() noexcept { return g_state.active && !g_state.released; }

extern "C" void on_exit_signal(int sig) {
  if (terminal_in_our_modes()) {
    restore_terminal();
    // After the restore, on the normal screen, where the lines stay.
    write_end_text();
  }
  ::_exit(128 + sig);
}

extern "C" void on_crash_signal(int sig) {
  if (terminal_in_our_modes()) restore_terminal();
  g_state.active = 0;
  // Whoever handled it before us (the default action, or a sanitizer's report) goes on,
  // as soon as this handler returns and the signal is unblocked.
  if (const struct sigaction* old = old_action(sig)) ::sigaction(sig, old, nullptr);
  ::raise(sig);
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  g_state.suspended = 0;
  // Continued in the background (bg, or a kill's SIGCONT): the terminal is not ours, and
  // taking it would stop us again. The fg that follows continues us once more.
  if (g_state.active && g_state.released && in_foreground()) {
    // Whoever had the terminal meanwhile may have changed its modes: take them again.
    enter_modes();
    g_state.released = 0;
    wake(kWakeResumed);
  }
  errno = saved_errno;
}

extern "C" void on_stop(int) {
  const int saved_errno = errno;
  if (terminal_in_our_modes()) {
    restore_terminal();
    g_state.released = 1;
  }
  g_state.suspended = 1;
  // Stop for real, with the default action, then be ready for the next Ctrl+Z.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &g_state.stop_action, nullptr);
  // Not stopped after all (an orphaned process group ignores Ctrl+Z): carry on as before.
  if (g_state.suspended) on_continue(SIGCONT);
  errno = saved_errno;
}

extern "C" void on_resize(int) {
  const int saved_errno = errno;
  wake(kWakeResized);
  errno = saved_errno;
}

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void install_one(int sig, void (*handler)(int), int flags, const sigset_t& mask,
                 std::vector<std::string>& failures) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  SavedAction& saved = g_state.old_actions[g_state.saved_count];
  if (::sigaction(sig, nullptr, &saved.action) != 0) {
    failures.push_back(failure("cannot read a signal's action") + " (" + strsignal(sig) + ")");
    return;
  }
  saved.sig = sig;
  ++g_state.saved_count;
  // A signal ignored when we started (nohup, a background job) stays ignored.
  if (saved.action.sa_handler == SIG_IGN && sig != SIGCONT && sig != SIGWINCH) return;
  if (::sigaction(sig, &action, nullptr) != 0) {
    failures.push_back(failure("cannot handle a signal") + " (" + strsignal(sig) +
                       "): the terminal may be left in raw mode by it");
    return;
  }
  if (sig == SIGTSTP) g_state.stop_action = action;
}

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kExitSignals) sigaddset(&set, s);
  for (int s : kCrashSignals) sigaddset(&set, s);
  for (int s : kOtherSignals) sigaddset(&set, s);
  return set;
}

bool set_flags(int fd, int status_flags, int fd_flags) {
  const int status = ::fcntl(fd, F_GETFL);
  const int descriptor = ::fcntl(fd, F_GETFD);
  return status >= 0 && descriptor >= 0 && ::fcntl(fd, F_SETFL, status | status_flags) == 0 &&
         ::fcntl(fd, F_SETFD, descriptor | fd_flags) == 0;
}

}  // namespace

void set_modes(const termios& saved, const termios& raw) {
  g_state.saved = saved;
  g_state.raw = raw;
}

int open_wake_pipe(std::vector<std::string>& failures) {
  int fds[2];
  if (::pipe(fds) != 0) {
    failures.push_back(failure("cannot create the wake pipe") +
                       "; resizing and resuming did not redraw");
    return -1;
  }
  for (int fd : fds) {
    if (!set_flags(fd, O_NONBLOCK, FD_CLOEXEC)) {
      failures.push_back(failure("cannot set up the wake pipe") +
                         "; resizing and resuming did not redraw");
      ::close(fds[0]);
      ::close(fds[1]);
      return -1;
    }
  }
  g_state.wake_read = fds[0];
  g_state.wake_write = fds[1];
  return fds[0];
}

void close_wake_pipe() {
  for (int* fd : {&g_state.wake_read, &g_state.wake_write}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void install(std::vector<std::string>& failures) {
  g_state.saved_count = 0;
  // While one handler runs the others wait, so two never write the terminal at once.
  const sigset_t all = handled_signals();
  sigset_t all_but_continue = all;
  sigdelset(&all_but_continue, SIGCONT);
  for (int s : kExitSignals) install_one(s, on_exit_signal, 0, all, failures);
  for (int s : kCrashSignals) install_one(s, on_crash_signal, SA_RESETHAND, all, failures);
  // SIGCONT must get through while on_stop waits to be continued.
  install_one(SIGTSTP, on_stop, SA_RESTART, all_but_continue, failures);
  install_one(SIGCONT, on_continue, SA_RESTART, all_but_continue, failures);
  install_one(SIGWINCH, on_resize, SA_RESTART, all, failures);
}

void remove() {
  for (int i = 0; i < g_state.saved_count; ++i)
    ::sigaction(g_state.old_actions[i].sig, &g_state.old_actions[i].action, nullptr);
  g_state.saved_count = 0;
}

Blocked::Blocked() {
  const sigset_t set = handled_signals();
  ::sigprocmask(SIG_BLOCK, &set, &old_);
}

Blocked::~Blocked() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

bool enter_terminal() noexcept { return enter_modes(); }

void restore_if_ours() noexcept {
  if (terminal_in_our_modes()) restore_terminal();
}

void set_active(bool active) noexcept {
  g_state.active = active ? 1 : 0;
  if (!active) {
    g_state.released = 0;
    g_state.exit_bytes.current.store(-1);
    g_state.string_open.store(false);
  }
}

void publish_exit_bytes(std::string_view bytes) noexcept {
  ExitBytes& e = g_state.exit_bytes;
  if (bytes.empty()) {
    e.current.store(-1);
    return;
  }
  if (bytes.size() > sizeof e.data[0]) return;
  const int next = e.current.load() == 0 ? 1 : 0;
  std::memcpy(e.data[next], bytes.data(), bytes.size());
  e.size[next] = bytes.size();
  e.current.store(next);
}

void set_string_open(bool open) noexcept { g_state.string_open.store(open); }

void publish_end_text(std::string text) {
  const Blocked blocked;
  g_state.end_text.swap(text);
}

void write_end_text() noexcept { write_sequence(g_state.end_text); }

}  // namespace lumenohm::terminal_signals

#include "backends/terminal/terminal_session.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/run_attached.h"
#include "backends/terminal/fd_io.h"
#include "backends/terminal/terminal_device.h"
#include "backends/terminal/terminal_probe.h"
#include "backends/terminal/terminal_signals.h"

namespace lumenohm {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Only a controlling terminal sends signals for keys; on another (under setsid) the
// discipline would swallow Ctrl+C, so it is left as input and taken as SIGINT there.
// Asking a terminal for its foreground group fails unless it is our controlling one.
bool keys_signal(int fd) { return ::tcgetpgrp(fd) != -1; }

termios raw_mode(termios t, bool keys_signal) {
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays where it works: Ctrl+C, Ctrl+Z and Ctrl+\ keep doing what the user expects.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (!keys_signal) t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;  // reads return what is there; poll does the waiting
  t.c_cc[VTIME] = 0;
  return t;
}

// The processes above this one, the parent first, as /proc tells them; empty elsewhere.
std::vector<long> ancestor_pids() {
  std::vector<long> pids;
  long pid = ::getppid();
  // A loop in what /proc says, however unlikely, must not run for ever.
  for (int depth = 0; pid > 1 && depth < 64; ++depth) {
    pids.push_back(pid);
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) break;
    // "pid (name) state ppid ...": the name may hold anything, the last ')' ends it.
    const std::size_t paren = line.rfind(')');
    if (paren == std::string::npos) break;
    std::istringstream rest(line.substr(paren + 1));
    char state = 0;
    if (!(rest >> state >> pid)) break;
  }
  return pids;
}

// TERM=dumb: an editor's shell buffer or a log, which can move no cursor.
bool dumb_terminal() {
  const char* term = std::getenv("TERM");
  return term && std::string_view(term) == "dumb";
}

void print_error(const std::string& what) {
  const std::string line = "lumenohm: " + what + "\n";
  write_all(STDERR_FILENO, line.data(), line.size());
}

// Takes the terminal on construction; leave() (or the destructor) gives it back. What
// failed on the way is kept for after, when the user can read it.
class Session {
 public:
  Session(const termios& saved, bool keys_signal) {
    terminal_signals::set_modes(saved, raw_mode(saved, keys_signal));
    wake_fd_ = terminal_signals::open_wake_pipe(failures_);
    const terminal_signals::Blocked blocked;
    terminal_signals::install(failures_);
    if (!terminal_signals::enter_terminal())
      failures_.push_back(std::string("cannot set the terminal to raw mode: ") +
                          std::strerror(errno));
    terminal_signals::set_active(true);
  }
  ~Session() { leave(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  int wake_fd() const { return wake_fd_; }

  // Gives the terminal back, then says once what the user should know.
  void leave(const std::vector<std::string>& notes = {}) {
    if (left_) return;
    left_ = true;
    {
      const terminal_signals::Blocked blocked;
      terminal_signals::restore_if_ours();
      terminal_signals::set_active(false);
      terminal_signals::remove();
    }
    terminal_signals::close_wake_pipe();
    terminal_signals::write_end_text();
    terminal_signals::publish_end_text("");
    for (const std::string& line : failures_) print_error(line);
    for (const std::string& line : notes) print_error(line);
  }

 private:
  std::vector<std::string> failures_;
  int wake_fd_ = -1;
  bool left_ = false;
};

}  // namespace

void set_end_text(std::string text) { terminal_signals::publish_end_text(std::move(text)); }

int run_on_terminal(const Start& start) {
  termios saved{};
  if (!::isatty(kIn) || !::isatty(kOut) || ::tcgetattr(kIn, &saved) != 0) {
    print_error("standard input and output must be a terminal");
    return 2;
  }
  // Refused before the terminal is touched: there is nothing to give back.
  if (dumb_terminal()) {
    print_error(
        "a dumb terminal (TERM=dumb) cannot show the program's screens; run it in a terminal "
        "emulator such as xterm, or with --window");
    return 2;
  }
  const bool signals = keys_signal(kIn);
  Session session(saved, signals);
  const Charset charset = locale_charset();
  const TerminalFacts facts = terminal_facts(std::getenv, charset == Charset::kUtf8, ancestor_pids);
  // Asked once the terminal is raw (replies must not echo) and before the first frame,
  // which clears whatever a terminal that does not understand a question showed of it.
  TerminalDevice device(kIn, kOut, session.wake_fd(), colour_mode_from_probe({}, facts), {},
                        charset);
  device.set_exit_hooks({terminal_signals::publish_exit_bytes, terminal_signals::set_string_open});
  if (!signals) device.set_interrupt_hook([] { std::raise(SIGINT); });
  device.ask_terminal(facts);
  int status = 0;
  std::string error;
  try {
    status = start_attached(device, start);
  } catch (const std::exception& e) {
    status = 1;
    error = e.what();
  }
  device.take_last_answers();
  // The terminal first, so the messages land on the normal screen and stay there.
  std::vector<std::string> notes;
  if (!error.empty()) notes.push_back(error);
  notes.insert(notes.end(), device.notes().begin(), device.notes().end());
  notes.insert(notes.end(), facts.setting_notes.begin(), facts.setting_notes.end());
  session.leave(notes);
  return status;
}

}  // namespace lumenohm

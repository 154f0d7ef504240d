#include "tests/support/harness/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/support/harness/peak_memory.h"

namespace lumenohm::testing {

namespace {

double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct CStrings {
  std::vector<std::string> owned;
  std::vector<char*> pointers;
  explicit CStrings(std::vector<std::string> strings) : owned(std::move(strings)) {
    for (std::string& s : owned) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
};

std::vector<std::string> child_env(const std::vector<std::string>& extra) {
  std::vector<std::string> env = extra;
  for (const char* name : {"PATH", "HOME"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  // The locale decides between UTF-8 and 7-bit output: UTF-8 unless the test sets one.
  const bool locale_set = std::any_of(extra.begin(), extra.end(), [](const std::string& e) {
    return e.starts_with("LC_ALL=") || e.starts_with("LC_CTYPE=") || e.starts_with("LANG=");
  });
  if (!locale_set) env.push_back("LC_ALL=C.UTF-8");
  return env;
}

void write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void no_core_dumps() {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// The stand-in shell: runs the program as a foreground job in its own process group (so
// Ctrl+Z stops it as it would under a real shell), takes the terminal back while it is
// stopped, continues it when told, and reports how the program ended.
[[noreturn]] void run_shell(const char* path, char** argv, char** envp, int report_fd,
                            int control_fd, const SpawnOptions& options) {
  for (int s : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT}) ::signal(s, SIG_IGN);
  int go[2];
  if (::pipe(go) != 0) ::_exit(126);
  const pid_t program = ::fork();
  if (program == 0) {
    ::setpgid(0, 0);
    for (int s : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT}) ::signal(s, SIG_DFL);
    ::close(go[1]);
    char c;
    // Start only once in the foreground, or the first tcsetattr would stop the program.
    while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::close(go[0]);
    // Only the terminal, as under a real shell: nothing of the test runner's descriptors.
    ::close_range(3, ~0U, 0);
    if (options.nonblocking)
      ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    if (options.memory_limit > 0) {
      const auto limit = static_cast<rlim_t>(options.memory_limit);
      const rlimit as{limit, limit};
      ::setrlimit(RLIMIT_AS, &as);
    }
    ::execve(path, argv, envp);
    ::_exit(127);
  }
  ::setpgid(program, program);
  ::tcsetpgrp(STDIN_FILENO, program);
  ::close(go[0]);
  ::close(go[1]);
  write_fully(report_fd, std::string_view(reinterpret_cast<const char*>(&program), sizeof program));
  for (;;) {
    int status = 0;
    if (::waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(125);
    }
    if (WIFSTOPPED(status)) {
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      char c;
      ssize_t n;
      do n = ::read(control_fd, &c, 1);
      while (n < 0 && errno == EINTR);
      if (n <= 0) {  // the test is gone
        ::kill(program, SIGKILL);
        continue;
      }
      ::tcsetpgrp(STDIN_FILENO, program);
      ::kill(-program, SIGCONT);
      continue;
    }
    // The wait status goes to the test as it is: re-raising a crash signal here would
    // meet the test binary's own (sanitizer) handlers, inherited by this fork.
    write_fully(report_fd, std::string_view(reinterpret_cast<const char*>(&status), sizeof status));
    ::_exit(0);
  }
}

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const std::size_t paren = line.rfind(')');
  return paren + 2 < line.size() ? line[paren + 2] : '?';
}

}  // namespace

PtyTerminal::PtyTerminal(const std::string& path, SpawnOptions options)
    : screen_(options.rows, options.columns),
      rows_(options.rows),
      columns_(options.columns),
      cell_width_px_(options.cell_width_px),
      cell_height_px_(options.cell_height_px),
      answer_(std::move(options.answer)),
      answer_delay_ms_(options.answer_delay_ms),
      resizes_on_request_(options.resizes_on_request) {
  std::vector<std::string> args = {path};
  args.insert(args.end(), options.args.begin(), options.args.end());
  CStrings argv(args);
  CStrings envp(child_env(options.env));
  int report[2];
  int control[2];
  if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.columns);
  ws.ws_xpixel = static_cast<unsigned short>(options.columns * cell_width_px_);
  ws.ws_ypixel = static_cast<unsigned short>(options.rows * cell_height_px_);
  start_ms_ = now_ms();
  shell_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (shell_ < 0) throw std::runtime_error("forkpty failed");
  if (shell_ == 0) {
    no_core_dumps();
    ::close(report[0]);
    ::close(control[1]);
    run_shell(path.c_str(), argv.pointers.data(), envp.pointers.data(), report[1], control[0],
              options);
  }
  ::close(report[1]);
  ::close(control[0]);
  control_ = control[1];
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  report_ = report[0];
  pollfd p{report_, POLLIN, 0};
  if (::poll(&p, 1, 5000) > 0 &&
      ::read(report_, &program_, sizeof program_) != static_cast<ssize_t>(sizeof program_))
    program_ = -1;
  if (program_ <= 0) {
    ::kill(shell_, SIGKILL);
    ::waitpid(shell_, nullptr, 0);
    for (int fd : {master_, control_, report_}) ::close(fd);
    throw std::runtime_error("the program did not start");
  }
}

PtyTerminal::~PtyTerminal() {
  if (!status_) {
    if (program_ > 0) ::kill(program_, SIGKILL);
    ::kill(shell_, SIGKILL);
    int status;
    ::waitpid(shell_, &status, 0);
  }
  ::close(master_);
  ::close(control_);
  ::close(report_);
}

double PtyTerminal::elapsed_ms() const { return now_ms() - start_ms_; }

long PtyTerminal::peak_memory_kb() const { return lumenohm::testing::peak_memory_kb(program_); }

void PtyTerminal::send_due_answers() {
  const double now = now_ms();
  while (!delayed_.empty() && delayed_.front().first <= now) {
    write_fully(master_, delayed_.front().second);
    delayed_.erase(delayed_.begin());
  }
}

void PtyTerminal::take_resize_requests() {
  // Whole requests only: one cut off at the end of the output is looked at next time.
  for (;;) {
    const std::size_t at = output_.find("\x1b[8;", scanned_);
    if (at == std::string::npos) {
      scanned_ = output_.size() > 4 ? output_.size() - 4 : 0;
      return;
    }
    const std::size_t end = output_.find('t', at);
    if (end == std::string::npos) {
      scanned_ = at;
      return;
    }
    scanned_ = end + 1;
    int rows = 0, columns = 0;
    if (std::sscanf(output_.c_str() + at, "\x1b[8;%d;%dt", &rows, &columns) == 2 && rows > 0 &&
        columns > 0)
      resize(rows, columns);
  }
}

bool PtyTerminal::pump(int timeout_ms) {
  if (!delayed_.empty()) {
    const double due = delayed_.front().first - now_ms();
    timeout_ms = std::min(timeout_ms, std::max(0, static_cast<int>(due) + 1));
  }
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeout_ms);
  send_due_answers();
  if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP))) return false;
  bool got = false;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EIO) hung_up_ = true;  // the other side has closed: all read
    if (n <= 0) break;                           // EAGAIN: all read for now
    got = true;
    last_output_ms_ = now_ms() - start_ms_;
    output_.append(buffer, static_cast<std::size_t>(n));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    // Answer what the program asked of the terminal (DA1 and the like).
    std::string replies = screen_.take_replies();
    if (answer_ && !replies.empty()) replies = answer_(replies);
    if (!replies.empty() && answer_delay_ms_ > 0)
      delayed_.emplace_back(now_ms() + answer_delay_ms_, std::move(replies));
    else if (!replies.empty()) write_fully(master_, replies);
  }
  if (got && resizes_on_request_) take_resize_requests();
  return got;
}

void PtyTerminal::send(std::string_view bytes) {
  // The master does not block: when the program's input is full, read its output (it may be
  // waiting to write) and go on, so no typed byte is lost.
  const double deadline = now_ms() + 10000;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN && now_ms() < deadline) {
      pump(5);
    } else if (!(n < 0 && errno == EINTR)) {
      throw std::runtime_error("typing at the terminal failed");
    }
  }
}

bool PtyTerminal::wait_for(const std::function<bool()>& done, int timeout_ms) {
  const double deadline = now_ms() + timeout_ms;
  for (;;) {
    if (done()) return true;
    const double left = deadline - now_ms();
    if (left <= 0) return false;
    pump(static_cast<int>(left < 10 ? left + 1 : 10));
  }
}

bool PtyTerminal::wait_for_row(int row, std::string_view text, int timeout_ms) {
  return wait_frame([&] { return screen_.row_text(row).find(text) != std::string::npos; },
                    timeout_ms);
}

void PtyTerminal::settle(int ms) {
  const double deadline = now_ms() + ms;
  while (now_ms() < deadline) pump(5);
}

bool PtyTerminal::frame_complete() const {
  const std::string_view out = output_;
  if (out.ends_with("\x1b[?2026l")) return true;
  if (!out.ends_with("\x1b\\")) return false;
  // A string terminator: a sixel image's end, or a kitty image's last chunk (m=1 says more
  // chunks follow); not one that ends a cursor colour or a question in the middle of a
  // frame, which a read may stop just after.
  const std::size_t sync = out.rfind("\x1b[?2026");
  if (sync != std::string_view::npos && out.compare(sync, 9, "\x1b[?2026h") == 0) return false;
  const std::size_t sixel = out.rfind("\x1bP");
  const std::size_t kitty = out.rfind("\x1b_G");
  const std::size_t osc = out.rfind("\x1b]");
  const std::size_t string = std::max(sixel == std::string_view::npos ? 0 : sixel + 1,
                                      std::max(kitty == std::string_view::npos ? 0 : kitty + 1,
                                               osc == std::string_view::npos ? 0 : osc + 1));
  if (string == 0 || string - 1 == osc) return false;
  if (string - 1 == sixel) {  // a sixel image is DCS, numeric parameters, q
    const std::size_t q = out.find_first_not_of("0123456789;", sixel + 2);
    return q != std::string_view::npos && out[q] == 'q';
  }
  const std::string_view control = out.substr(kitty + 3, out.find(';', kitty) - kitty - 3);
  return !control.starts_with("m=1") && control.find(",m=1") == std::string_view::npos;
}

bool PtyTerminal::wait_frame(const std::function<bool()>& shown, int timeout_ms) {
  return wait_for([&] { return frame_complete() && shown(); }, timeout_ms);
}

void PtyTerminal::read_written() {
  // A write is not readable on the master the moment it returns: a marker written through
  // the slave after the program's output arrives after all of it. The emulator ignores an
  // unknown OSC string, and the marker is taken out of the output again.
  static constexpr std::string_view kMarker = "\x1b]lumenohm-test-marker\x07";
  const int slave = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error("cannot open the terminal's slave side");
  const std::size_t from = output_.size();
  write_fully(slave, kMarker);
  ::close(slave);
  if (!wait_for([&] { return output_.find(kMarker, from) != std::string::npos; }, 10000))
    throw std::runtime_error("the marker written to the terminal never came back");
  output_.erase(output_.find(kMarker, from), kMarker.size());
}

void PtyTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_xpixel = static_cast<unsigned short>(columns * cell_width_px_);
  ws.ws_ypixel = static_cast<unsigned short>(rows * cell_height_px_);
  screen_.resize(rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::signal(int sig) { ::kill(program_, sig); }

void PtyTerminal::resume() { write_fully(control_, "f"); }

bool PtyTerminal::wait_stopped(int timeout_ms) {
  // Stopped, and the stand-in shell has seen it (it takes the terminal back then): a SIGCONT
  // before that would hide the stop from the shell.
  return wait_for(
      [&] { return process_state(program_) == 'T' && ::tcgetpgrp(master_) != program_; },
      timeout_ms);
}

std::optional<int> PtyTerminal::wait_exit(int timeout_ms) {
  if (status_) return status_;
  const double deadline = now_ms() + timeout_ms;
  while (now_ms() < deadline) {
    int shell_status = 0;
    if (::waitpid(shell_, &shell_status, WNOHANG) == shell_) {
      // Everything the program wrote, up to the end the master reports once the slave is
      // closed and read empty.
      const double drain_until = now_ms() + 5000;
      while (!hung_up_ && now_ms() < drain_until) pump(10);
      int status = 0;
      if (::read(report_, &status, sizeof status) != static_cast<ssize_t>(sizeof status))
        status = shell_status;  // the shell itself failed
      status_ = status;
      return status_;
    }
    pump(10);
  }
  return std::nullopt;
}

std::string without_colour_answer(std::string_view replies) {
  std::string out(replies);
  for (std::size_t at; (at = out.find("\x1bP1$r")) != std::string::npos;) {
    const std::size_t end = out.find("\x1b\\", at);
    out.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
  }
  return out;
}

PlainRun run_without_terminal(const std::string& path, bool stdin_tty, int timeout_ms) {
  PlainRun run;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return run;
  int tty_master = -1, tty_slave = -1;
  if (stdin_tty && ::openpty(&tty_master, &tty_slave, nullptr, nullptr, nullptr) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    no_core_dumps();
    const int in = stdin_tty ? tty_slave : ::open("/dev/null", O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // With a display named, a start without a terminal opens the window instead.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (tty_slave >= 0) ::close(tty_slave);
  const double deadline = now_ms() + timeout_ms;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_pipes = 2;
  while (open_pipes > 0 && now_ms() < deadline) {
    if (::poll(fds, 2, 20) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (now_ms() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(2000);
  }
  run.status = status;
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  if (tty_master >= 0) ::close(tty_master);
  return run;
}

}  // namespace lumenohm::testing

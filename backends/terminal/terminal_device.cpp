#include "backends/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "backends/terminal/fd_io.h"
#include "backends/terminal/terminal_signals.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// Whether out holds a string sequence (DCS, APC, OSC, PM, SOS) that a cut would leave open.
bool has_string_sequence(std::string_view out) {
  for (std::size_t at = out.find('\x1b'); at != std::string_view::npos && at + 1 < out.size();
       at = out.find('\x1b', at + 1)) {
    const char c = out[at + 1];
    if (c == 'P' || c == '_' || c == ']' || c == '^' || c == 'X') return true;
  }
  return false;
}

constexpr int kInterruptedStatus = 128 + 2;  // as SIGINT ends it

}  // namespace

TerminalDevice::TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode,
                               TerminalGraphics graphics, Charset charset, Clock clock)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      wake_fd_(wake_fd),
      clock_(std::move(clock)),
      view_(*this, mode, graphics, charset, query_terminal_size(out_fd)) {}

void TerminalDevice::ask_terminal(const TerminalFacts& facts) {
  view_.ask(facts, clock_());
  after_view();
}

void TerminalDevice::set_exit_hooks(ExitHooks hooks) {
  hooks_ = std::move(hooks);
  publish_exit_bytes(true);
}

void TerminalDevice::publish_exit_bytes(bool always) {
  std::string bytes = exit_bytes(view_.exit_state());
  if (!always && published_ == bytes) return;
  if (hooks_.exit_bytes) hooks_.exit_bytes(bytes);
  published_ = std::move(bytes);
}

void TerminalDevice::after_view() {
  publish_exit_bytes();
  if (view_.showing_notice()) keys_.drop_queued();
}

void TerminalDevice::take_answers() {
  view_.take_answers(keys_.take_replies());
  after_view();
}

void TerminalDevice::write(std::string& out) {
  if (out.empty()) return;
  // Before the bytes go out: a way out while they are written gives back what they change.
  publish_exit_bytes();
  const bool string = hooks_.string_open && has_string_sequence(out);
  if (string) hooks_.string_open(true);
  // A failed write means the terminal is gone: the next wait says so, and nothing more is
  // taken for shown.
  if (write_all(out_fd_, out.data(), out.size())) bytes_written_ += out.size();
  else gone_ = true;
  if (string) hooks_.string_open(false);
  out.clear();
}

void TerminalDevice::present(const Screen& screen) {
  view_.present(screen, clock_());
  if (view_.holds_screen()) {
    wait_for_answers(true);
    view_.draw_held();
  }
  after_view();
  if (gone_) throw FatalError("the terminal has gone away");
}

void TerminalDevice::handle_wake() {
  char events[64];
  bool changed = false, resumed = false;
  for (;;) {
    const ssize_t n = ::read(wake_fd_, events, sizeof events);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      // A resize while stopped went to whoever had the terminal: look again on resume too.
      changed = changed || events[i] == kWakeResized || events[i] == kWakeResumed;
      resumed = resumed || events[i] == kWakeResumed;
    }
  }
  if (changed) view_.terminal_changed(query_terminal_size(out_fd_), resumed);
  after_view();
}

bool TerminalDevice::read_input(int wait_ms, std::int64_t& now) {
  pollfd p{in_fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, wait_ms);
  now = clock_();
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[512];
  const ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
  if (n > 0) {
    if (interrupt_ && std::memchr(buffer, 0x03, static_cast<std::size_t>(n))) interrupt_();
    if (keys_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now,
                   view_.showing_notice()))
      throw ProgramExit{kInterruptedStatus};
    return true;
  }
  return !((n == 0 && (p.revents & (POLLHUP | POLLERR))) ||
           (n < 0 && errno != EINTR && errno != EAGAIN));
}

void TerminalDevice::wait_for_answers(bool while_held) {
  std::int64_t now = clock_();
  for (int wait; (!while_held || view_.holds_screen()) && (wait = view_.answer_wait_ms(now)) > 0;) {
    if (!read_input(wait, now)) break;  // read_key will say so
    take_answers();
  }
}

void TerminalDevice::take_last_answers() {
  view_.finish();
  wait_for_answers(false);
}

std::optional<Key> TerminalDevice::read_key(int timeout_ms) {
  view_.flush();
  if (gone_) throw FatalError("the terminal has gone away");
  const std::int64_t start = clock_();
  for (;;) {
    if (const std::optional<Key> key = keys_.next()) return key;
    std::int64_t now = clock_();
    int wait = -1;
    if (timeout_ms >= 0)
      wait = static_cast<int>(std::max<std::int64_t>(0, start + timeout_ms - now));
    for (const int limit : {keys_.wait_limit_ms(now), view_.wait_limit_ms(now)})
      if (limit >= 0 && (wait < 0 || limit < wait)) wait = limit;

    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const int ready = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;  // the wake pipe says what the signal was for
      throw FatalError(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
    }
    now = clock_();
    // Input first: keys typed at a notice that a resize now takes away are still dropped.
    const bool input = fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL);
    if (input && !read_input(0, now)) throw FatalError("the terminal has gone away");
    if (wake_fd_ >= 0 && (fds[1].revents & POLLIN)) handle_wake();
    if (input) {
      take_answers();
      // Replies alone (or a paste of keys we do not use) must not hold the time-out off.
      if (keys_.empty() && timeout_ms >= 0 && now - start >= timeout_ms) return std::nullopt;
    } else if (ready == 0) {
      const bool decoded = keys_.advance(now, view_.showing_notice());
      view_.advance(now);
      after_view();
      if (!decoded && keys_.empty() && timeout_ms >= 0 && now - start >= timeout_ms)
        return std::nullopt;
    }
  }
}

}  // namespace lumenohm

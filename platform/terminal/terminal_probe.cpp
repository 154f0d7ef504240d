#include "platform/terminal/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

#include "platform/terminal/fd_io.h"

namespace lumenohm {

namespace {

// Typed input beyond this while the probe waits is kept, but no more is read: a paste
// flood must not grow the buffer without bound, and the device reads the rest.
constexpr std::size_t kMaxProbeBytes = 64 * 1024;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ProbeResult probe_terminal(int in_fd, int out_fd, int timeout_ms) {
  if (!write_all(out_fd, kProbeQuery.data(), kProbeQuery.size())) return {};
  const std::int64_t deadline = now_ms() + timeout_ms;
  std::string bytes;
  ProbeResult result;
  while (!result.complete && bytes.size() < kMaxProbeBytes) {
    const std::int64_t left = deadline - now_ms();
    if (left <= 0) break;
    pollfd p{in_fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // gone: the device finds out and says so
    bytes.append(buffer, static_cast<std::size_t>(n));
    result = parse_probe_replies(bytes);
  }
  return result;
}

std::optional<GraphicsForm> forced_graphics_form(const char* value) {
  if (!value) return std::nullopt;
  const std::string_view v = value;
  if (v == "cells") return GraphicsForm::kCells;
  if (v == "sixel") return GraphicsForm::kSixel;
  if (v == "kitty") return GraphicsForm::kKitty;
  return std::nullopt;
}

bool probe_wanted(std::optional<GraphicsForm> forced, bool inside_tmux) {
  if (forced) return *forced != GraphicsForm::kCells;
  return !inside_tmux;
}

TerminalGraphics graphics_from_probe(const ProbeResult& probe, TerminalSize size,
                                     bool inside_tmux, std::optional<GraphicsForm> forced) {
  TerminalGraphics g;
  g.form = forced ? *forced : choose_graphics_form(probe, inside_tmux);
  if (probe.width_px > 0 && probe.height_px > 0 && size.columns > 0 && size.rows > 0)
    g.cell = {probe.width_px / size.columns, probe.height_px / size.rows};
  else
    g.cell = cell_pixels(size, {});
  return g;
}

}  // namespace lumenohm

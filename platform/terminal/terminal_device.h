#pragma once
// The Device of a real terminal: presents the screen as one diffed write per frame and
// reads keys through the key decoder. Raw mode and signals are the session's business;
// the device only hears of them through its wake pipe.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"

namespace lumenohm {

// Bytes the session's signal handlers write into the wake pipe.
inline constexpr char kWakeResized = 'W';
inline constexpr char kWakeResumed = 'C';

struct TerminalSize {
  int rows = 0;  // 0: unknown, taken as large enough
  int columns = 0;
};

class TerminalDevice : public Device {
 public:
  // in_fd/out_fd: the terminal; wake_fd: the non-blocking read end of the wake pipe, or -1.
  TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode);

  // Skips an unchanged screen. A terminal smaller than the screen gets a notice instead.
  void present(const Screen& screen) override;
  // Waits on the terminal and the wake pipe; a resize or resume redraws at once. Throws
  // FatalError when the terminal has gone away.
  std::optional<Key> read_key(int timeout_ms) override;
  // Rung with the next write.
  void bell() override { pending_ += '\a'; }

  std::uint64_t bytes_written() const { return bytes_written_; }
  TerminalSize size() const { return size_; }

 private:
  void handle_wake();
  void write_out(std::string& out);

  int in_fd_;
  int out_fd_;
  int wake_fd_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  std::string pending_;  // bytes owed to the terminal (the bell)
  TerminalSize size_;
  TerminalSize notice_size_;  // the size the notice on show was written for
  bool notice_shown_ = false;
  bool redraw_ = true;
  std::uint64_t revision_ = 0;
  const Screen* screen_ = nullptr;  // the last screen presented, for redraws
  std::uint64_t bytes_written_ = 0;
};

// The terminal's size as the kernel has it ({0, 0} when it does not know).
TerminalSize query_terminal_size(int fd);

}  // namespace lumenohm

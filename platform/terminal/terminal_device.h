#pragma once
// The Device of a real terminal: presents the screen as one diffed write per frame (the
// graphics screen as an image or as cells, as the terminal allows) and reads keys through
// the key decoder. Raw mode and signals are the session's business; the device only hears
// of them through its wake pipe.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/picture_layout.h"
#include "platform/terminal/terminal_size.h"

namespace lumenohm {

// Bytes the session's signal handlers write into the wake pipe.
inline constexpr char kWakeResized = 'W';
inline constexpr char kWakeResumed = 'C';

class TerminalDevice : public Device {
 public:
  // in_fd/out_fd: the terminal; wake_fd: the non-blocking read end of the wake pipe, or -1.
  TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode,
                 TerminalGraphics graphics = {}, Charset charset = Charset::kUtf8);

  // Skips an unchanged screen. A terminal smaller than the screen needs gets a notice
  // instead: 80x25 for text, and for the graphics screen 80x30 as cells, 80x25 as an image
  // (which is scaled to fit). An image is written only when the picture has changed or the
  // terminal was redrawn; the cells under it stay blank.
  void present(const Screen& screen) override;
  // Waits on the terminal and the wake pipe; a resize or resume redraws at once. Throws
  // FatalError when the terminal has gone away.
  std::optional<Key> read_key(int timeout_ms) override;
  // Rung with the next write.
  void bell() override { pending_ += '\a'; }

  // Bytes that came from the terminal before the device took over (typed during the
  // start-up probe): decoded as keys, ahead of anything read later.
  void take_input(std::string_view bytes);

  std::uint64_t bytes_written() const { return bytes_written_; }
  TerminalSize size() const { return size_; }

 private:
  void handle_wake();
  void write_out(std::string& out);
  void show_image(const Screen& screen, std::string& out);
  void remove_image(std::string& out);

  int in_fd_;
  int out_fd_;
  int wake_fd_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  TerminalGraphics graphics_;
  std::deque<Key> keys_;
  std::string pending_;  // bytes owed to the terminal (the bell)
  TerminalSize size_;
  TerminalSize notice_size_;  // the size the notice on show was written for
  bool notice_shown_ = false;
  bool redraw_ = true;
  std::uint64_t revision_ = 0;
  const Screen* screen_ = nullptr;  // the last screen presented, for redraws
  // An image may be on the terminal, and the raster it shows (empty: resend it).
  bool image_shown_ = false;
  std::vector<std::uint8_t> image_raster_;
  std::uint64_t bytes_written_ = 0;
};

}  // namespace lumenohm

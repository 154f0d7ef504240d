#pragma once
// The Device of a real terminal: presents the screen as one diffed write per frame (the
// graphics screen as an image or as cells, as the terminal allows) and reads keys through
// the key decoder. Raw mode and signals are the session's business; the device only hears
// of them through its wake pipe.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/picture_layout.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/terminal_size.h"

namespace lumenohm {

class TerminalDevice : public Device {
 public:
  // in_fd/out_fd: the terminal; wake_fd: the non-blocking read end of the wake pipe, or -1.
  TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode,
                 TerminalGraphics graphics = {}, Charset charset = Charset::kUtf8);

  // Asks the terminal the start-up questions and goes on at once; the answers are taken
  // whenever they come in with the keys, and change the graphics screen's form and the
  // colours as they do (redrawing what is shown). Only a graphics screen waits for them,
  // and only until kProbeTimeoutMs after the questions.
  void ask_terminal(const TerminalFacts& facts);

  // What the device wants written on every way out before the terminal is restored, each
  // time it changes (the kitty image erase, the window's size given back, the cursor's
  // style and colour as the terminal had them, the screen cleared where there was no
  // alternate screen), and whether a string sequence is being written, which a way out in
  // the middle must end.
  struct ExitHooks {
    std::function<void(std::string_view)> exit_bytes;
    std::function<void(bool)> string_open;
  };
  void set_exit_hooks(ExitHooks hooks);
  // Called when Ctrl+C (0x03) is read, for a terminal that sends no signal for it.
  void set_interrupt_hook(std::function<void()> hook) { interrupt_ = std::move(hook); }

  // Skips an unchanged screen, and keeps a copy of what it shows, to draw it again after a
  // resize, a resume or an answer. A terminal smaller than the screen needs is asked to grow
  // (never to shrink; to 80x30 while the graphics screen may need cells) and gets a notice
  // meanwhile, naming the rows needed and that Ctrl+C ends the program. A terminal with
  // fewer rows than the screen shows it without rows that hold nothing but background
  // (rows_to_show), an image scaled to the rows there are, down to half its size. Keys typed
  // at the notice are dropped, but Ctrl+C, which throws ProgramExit{130}. An image is written
  // only when the picture has changed or the terminal was redrawn; the cells under it stay
  // blank.
  void present(const Screen& screen) override;
  // Waits on the terminal and the wake pipe; a resize or resume redraws at once. Throws
  // FatalError when the terminal has gone away.
  std::optional<Key> read_key(int timeout_ms) override;
  // Rung with the next write.
  void bell() override { pending_ += '\a'; }

  // Before the terminal is given back: answers still owed (the program ended within
  // kProbeTimeoutMs of asking) are waited for and read here, not left to the shell.
  void take_last_answers();

  std::uint64_t bytes_written() const { return bytes_written_; }
  TerminalSize size() const { return size_; }
  const TerminalGraphics& graphics() const { return graphics_; }
  ColourMode colour_mode() const { return mode_; }
  // Lines for the user once the terminal is theirs again (a forced form it refused).
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  void draw();
  void handle_wake();
  void write_out(std::string& out);
  // Reads what is there (or waits up to wait_ms for it): keys queued, replies taken.
  // False when the terminal has gone away.
  bool read_input(int wait_ms, std::int64_t& now);
  void take_replies();
  // Queues decoded keys, or while the notice shows drops them (Ctrl+C ends the program).
  void take_keys(const std::vector<Key>& decoded);
  void wait_for_answers();
  void request_size(int need_rows, std::string& out);
  void publish_exit_bytes();
  void show_image(const Screen& screen, std::string& out);
  void remove_image(std::string& out);

  int in_fd_;
  int out_fd_;
  int wake_fd_;
  ColourMode mode_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  TerminalGraphics graphics_;
  std::deque<Key> keys_;
  std::vector<std::string> replies_;  // cut out of the input, not yet taken
  std::string pending_;  // bytes owed to the terminal (the bell)
  TerminalSize size_;
  TerminalSize notice_size_;  // the size and the rows needed the notice on show was written for
  int notice_rows_ = 0;
  bool notice_shown_ = false;
  bool redraw_ = true;
  bool finished_ = false;  // take_last_answers was called
  // The last screen presented, as it was then; `shown_from_` only tells another screen
  // object from it, and is never followed.
  Screen shown_;
  bool has_shown_ = false;
  const Screen* shown_from_ = nullptr;
  std::uint64_t revision_ = 0;
  // The start-up questions: asked at all, when, and what has come of them.
  bool asked_ = false;
  std::int64_t asked_at_ms_ = 0;
  TerminalFacts facts_;
  ProbeResult probe_;
  std::vector<std::string> notes_;
  // The size the terminal was asked to grow to (0: never), and the user's own to give back.
  TerminalSize requested_size_;
  TerminalSize original_size_;
  bool grown_ = false;  // the terminal took the size asked for
  ExitHooks hooks_;
  std::function<void()> interrupt_;
  bool published_ = false;
  std::string published_bytes_;
  CursorRestore cursor_restore_;
  std::string sixel_mode_restore_;  // gives back the sixel display mode, once it was changed
  // An image may be on the terminal, and the raster it shows (empty: resend it).
  bool image_shown_ = false;
  std::vector<std::uint8_t> image_raster_;
  std::uint64_t bytes_written_ = 0;
};

}  // namespace lumenohm

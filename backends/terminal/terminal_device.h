#pragma once
// The Device of a real terminal: the I/O, the keys and the ending around a TerminalView. It
// keeps the descriptors, waits on them with poll, reads and writes, hears of resizes and
// resumes through the wake pipe, hands the keys read (TerminalKeys) to the program and ends it
// for a Ctrl+C at the size notice; what is drawn and how long the answers are waited for the
// view decides, on the time the device's clock gives. Raw mode and signals are the session's
// business.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/colour_mode.h"
#include "backends/terminal/monotonic_clock.h"
#include "backends/terminal/picture_layout.h"
#include "backends/terminal/terminal_keys.h"
#include "backends/terminal/terminal_probe.h"
#include "backends/terminal/terminal_size.h"
#include "backends/terminal/terminal_view.h"
#include "pc/device.h"

namespace lumenohm {

class TerminalDevice : public Device, private TerminalOutput {
 public:
  // Milliseconds on a monotonic clock.
  using Clock = std::function<std::int64_t()>;

  // in_fd/out_fd: the terminal; wake_fd: the non-blocking read end of the wake pipe, or -1.
  TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode,
                 TerminalGraphics graphics = {}, Charset charset = Charset::kUtf8,
                 Clock clock = monotonic_ms);

  // Asks the terminal the start-up questions and goes on at once (see TerminalView::ask).
  // Only a graphics screen waits for the answers, and only until kProbeTimeoutMs after the
  // questions.
  void ask_terminal(const TerminalFacts& facts);

  // What the device wants written on every way out before the terminal is restored (the
  // kitty image erase, the window's size given back, the cursor's style and colour as the
  // terminal had them, the screen cleared where there was no alternate screen), given each
  // time it changes and before the bytes that need it; and whether a string sequence is
  // being written, which a way out in the middle must end.
  struct ExitHooks {
    std::function<void(std::string_view)> exit_bytes;
    std::function<void(bool)> string_open;
  };
  void set_exit_hooks(ExitHooks hooks);
  // Called when Ctrl+C (0x03) is read, for a terminal that sends no signal for it.
  void set_interrupt_hook(std::function<void()> hook) { interrupt_ = std::move(hook); }

  // Shows the screen as TerminalView::present says, waiting on the terminal for the
  // answers while the view holds the screen for them. Throws FatalError when a write found
  // the terminal gone, ProgramExit{130} for a Ctrl+C read at the size notice.
  void present(const Screen& screen) override;
  // Waits on the terminal and the wake pipe; a resize or resume redraws at once. Throws
  // FatalError when the terminal has gone away, ProgramExit{130} for a Ctrl+C read at the
  // size notice.
  std::optional<Key> read_key(int timeout_ms) override;
  // Rung with the next write, at most four times a second (TerminalView::bell).
  void bell() override { view_.bell(clock_()); }

  // Before the terminal is given back: answers still owed (the program ended within
  // kProbeTimeoutMs of asking) are waited for and read here, not left to the shell.
  void take_last_answers();

  std::uint64_t bytes_written() const { return bytes_written_; }
  TerminalSize size() const { return view_.size(); }
  const TerminalGraphics& graphics() const { return view_.graphics(); }
  ColourMode colour_mode() const { return view_.colour_mode(); }
  const std::vector<std::string>& notes() const { return view_.notes(); }

 private:
  void write(std::string& bytes) override;
  // Gives the hooks the exit bytes of the view's state where they changed (or `always`).
  void publish_exit_bytes(bool always = false);
  // After the view has taken input or drawn: the exit bytes as they now are, and no keys
  // kept that were typed at a screen the notice has since covered.
  void after_view();
  // Hands the replies read to the view, then as after_view.
  void take_answers();
  void handle_wake();
  // Reads what is there (or waits up to wait_ms for it) into the view. False when the
  // terminal has gone away.
  bool read_input(int wait_ms, std::int64_t& now);
  // Reads input while answers are owed (and, while_held, the view holds a screen for them).
  void wait_for_answers(bool while_held);

  int in_fd_;
  int out_fd_;
  int wake_fd_;
  Clock clock_;
  ExitHooks hooks_;
  std::function<void()> interrupt_;
  std::uint64_t bytes_written_ = 0;
  bool gone_ = false;                     // a write failed: the terminal is gone
  std::optional<std::string> published_;  // the exit bytes last given to the hooks
  TerminalKeys keys_;                     // read, not yet asked for
  TerminalView view_;
};

}  // namespace lumenohm

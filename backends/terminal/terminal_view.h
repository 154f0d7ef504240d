#pragma once
// What a terminal is shown, as a pure state machine: the screen as cell frames (Frame) and
// images in the form the terminal allows, the size notice, the window's growth and the start-up
// answers. It is given the replies that came in and the time; it hands its bytes to a
// TerminalOutput, says how long may be waited and what it has changed of the terminal
// (exit_state). It does no I/O, reads no clock, reads no keys and ends nothing: the terminal
// device around it does all four.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/colour_mode.h"
#include "backends/terminal/exit_bytes.h"
#include "backends/terminal/frame_renderer.h"
#include "backends/terminal/picture_form.h"
#include "backends/terminal/picture_layout.h"
#include "backends/terminal/startup_answers.h"
#include "backends/terminal/terminal_probe.h"
#include "backends/terminal/terminal_size.h"
#include "backends/terminal/window_growth.h"
#include "pc/device.h"

namespace lumenohm {

// Where the view's bytes go, in the order it gives them.
class TerminalOutput {
 public:
  virtual ~TerminalOutput() = default;
  // Bytes for the terminal, as one write. Leaves `bytes` empty.
  virtual void write(std::string& bytes) = 0;
};

// The bell rings at most this often: four times a second.
inline constexpr int kBellIntervalMs = 250;

class TerminalView {
 public:
  TerminalView(TerminalOutput& output, ColourMode mode, TerminalGraphics graphics, Charset charset,
               TerminalSize size);

  // Writes the start-up questions, asked at now_ms; the answers are taken whenever they
  // come in (take_answers), and change the graphics screen's form and the colours as they
  // do (redrawing what is shown).
  void ask(const TerminalFacts& facts, std::int64_t now_ms);

  // Keeps a copy of the screen and draws it; an unchanged screen is skipped. A graphics
  // screen whose form the answers still owed may change is held instead (holds_screen),
  // until they are in or kProbeTimeoutMs after the questions. A terminal smaller than the
  // screen needs is asked to grow (never to shrink; to 80x30 while the graphics screen may
  // need cells) and gets a notice meanwhile, naming the rows needed and that Ctrl+C ends
  // the program. A terminal with fewer rows than the screen shows it without rows that hold
  // nothing but background, an image scaled to the rows there are, down to half its size.
  // An image is written only when the picture has changed or the terminal was redrawn; the
  // cells under it stay blank.
  void present(const Screen& screen, std::int64_t now_ms);
  bool holds_screen() const { return held_; }
  // Draws the screen held for the answers, as far as they have come.
  void draw_held();

  // How long the answers may still be waited for (0: not asked, all in, or too late).
  int answer_wait_ms(std::int64_t now_ms) const { return answers_.wait_ms(now_ms); }
  // Milliseconds from now_ms until advance has work to do (a held screen's time-out); -1
  // when nothing is timed.
  int wait_limit_ms(std::int64_t now_ms) const { return held_ ? answer_wait_ms(now_ms) : -1; }
  // Time has passed: a held screen whose wait is over is drawn.
  void advance(std::int64_t now_ms);

  // The terminal's replies read so far; those that change what is shown redraw it, a held
  // screen included once the answers are all in.
  void take_answers(const std::vector<std::string>& replies);

  // The terminal has the given size after a resize or, when `resumed`, after a stop, which
  // gave the user their size back and the sixel display mode. Draws it all again.
  void terminal_changed(TerminalSize size, bool resumed);

  // The size notice is up: keys typed at it, at a screen the user cannot see, are not for
  // the program, and Ctrl+C ends it.
  bool showing_notice() const { return notice_.shown; }

  // Rung at now_ms, with the next write; a bell within kBellIntervalMs of the last one rung
  // is not, so a paste of refused characters does not ring once for each.
  void bell(std::int64_t now_ms);
  // Writes what is owed without an update of the screen (the bell).
  void flush();
  // Nothing more is drawn: the terminal is about to be given back.
  void finish() { finished_ = true; }

  // What the way out must give back of what has been sent so far (exit_bytes).
  ExitState exit_state() const;

  TerminalSize size() const { return size_; }
  const TerminalGraphics& graphics() const { return settings_.graphics; }
  ColourMode colour_mode() const { return settings_.colours; }
  // Lines for the user once the terminal is theirs again (a forced form it refused).
  const std::vector<std::string>& notes() const { return answers_.notes(); }

 private:
  // The last screen presented, as it was then; `from` only tells another screen object from
  // it, and is never followed.
  struct ShownScreen {
    // Keeps `screen` unless it is the one kept, unchanged since; true when it kept it.
    bool keep(const Screen& screen);
    Screen copy;
    bool any = false;
    const Screen* from = nullptr;
    std::uint64_t revision = 0;
  };
  // The notice on show, if any, and the size and the rows needed it was written for.
  struct Notice {
    bool shown = false;
    TerminalSize size;
    int rows = 0;
  };
  // An image may be on the terminal, and the raster it shows (empty: resend it).
  struct ShownImage {
    bool on = false;
    std::vector<std::uint8_t> raster;
  };
  // Bytes owed to the terminal with the next write (the bell), and when it last rang.
  struct Owed {
    std::string bytes;
    std::optional<std::int64_t> last_bell_ms;
  };

  // Writes what is owed, and the screen kept where it is to be drawn again.
  void draw();
  // The screen kept, as its frame and image or, where the terminal is too small, the notice.
  void draw_screen(std::string& out);
  void show_notice(int need_rows, std::string& out);
  void write_out(std::string& out);
  void request_size(int need_rows, std::string& out);
  void show_image(const Screen& screen, std::string& out);
  void remove_image(std::string& out);
  // Puts in force how the answers say the cursor is given back and whether the screen is the
  // alternate one; true when the cursor's changed.
  bool take_cursor(const TerminalSettings& answered);
  // Puts in force the answers' graphics form and colours, where they differ.
  void apply_answered(const TerminalSettings& answered);
  PictureForm& form() { return forms_[settings_.graphics.form]; }

  TerminalOutput& output_;
  FrameRenderer renderer_;
  // What is in force: the graphics form, the colours, how the cursor is given back.
  TerminalSettings settings_;
  TerminalSize size_;
  ShownScreen shown_;
  bool redraw_ = true;
  bool held_ = false;      // a graphics screen waits for the answers
  bool finished_ = false;  // finish was called
  Notice notice_;
  StartupAnswers answers_;
  WindowGrowth growth_;
  PictureForms forms_;
  ShownImage image_;
  Owed owed_;
};

}  // namespace lumenohm

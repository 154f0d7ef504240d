#pragma once
// Turns frames into the bytes that make a terminal show them: only the cells that changed
// since the last frame, cursor moves only where needed, colours only when they change, each
// frame as one synchronized update. A pure function of the frames (and what it has sent
// before): no I/O.
#include <string>
#include <string_view>

#include "backends/terminal/charset.h"
#include "backends/terminal/colour_mode.h"
#include "backends/terminal/frame.h"

namespace lumenohm {

// What the renderer may have changed that outlives the program's screen, the same for every
// terminal: the character set of G0. Part of the terminal's restore, signal handlers
// included. The cursor's style and colour are given back as cursor_restore_bytes says.
extern const std::string_view kFrameRendererReset;

// How the cursor is given back: the style (DECSCUSR's number) and the colour (OSC 12's
// "rgb:..." value) the terminal had. Without a colour the cursor's colour is never changed:
// not every terminal can reset it (rxvt-unicode has no OSC 112).
struct CursorRestore {
  int style = 0;
  std::string colour;
  bool operator==(const CursorRestore&) const = default;
};

class FrameRenderer {
 public:
  // In a kSevenBit charset every byte sent is below 0x80: lines from DEC Special Graphics,
  // everything else as its nearest ASCII.
  explicit FrameRenderer(ColourMode mode, Charset charset = Charset::kUtf8)
      : mode_(mode), charset_(charset) {}

  // Appends what turns the terminal from the last frame rendered into this one; the whole
  // frame, on a cleared terminal, the first time and after invalidate. Nothing at all when
  // nothing changed.
  void render(const Frame& frame, std::string& out);
  // Appends a cleared terminal of the given size showing text, word-wrapped to its width.
  // The next render redraws everything.
  void render_notice(std::string_view text, int width, int height, std::string& out);
  // What the terminal shows is unknown (resized, resumed): the next render redraws all.
  void invalidate();
  // Something else moved the terminal's cursor (an image was written): the next render
  // places it afresh.
  void cursor_moved() { row_ = column_ = 0; }
  // Whether rendering this frame starts from a cleared terminal.
  bool redraws_all(const Frame& frame) const {
    return !valid_ || last_.rows != frame.rows || last_.columns != frame.columns;
  }
  // The terminal turned out to show colours differently (its answer came after the first
  // frame): the next render redraws all in the new mode.
  void set_colour_mode(ColourMode mode);
  ColourMode colour_mode() const { return mode_; }
  Charset charset() const { return charset_; }

  // Where the cursor's style and colour came from. The colour is drawn from the next frame
  // on, once there is one to give back.
  void set_cursor_restore(const CursorRestore& restore);
  // What gives back what has been changed of the cursor so far (nothing when nothing was).
  std::string cursor_restore_bytes() const;

 private:
  // One cell as sent: the character, whether it comes from DEC Special Graphics and the
  // colours it is shown in.
  struct Glyph {
    char32_t ch;
    bool line_drawing;
    int fg;
    int bg;
    bool bold;
    bool underline;
  };
  Glyph glyph(const FrameCell& cell) const;
  void append_glyph(const Glyph& g, std::string& out);
  void move_to(int row, int column, const Frame& frame, std::string& out);
  void put_cell(const FrameCell& cell, int columns, std::string& out);
  void set_colours(int fg, int bg, std::string& out);
  void set_attributes(bool bold, bool underline, std::string& out);
  void set_line_drawing(bool on, std::string& out);
  void show_cursor(const Frame& frame, std::string& out);
  void hide_cursor(std::string& out);
  void set_cursor_colour(int pc, std::string& out);
  void append_text(std::string_view text, std::string& out) const;

  ColourMode mode_;
  Charset charset_;
  Frame last_;
  bool valid_ = false;
  // The terminal's state as far as known; 0 or -1 is "unknown".
  int row_ = 0;
  int column_ = 0;
  int fg_ = -1;
  int bg_ = -1;
  int cursor_visible_ = -1;
  int cursor_shape_ = -1;
  // G0 is ASCII between frames; DEC Special Graphics only inside one.
  bool line_drawing_ = false;
  // Bold and underline only from a cell that asks for them to the next that does not; a full
  // redraw resets both.
  bool bold_ = false;
  bool underline_ = false;
  // The PC colour the cursor is drawn in, kCursorColourDefault for the terminal's own, or
  // kCursorColourUnknown.
  static constexpr int kCursorColourDefault = -1;
  static constexpr int kCursorColourUnknown = -2;
  int cursor_colour_ = kCursorColourDefault;
  CursorRestore restore_;
  bool style_changed_ = false;
  bool colour_changed_ = false;
};

}  // namespace lumenohm

#pragma once
// Turns frames into the bytes that make a terminal show them: only the cells that changed
// since the last frame, cursor moves only where needed, colours only when they change.
// A pure function of the frames (and what it has sent before): no I/O.
#include <string>
#include <string_view>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/frame.h"

namespace lumenohm {

class FrameRenderer {
 public:
  explicit FrameRenderer(ColourMode mode) : mode_(mode) {}

  // Appends what turns the terminal from the last frame rendered into this one; the whole
  // frame, on a cleared terminal, the first time and after invalidate.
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

 private:
  void move_to(int row, int column, const Frame& frame, std::string& out);
  void put_cell(const FrameCell& cell, int columns, std::string& out);
  void set_colours(int fg, int bg, std::string& out);

  ColourMode mode_;
  Frame last_;
  bool valid_ = false;
  // The terminal's state as far as known; 0 or -1 is "unknown".
  int row_ = 0;
  int column_ = 0;
  int fg_ = -1;
  int bg_ = -1;
  int cursor_visible_ = -1;
  int cursor_shape_ = -1;
};

}  // namespace lumenohm

#include "platform/terminal/frame.h"

#include <algorithm>

#include "platform/cp437.h"

namespace lumenohm {

Frame frame_from_screen(const Screen& screen) {
  const bool graphics = screen.mode() == kGraphicsMode;
  Frame frame(screen.rows(), kColumns);
  for (int r = 1; r <= frame.rows; ++r) {
    for (int k = 1; k <= kColumns; ++k) {
      const Cell& c = screen.cell(r, k);
      FrameCell& out = frame.at(r, k);
      if (graphics && !c.glyph) {
        out = FrameCell{U' ', 7, 0};
      } else {
        out = FrameCell{kCp437ToUnicode[c.ch], static_cast<std::uint8_t>(c.fg & 15),
                        static_cast<std::uint8_t>(graphics ? 0 : c.bg & 15)};
      }
    }
  }
  frame.cursor_shown = screen.cursor_shown();
  frame.cursor_row = std::clamp(screen.cursor_row(), 1, frame.rows);
  frame.cursor_column = std::clamp(screen.cursor_column(), 1, kColumns);
  frame.cursor_shape = screen.insert_mode() ? CursorShape::kBlock : CursorShape::kUnderline;
  return frame;
}

}  // namespace lumenohm

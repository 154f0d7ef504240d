/*
 * Turns the emulated screen into a frame of character cells. Text is mapped from code page 437 to
 * Unicode; a graphics screen becomes either characters standing for the drawing or plain blanks.
 * The cursor is then copied the same way in each case.
 */
#include "platform/terminal/frame.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/terminal/graphics/cell_art.h"

namespace lumenohm {

Frame frame_from_screen(const Screen& screen, PictureCells picture, CellGlyphs glyphs) {
  Frame frame(screen.rows(), kColumns);
  if (screen.mode() == kGraphicsMode) {
    if (picture == PictureCells::kCharacters) {
      const std::vector<ArtCell> cells = art_cells(screen, glyphs);
      // Copied by index, so art_cells must use the frame's cell order and return no more cells
      // than the frame holds.
      for (std::size_t i = 0; i < cells.size(); ++i)
        frame.cells[i] =
            FrameCell{cells[i].ch, cells[i].fg, cells[i].bg, cells[i].bold, cells[i].underline};
    } else {
      std::fill(frame.cells.begin(), frame.cells.end(), FrameCell{U' ', 7, 0});
    }
  } else {
    for (int r = 1; r <= frame.rows; ++r) {
      for (int k = 1; k <= kColumns; ++k) {
        const Cell& c = screen.cell(r, k);
        frame.at(r, k) = FrameCell{kCp437ToUnicode[c.ch], static_cast<std::uint8_t>(c.fg & 15),
                                   static_cast<std::uint8_t>(c.bg & 15)};
      }
    }
  }
  frame.cursor_shown = screen.cursor_shown();
  // A cursor position outside the frame is pulled to the nearest edge.
  frame.cursor_row = std::clamp(screen.cursor_row(), 1, frame.rows);
  frame.cursor_column = std::clamp(screen.cursor_column(), 1, kColumns);
  frame.cursor_shape = screen.insert_mode() ? CursorShape::kBlock : CursorShape::kUnderline;
  return frame;
}

}  // namespace lumenohm

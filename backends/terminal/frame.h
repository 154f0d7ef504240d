#pragma once
// What the terminal is to show: a grid of Unicode characters in PC colours, and the cursor.
// Built from the screen model; knows nothing of escape sequences. In the terminal's code a
// "frame" is only this grid: a screen waiting for the start-up answers is a held screen,
// and the bytes that change the terminal from one frame to the next are an update.
#include <cstdint>
#include <optional>
#include <vector>

#include "backends/terminal/graphics/cell_glyphs.h"
#include "pc/screen.h"

namespace lumenohm {

struct FrameCell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;  // PC colours 0-15
  std::uint8_t bg = 0;
  bool bold = false;       // the font's bold face, for a drawing's symbol that must stand out
  bool underline = false;  // a line along the cell's foot, under what the character draws
  bool operator==(const FrameCell&) const = default;
};

enum class CursorShape { kUnderline, kBlock };

struct Frame {
  int rows = 0;
  int columns = 0;
  std::vector<FrameCell> cells;  // row by row
  bool cursor_shown = false;
  int cursor_row = 1;  // 1-based, inside the grid
  int cursor_column = 1;
  CursorShape cursor_shape = CursorShape::kUnderline;

  Frame() = default;
  Frame(int row_count, int column_count)
      : rows(row_count),
        columns(column_count),
        cells(static_cast<std::size_t>(row_count) * column_count) {}
  // 1-based row and column.
  FrameCell& at(int row, int column) { return cells[(row - 1) * columns + (column - 1)]; }
  const FrameCell& at(int row, int column) const {
    return cells[(row - 1) * columns + (column - 1)];
  }
};

// How the graphics screen's cells carry its picture: as characters drawn from `CellGlyphs`, or
// not at all (every cell blank) because an image covers them.
enum class PictureCells { kCharacters, kBlank };

// Text mode: all 25 rows as characters. Graphics mode: the 30 rows of cells; with kCharacters
// a cell that holds a printed character shows it (its colour on black), a cell the drawing
// gave a symbol shows that symbol, and every other cell its pixels as the character of
// `glyphs` in two of the 16 colours that draws them best (art_cells); with kBlank all cells
// are blank.
// The cursor shows while a line is entered: underline when overwriting, block when
// inserting; a cursor waiting after column 80 shows on column 80.
Frame frame_from_screen(const Screen& screen, PictureCells picture = PictureCells::kCharacters,
                        CellGlyphs glyphs = CellGlyphs::kBlocks);

// Which of the frame's rows (1-based, top to bottom) a terminal of `rows` rows shows: rows
// that hold nothing but background are left out, nearest the bottom first. First rows that
// repeat the one above them without text (blanks, the inside of a box with its sides), so
// a run of alike rows keeps one and a band of colour stays; then rows of blanks in one
// colour. Rows with content and the cursor's row are always kept. Nullopt when even so the
// frame does not fit.
std::optional<std::vector<int>> rows_to_show(const Frame& frame, int rows);
// The fewest rows rows_to_show can fit the frame into.
int fewest_rows(const Frame& frame);
// The frame with only `kept` rows (as rows_to_show gives them), the cursor on its own row.
Frame frame_rows(const Frame& frame, const std::vector<int>& kept);

}  // namespace lumenohm

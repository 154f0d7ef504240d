#include "backends/terminal/frame.h"

#include <algorithm>

#include "backends/terminal/graphics/cell_art.h"
#include "pc/cp437.h"

namespace lumenohm {

namespace {

bool draws_nothing(char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\0'; }

// The background colour of a row of blanks, or -1 when the row holds anything else.
int blank_background(const Frame& frame, int row) {
  const int bg = frame.at(row, 1).bg;
  for (int k = 1; k <= frame.columns; ++k) {
    const FrameCell& c = frame.at(row, k);
    if (!draws_nothing(c.ch) || c.bg != bg) return -1;
  }
  return bg;
}

bool holds_text(const Frame& frame, int row) {
  for (int k = 1; k <= frame.columns; ++k) {
    const char32_t c = frame.at(row, k).ch;
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
      return true;
  }
  return false;
}

bool same_row(const Frame& frame, int a, int b) {
  const auto row = [&](int r) { return frame.cells.begin() + (r - 1) * frame.columns; };
  return std::equal(row(a), row(a) + frame.columns, row(b));
}

// The rows that may be left out, in the order they go, each time from the bottom up: first
// the rows that only repeat the one above them (blanks, or the inside of a box with its
// sides), so each run of alike rows keeps its top one and a band of colour stays; then the
// rows of blanks that are left.
std::vector<int> droppable_rows(const Frame& frame) {
  const auto is_cursor_row = [&](int r) { return frame.cursor_shown && r == frame.cursor_row; };
  std::vector<int> repeats, blanks;
  for (int r = frame.rows; r >= 1; --r) {
    if (is_cursor_row(r)) continue;
    if (r > 1 && same_row(frame, r, r - 1) && !holds_text(frame, r)) repeats.push_back(r);
    else if (blank_background(frame, r) >= 0) blanks.push_back(r);
  }
  repeats.insert(repeats.end(), blanks.begin(), blanks.end());
  return repeats;
}

}  // namespace

Frame frame_from_screen(const Screen& screen, PictureCells picture, CellGlyphs glyphs) {
  Frame frame(screen.rows(), kColumns);
  if (screen.mode() == kGraphicsMode) {
    if (picture == PictureCells::kCharacters) {
      const std::vector<ArtCell> cells = art_cells(screen, glyphs);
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
  frame.cursor_row = std::clamp(screen.cursor_row(), 1, frame.rows);
  frame.cursor_column = std::clamp(screen.cursor_column(), 1, kColumns);
  frame.cursor_shape = screen.insert_mode() ? CursorShape::kBlock : CursorShape::kUnderline;
  return frame;
}

std::optional<std::vector<int>> rows_to_show(const Frame& frame, int rows) {
  const std::vector<int> droppable = droppable_rows(frame);
  const int excess = frame.rows - rows;
  if (excess > static_cast<int>(droppable.size())) return std::nullopt;
  std::vector<bool> keep(static_cast<std::size_t>(frame.rows) + 1, true);
  for (int i = 0; i < excess; ++i) keep[static_cast<std::size_t>(droppable[i])] = false;
  std::vector<int> kept;
  for (int r = 1; r <= frame.rows; ++r)
    if (keep[static_cast<std::size_t>(r)]) kept.push_back(r);
  return kept;
}

int fewest_rows(const Frame& frame) {
  return frame.rows - static_cast<int>(droppable_rows(frame).size());
}

Frame frame_rows(const Frame& frame, const std::vector<int>& kept) {
  Frame out(static_cast<int>(kept.size()), frame.columns);
  out.cursor_shown = frame.cursor_shown;
  out.cursor_shape = frame.cursor_shape;
  out.cursor_column = frame.cursor_column;
  out.cursor_row = 1;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    std::copy_n(frame.cells.begin() + (kept[i] - 1) * frame.columns, frame.columns,
                out.cells.begin() + (row - 1) * frame.columns);
    if (kept[i] <= frame.cursor_row) out.cursor_row = row;
  }
  return out;
}

}  // namespace lumenohm

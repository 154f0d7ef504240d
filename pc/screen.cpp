/*
 * Keeps the screen as a grid of cells plus a raster of pixels that exists only once needed and is
 * shared between copies until one draws. Printing in graphics mode updates both, so the cell
 * records the character whose pixels it shows; drawing a pixel withdraws that record. Changes to
 * what is shown end in touch(), which advances the revision that presenters compare.
 */
#include "pc/screen.h"

#include <algorithm>

#include "pc/glyphs.h"

namespace lumenohm {

// The grid has room for the 30 graphics rows from the start, so a mode change never resizes it;
// text mode uses the first 25.
Screen::Screen() : cells_(kGraphicsRows * kColumns) { reset(kTextMode); }

// Gives a raster that no other screen shares, copying it first if one does. Pixel writes must come
// through here or test use_count themselves, as reset and clear_raster do, or they would show up
// in a copy.
std::vector<std::uint8_t>& Screen::writable_raster() {
  if (!raster_) raster_ = std::make_shared<std::vector<std::uint8_t>>(kRasterSize, 0);
  else if (raster_.use_count() > 1) raster_ = std::make_shared<std::vector<std::uint8_t>>(*raster_);
  return *raster_;
}

const Cell& Screen::cell(int row, int column) const {
  static const Cell kOffScreen{};
  return on_screen(row, column) ? cells_[index(row, column)] : kOffScreen;
}

// Cells go back to the default light grey on black whatever the current colours are. The
// background colour, the cursor's visibility and the entry count are kept.
void Screen::reset(int mode) {
  mode_ = mode;
  if (mode == kGraphicsMode) fg_ = kWhite;
  std::fill(cells_.begin(), cells_.end(), Cell{});
  // Kept for the graphics screen, which will draw again, where no copy shares it; else given up.
  if (mode == kGraphicsMode && raster_ && raster_.use_count() == 1)
    std::fill(raster_->begin(), raster_->end(), std::uint8_t{0});
  else raster_.reset();
  cursor_row_ = 1;
  cursor_column_ = 1;
  touch();
}

void Screen::set_colors(int fg, int bg) {
  fg_ = fg;
  bg_ = bg;
}

void Screen::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
  touch();
}

// An entry begins only when a hidden cursor is shown, so the cursor must be in place before the
// call. Switching insert mode during an entry keeps its start and count.
void Screen::show_cursor(bool shown, bool insert) {
  if (shown == cursor_shown_ && insert == insert_mode_) return;
  if (shown && !cursor_shown_) {
    entry_row_ = cursor_row_;
    entry_column_ = cursor_column_;
    ++entries_;
  }
  cursor_shown_ = shown;
  insert_mode_ = insert;
  touch();
}

void Screen::blank_cell(Cell& c) const {
  c = Cell{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7), false};
  if (mode_ == kGraphicsMode) c = Cell{};
}

void Screen::put_char(int row, int column, std::uint8_t ch) {
  if (!on_screen(row, column)) return;
  Cell& c = cells_[index(row, column)];
  if (mode_ != kGraphicsMode) {
    c = Cell{ch, static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7), false};
    touch();
    return;
  }
  // A character on the graphics screen owns its whole cell: glyph in the colour, the rest 0.
  std::vector<std::uint8_t>& raster = writable_raster();
  const Glyph& g = glyph(ch);
  // Row 2, column 3 starts at pixel (16, 16). In each glyph byte the highest bit is the leftmost
  // pixel.
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    std::uint8_t* line = &raster[(y0 + dy) * kWidth + x0];
    for (int dx = 0; dx < kCellWidth; ++dx)
      line[dx] = (g[dy] & (0x80 >> dx)) ? static_cast<std::uint8_t>(fg_ & 15) : 0;
  }
  c = Cell{ch, static_cast<std::uint8_t>(fg_ & 15), 0, true};
  touch();
}

// Clamping comes first, so a range wholly off the screen or reversed ends up with first > last and
// changes nothing. A missing raster already reads as 0 and is not allocated just to be cleared.
void Screen::blank_rows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, rows());
  if (first > last) return;
  for (int r = first; r <= last; ++r)
    for (int k = 1; k <= kColumns; ++k) blank_cell(cells_[index(r, k)]);
  if (mode_ == kGraphicsMode && raster_) {
    std::vector<std::uint8_t>& raster = writable_raster();
    std::fill(raster.begin() + (first - 1) * kCellHeight * kWidth,
              raster.begin() + last * kCellHeight * kWidth, std::uint8_t{0});
  }
  touch();
}

void Screen::scroll_window() {
  const int bottom = window_bottom();
  // Source and target overlap, which std::copy allows here because the target starts before the
  // source. The row below the window stays as it is.
  std::copy(cells_.begin() + kColumns, cells_.begin() + bottom * kColumns, cells_.begin());
  if (mode_ == kGraphicsMode && raster_) {
    std::vector<std::uint8_t>& raster = writable_raster();
    const auto row_px = static_cast<std::ptrdiff_t>(kCellHeight) * kWidth;
    std::copy(raster.begin() + row_px, raster.begin() + bottom * row_px, raster.begin());
  }
  blank_rows(bottom, bottom);
}

void Screen::set_pixel(int x, int y, int colour) {
  if (!on_raster(x, y)) return;
  writable_raster()[y * kWidth + x] = static_cast<std::uint8_t>(colour & 15);
  // Pixel (10, 20) lies in cell 1 * 80 + 1 = 81, the second row and column. The cell's `ch` stays,
  // but without `glyph` it no longer counts as a character.
  Cell& c = cells_[(y / kCellHeight) * kColumns + x / kCellWidth];
  c.glyph = false;
  c.symbol = CellSymbol::kNone;
  touch();
}

// Has to follow the drawing of the cell's pixels, since set_pixel clears the symbol again.
void Screen::mark_cell(int row, int column, CellSymbol symbol) {
  if (mode_ != kGraphicsMode || !on_screen(row, column)) return;
  Cell& c = cells_[index(row, column)];
  if (c.glyph) return;  // a printed character is its own rendition
  c.symbol = symbol;
  c.fg = static_cast<std::uint8_t>(fg_ & 15);
  c.bg = static_cast<std::uint8_t>(bg_ & 7);
  touch();
}

// A shared raster is replaced and not copied, as every pixel is overwritten anyway.
void Screen::clear_raster(int colour) {
  const auto c = static_cast<std::uint8_t>(colour & 15);
  if (raster_ && raster_.use_count() == 1) std::fill(raster_->begin(), raster_->end(), c);
  else raster_ = std::make_shared<std::vector<std::uint8_t>>(kRasterSize, c);
  std::fill(cells_.begin(), cells_.end(), Cell{});
  touch();
}

}  // namespace lumenohm

/*
 * Converts a graphics screen to character cells, and cells back to a palette picture.
 * sextant_cells walks the screen row by row and has pixel_cell reduce each unprinted cell to a
 * pattern of 2 by 3 sub-blocks in two colours. art_picture expects cells in that same order, but
 * they may come from another cell form.
 */
#include "tests/support/harness/cell_renditions.h"

#include <array>

#include "backends/terminal/graphics/sextant.h"
#include "pc/cp437.h"
#include "pc/display_picture.h"

namespace lumenohm::testing {
namespace {

// First pixel row of each sub-block row: 5/6/5 keeps the middle row centred on the cell.
constexpr std::array<int, 4> kRowStart{0, 5, 11, kCellHeight};
constexpr int kHalf = kCellWidth / 2;

ArtCell pixel_cell(const Screen& screen, int row, int column) {
  const CellColours colours = cell_colours(screen, row, column);
  // Bit band * 2 + half stands for one sub-block, counted from the top left: a lit pixel at x 5, y
  // 12 is in band 2, right half, and sets bit 5.
  unsigned pattern = 0;
  for (int band = 0; band < 3; ++band)
    for (int y = kRowStart[band]; y < kRowStart[band + 1]; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        if (colours.lit.at(x, y)) pattern |= 1u << (band * 2 + (x < kHalf ? 0 : 1));
  return {sextant_char(pattern), colours.fg, colours.bg};
}

}  // namespace

std::vector<ArtCell> sextant_cells(const Screen& screen) {
  std::vector<ArtCell> out;
  out.reserve(static_cast<std::size_t>(kColumns) * kGraphicsRows);
  for (int row = 1; row <= kGraphicsRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (cell.glyph)
        out.push_back({kCp437ToUnicode[cell.ch], static_cast<std::uint8_t>(cell.fg & 15), 0});
      else out.push_back(pixel_cell(screen, row, column));
    }
  }
  return out;
}

std::vector<std::uint8_t> art_picture(const Screen& screen, const std::vector<ArtCell>& cells) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int row = 1; row <= kGraphicsRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Rows and columns count from 1, the vector from 0: row 7, column 12 is entry 491.
      const ArtCell& a = cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
      // The screen, not the art cell, decides whether a cell is printed and which character it
      // shows, so cells must have been made from this same screen.
      const Cell& cell = screen.cell(row, column);
      // A printed character as the display shows it, in the art cell's colours.
      const Cell printed{.ch = cell.ch, .fg = a.fg, .bg = a.bg};
      const CellMask m = art_drawn(a);
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
          out[static_cast<std::size_t>(((row - 1) * kCellHeight + y) * kWidth +
                                       (column - 1) * kCellWidth + x)] =
              static_cast<std::uint8_t>(cell.glyph ? cell_pixel(printed, x, y)
                                                   : (m.at(x, y) ? a.fg : a.bg));
    }
  }
  return out;
}

}  // namespace lumenohm::testing

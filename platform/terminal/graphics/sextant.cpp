/*
 * Turns a graphics screen into one character and two colours per cell, row by row from the top
 * left. Cells still marked as text keep their character; the others are reduced to a 2x3 pattern
 * of lit blocks, which sextant_char maps to a code point.
 */
#include "platform/terminal/graphics/sextant.h"

#include <array>

#include "platform/cp437.h"
#include "platform/terminal/graphics/cell_art.h"

namespace lumenohm {
namespace {

// First pixel row of each sub-block row: 5/6/5 keeps the middle row centred on the cell.
constexpr std::array<int, 4> kRowStart{0, 5, 11, kCellHeight};
constexpr int kHalf = kCellWidth / 2;

// Bits run left to right, then down, so even bits are the left column.
constexpr unsigned kLeftColumn = 0b010101;
constexpr unsigned kRightColumn = 0b101010;

SextantCell pixel_cell(const Screen& screen, int row, int column) {
  const CellColours colours = cell_colours(screen, row, column);
  unsigned pattern = 0;
  // One lit pixel lights its whole block, so thin lines survive. Pixel (5, 7) sets bit 3.
  for (int band = 0; band < 3; ++band)
    for (int y = kRowStart[band]; y < kRowStart[band + 1]; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        if (colours.lit.at(x, y)) pattern |= 1u << (band * 2 + (x < kHalf ? 0 : 1));
  return {sextant_char(pattern), colours.fg, colours.bg};
}

}  // namespace

char32_t sextant_char(unsigned pattern) {
  pattern &= 63;
  // The block range holds the 60 patterns that older blocks do not, in pattern order.
  switch (pattern) {
    case 0: return U' ';
    case 63: return U'\u2588';
    case kLeftColumn: return U'\u258C';
    case kRightColumn: return U'\u2590';
    default: break;
  }
  // Patterns with older characters leave no gap in the range: 22 comes after two of them, giving
  // 0x1FB14.
  unsigned skipped = 1;  // pattern 0
  if (pattern > kLeftColumn) ++skipped;
  if (pattern > kRightColumn) ++skipped;
  return static_cast<char32_t>(0x1FB00 + pattern - skipped);
}

std::vector<SextantCell> sextant_cells(const Screen& screen) {
  std::vector<SextantCell> out;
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

}  // namespace lumenohm

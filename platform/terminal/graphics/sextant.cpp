#include "platform/terminal/graphics/sextant.h"

#include <array>

#include "platform/cp437.h"
#include "platform/palette.h"

namespace lumenohm {
namespace {

// First pixel row of each sub-block row: 5/6/5 keeps the middle row centred on the cell.
constexpr std::array<int, 4> kRowStart{0, 5, 11, kCellHeight};
constexpr int kHalf = kCellWidth / 2;

constexpr unsigned kLeftColumn = 0b010101;
constexpr unsigned kRightColumn = 0b101010;

// Squared distance of two palette colours.
constexpr int distance(int a, int b) {
  const Rgb& p = kPalette[a];
  const Rgb& q = kPalette[b];
  return (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
}

SextantCell pixel_cell(const Screen& screen, int x0, int y0) {
  std::array<int, 16> count{};
  for (int y = y0; y < y0 + kCellHeight; ++y)
    for (int x = x0; x < x0 + kCellWidth; ++x) ++count[screen.pixel(x, y) & 15];
  int bg = 0;
  for (int c = 1; c < 16; ++c)
    if (count[c] > count[bg]) bg = c;
  // With three colours or more in a cell only one can show on the bg: the one that stands
  // out most, which is the thin line where a line runs along the edge of a filled area.
  int fg = bg;
  for (int c = 0; c < 16; ++c) {
    if (c == bg || count[c] == 0) continue;
    const int d = distance(c, bg);
    const int best = fg == bg ? -1 : distance(fg, bg);
    if (d > best || (d == best && count[c] > count[fg])) fg = c;
  }

  unsigned pattern = 0;
  for (int band = 0; band < 3; ++band) {
    for (int y = y0 + kRowStart[band]; y < y0 + kRowStart[band + 1]; ++y) {
      for (int x = x0; x < x0 + kCellWidth; ++x) {
        if ((screen.pixel(x, y) & 15) != bg)
          pattern |= 1u << (band * 2 + ((x - x0) < kHalf ? 0 : 1));
      }
    }
  }
  return {sextant_char(pattern), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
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
      else
        out.push_back(pixel_cell(screen, (column - 1) * kCellWidth, (row - 1) * kCellHeight));
    }
  }
  return out;
}

}  // namespace lumenohm

#include "backends/terminal/graphics/cell_colours.h"

#include <array>

namespace lumenohm {

CellColours cell_colours(const Screen& screen, int row, int column) {
  const int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  std::array<int, 16> seen{};
  for (int y = y0; y < y0 + kCellHeight; ++y)
    for (int x = x0; x < x0 + kCellWidth; ++x) ++seen[screen.pixel(x, y) & 15];
  int bg = 0;
  for (int c = 1; c < 16; ++c)
    if (seen[c] > seen[bg]) bg = c;
  // With three colours or more in a cell only one can show on the bg: the one that stands
  // out most, which is the thin line where a line runs along the edge of a filled area.
  int fg = bg;
  for (int c = 0; c < 16; ++c) {
    if (c == bg || seen[c] == 0) continue;
    const int d = colour_distance(c, bg);
    const int best = fg == bg ? -1 : colour_distance(fg, bg);
    if (d > best || (d == best && seen[c] > seen[fg])) fg = c;
  }
  CellColours out{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), {}, {}};
  if (seen[bg] == kCellWidth * kCellHeight) return out;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int c = screen.pixel(x0 + x, y0 + y) & 15;
      if (c == bg) continue;
      out.lit.set(x, y);
      if (c == fg || colour_distance(c, fg) <= colour_distance(c, bg)) out.near_fg.set(x, y);
    }
  }
  return out;
}

}  // namespace lumenohm

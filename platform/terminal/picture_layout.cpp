/*
 * Integer arithmetic that turns a terminal's size and cell size into the room an image gets, in
 * whole cells for kitty and in pixels for sixel.
 */
#include "platform/terminal/picture_layout.h"

#include <algorithm>

#include "platform/screen.h"

namespace lumenohm {

CellPixels cell_pixels(TerminalSize size, CellPixels measured) {
  // The counts are checked too, since they are the divisors.
  if (size.width_px > 0 && size.height_px > 0 && size.columns > 0 && size.rows > 0)
    return {size.width_px / size.columns, size.height_px / size.rows};
  return measured;
}

CellSpan kitty_span(TerminalSize size, CellPixels cell) {
  if (size.columns <= 0 || size.rows <= 0) return {kColumns, kGraphicsRows};
  if (cell.width <= 0 || cell.height <= 0) cell = {kCellWidth, kCellHeight};
  // Whichever extent runs out first sets the scale; integers, so the result is exact.
  const long long w = static_cast<long long>(size.columns) * cell.width;
  const long long h = static_cast<long long>(size.rows) * cell.height;
  CellSpan span{size.columns, size.rows};
  // Compares w / kWidth with h / kHeight by cross-multiplying: 120 columns by 40 rows of 10x20
  // give 576000 > 512000, so columns become 512000 / 4800 = 106.
  if (w * kHeight <= h * kWidth)
    span.rows = static_cast<int>(w * kHeight / (static_cast<long long>(kWidth) * cell.height));
  else
    span.columns = static_cast<int>(h * kWidth / (static_cast<long long>(kHeight) * cell.width));
  // Rounding down can reach 0, as for a single 10x20 cell (4800 / 12800).
  span.columns = std::clamp(span.columns, 1, size.columns);
  span.rows = std::clamp(span.rows, 1, size.rows);
  return span;
}

PixelArea sixel_area(TerminalSize size, CellPixels cell) {
  if (size.columns <= 0 || size.rows <= 1 || cell.width <= 0 || cell.height <= 0) return {};
  return {size.columns * cell.width, (size.rows - 1) * cell.height};
}

}  // namespace lumenohm

#include "backends/terminal/picture_layout.h"

#include <algorithm>

#include "pc/screen.h"

namespace lumenohm {

CellPixels plausible_cell(CellPixels cell) {
  const bool plausible = cell.width >= kMinCellPixels.width && cell.width <= kMaxCellPixels.width &&
                         cell.height >= kMinCellPixels.height &&
                         cell.height <= kMaxCellPixels.height;
  return plausible ? cell : CellPixels{};
}

CellPixels cell_pixels(TerminalSize size, CellPixels measured) {
  if (size.width_px > 0 && size.height_px > 0 && size.columns > 0 && size.rows > 0) {
    const CellPixels kernel =
        plausible_cell({size.width_px / size.columns, size.height_px / size.rows});
    if (kernel.width > 0) return kernel;
  }
  return plausible_cell(measured);
}

CellSpan kitty_span(TerminalSize size, CellPixels cell) {
  if (size.columns <= 0 || size.rows <= 0) return {kColumns, kGraphicsRows};
  if (cell.width <= 0 || cell.height <= 0) cell = {kCellWidth, kCellHeight};
  // Whichever extent runs out first sets the scale; integers, so the result is exact.
  const long long w = static_cast<long long>(size.columns) * cell.width;
  const long long h = static_cast<long long>(size.rows) * cell.height;
  CellSpan span{size.columns, size.rows};
  if (w * kHeight <= h * kWidth)
    span.rows = static_cast<int>(w * kHeight / (static_cast<long long>(kWidth) * cell.height));
  else span.columns = static_cast<int>(h * kWidth / (static_cast<long long>(kHeight) * cell.width));
  span.columns = std::clamp(span.columns, 1, size.columns);
  span.rows = std::clamp(span.rows, 1, size.rows);
  return span;
}

PixelArea sixel_area(TerminalSize size, CellPixels cell, bool scrolls) {
  const int rows = scrolls ? size.rows - 1 : size.rows;
  if (size.columns <= 0 || rows <= 0 || cell.width <= 0 || cell.height <= 0) return {};
  return {size.columns * cell.width, rows * cell.height};
}

PixelArea picture_fit(PixelArea room, PixelArea limit) {
  // Past 4x the bytes grow and nothing gets more legible.
  constexpr int kMaxFactor = 4;
  int w = room.width > 0 && room.height > 0 ? room.width : kWidth;
  int h = room.width > 0 && room.height > 0 ? room.height : kHeight;
  if (limit.width > 0) w = std::min(w, limit.width);
  if (limit.height > 0) h = std::min(h, limit.height);
  w = std::min(w, kMaxFactor * kWidth);
  h = std::min(h, kMaxFactor * kHeight);
  // The largest 4:3 size is 4t x 3t; a whole factor is pixel-exact, worth a tenth less size.
  const int t = std::max(1, std::min(w / 4, h / 3));
  const int k = std::min(w / kWidth, h / kHeight);
  if (k >= 1 && 10 * k * kWidth >= 9 * 4 * t) return {k * kWidth, k * kHeight};
  return {4 * t, 3 * t};
}

PixelArea sixel_picture(TerminalSize size, CellPixels cell, PixelArea limit, bool scrolls) {
  return picture_fit(sixel_area(size, cell, scrolls), limit);
}

KittyLayout kitty_layout(TerminalSize size, CellPixels cell) {
  KittyLayout layout;
  layout.span = kitty_span(size, cell);
  if (cell.width <= 0 || cell.height <= 0) {
    // The terminal alone knows its pixels: it scales the picture onto the span.
    layout.image = layout.picture = {kWidth, kHeight};
    return layout;
  }
  layout.picture = picture_fit({layout.span.columns * cell.width, layout.span.rows * cell.height});
  // The span ends with the picture's last cells: beyond them the image would be black pixels
  // sent for nothing, gigabytes of them on a terminal that claims a huge text area.
  layout.span.columns =
      std::min(layout.span.columns, (layout.picture.width + cell.width - 1) / cell.width);
  layout.span.rows =
      std::min(layout.span.rows, (layout.picture.height + cell.height - 1) / cell.height);
  layout.image = {layout.span.columns * cell.width, layout.span.rows * cell.height};
  return layout;
}

}  // namespace lumenohm

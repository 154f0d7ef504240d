/*
 * Renders the emulated screen into a caller's buffer of 32-bit pixels and works out how large and
 * where a picture sits in a window. draw_picture paints the raster or the glyphs first and the
 * cursor over them, taking its rectangle and colour from cursor_box, so a caller asking cursor_box
 * gets the same area that is painted. Nothing here keeps state between calls.
 */
#include "platform/window/window_picture.h"

#include <algorithm>

#include "platform/glyphs.h"
#include "platform/palette.h"

namespace lumenohm {

namespace {

// The VGA BIOS's underline cursor in a 16-line cell.
constexpr int kUnderlineFirst = 13;
constexpr int kUnderlineLast = 14;

constexpr std::uint32_t to_argb(const Rgb& c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

constexpr std::array<std::uint32_t, 16> kArgb = [] {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = to_argb(kPalette[i]);
  return out;
}();

}  // namespace

std::uint32_t argb(int colour) { return kArgb[colour & 15]; }

std::optional<CursorBox> cursor_box(const Screen& screen) {
  if (!screen.cursor_shown()) return std::nullopt;
  // The cursor waiting after column 80 shows in column 80, as the terminal shows it.
  const int row = std::clamp(screen.cursor_row(), 1, screen.rows());
  const int column = std::clamp(screen.cursor_column(), 1, kColumns);
  const int colour = screen.mode() == kGraphicsMode ? screen.foreground()
                                                    : screen.cell(row, column).fg;
  const int first = screen.insert_mode() ? 0 : kUnderlineFirst;
  const int last = screen.insert_mode() ? kCellHeight - 1 : kUnderlineLast;
  // Screen positions count from 1 and pixels from 0: with 8x16 cells, row 2, column 3 outside
  // insert mode gives x 16, y 16 + 13 = 29 and height 2.
  return CursorBox{(column - 1) * kCellWidth, (row - 1) * kCellHeight + first, kCellWidth,
                   last - first + 1, colour & 15};
}

int picture_height(const Screen& screen) {
  return screen.mode() == kGraphicsMode ? kGraphicsPictureHeight : kTextPictureHeight;
}

// The buffer must reach the last row's end at this pitch, and pitch must be at least kWidth;
// pixels beyond kWidth in a row are left alone.
void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels,
                  int pitch) {
  if (screen.mode() == kGraphicsMode) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[y * pitch + x] = kArgb[screen.pixel(x, y) & 15];
  } else {
    for (int r = 1; r <= kTextRows; ++r)
      for (int k = 1; k <= kColumns; ++k) {
        const Cell& c = screen.cell(r, k);
        const Glyph& g = glyph(c.ch);
        const std::uint32_t on = kArgb[c.fg & 15];
        // Only three bits of the background count, so a bg of 9 is drawn as colour 1.
        const std::uint32_t off = kArgb[c.bg & 7];
        std::uint32_t* origin = &pixels[(r - 1) * kCellHeight * pitch + (k - 1) * kCellWidth];
        for (int dy = 0; dy < kCellHeight; ++dy) {
          std::uint32_t* line = origin + dy * pitch;
          // Bit 7 is the leftmost pixel: a glyph row of 0x41 lights dx 1 and 7.
          for (int dx = 0; dx < kCellWidth; ++dx) line[dx] = (g[dy] << dx) & 0x80 ? on : off;
        }
      }
  }
  if (!cursor_lit) return;
  if (const std::optional<CursorBox> box = cursor_box(screen))
    for (int y = box->y; y < box->y + box->height; ++y)
      std::fill_n(&pixels[y * pitch + box->x], box->width, kArgb[box->colour]);
}

PictureFit fit_picture(int drawable_width, int drawable_height, int picture_width,
                       int picture_height) {
  PictureFit fit;
  // The tighter direction decides: 640x480 in 1000x1000 gives min(1, 2) = 1, with x 180 and y 260.
  // A width of 600 divides to 0, is raised to 1, and makes x -20.
  fit.scale = std::max(1, std::min(drawable_width / picture_width,
                                   drawable_height / picture_height));
  fit.width = picture_width * fit.scale;
  fit.height = picture_height * fit.scale;
  // A drawable smaller than the picture crops it evenly on both sides.
  fit.x = (drawable_width - fit.width) / 2;
  fit.y = (drawable_height - fit.height) / 2;
  return fit;
}

int opening_scale(int usable_width, int usable_height) {
  return usable_width >= 2 * kWidth && usable_height >= 2 * kGraphicsPictureHeight ? 2 : 1;
}

}  // namespace lumenohm

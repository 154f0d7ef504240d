/*
 * Turns a Screen into pixels, from glyphs in text mode and from the raster in graphics mode. Both
 * draw_picture overloads run the one draw template and differ only in how a colour number becomes
 * a pixel; picture_indices allocates the buffer for the index form. cursor_box works out the
 * cursor's rectangle, which draw paints last, over the picture.
 */
#include "pc/display_picture.h"

#include <algorithm>

#include "pc/glyphs.h"
#include "pc/palette.h"

namespace lumenohm {

namespace {

// The VGA BIOS's underline cursor in a 16-line cell.
constexpr int kUnderlineFirst = 13;
constexpr int kUnderlineLast = 14;

// Builds a 16-entry table by passing each palette colour through `convert`, which decides the byte
// order.
template <typename Convert>
constexpr std::array<std::uint32_t, 16> palette_as(Convert convert) {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = convert(kPalette[i]);
  return out;
}

// `pixels` must reach the end of the last picture row, and `pitch` must be at least kWidth or rows
// would overlap. Elements between kWidth and `pitch` are left as they were.
template <typename Pixel, typename Colour>
void draw(const Screen& screen, bool cursor_lit, std::span<Pixel> pixels, int pitch,
          Colour colour) {
  if (screen.mode() == kGraphicsMode) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[y * pitch + x] = colour(screen.pixel(x, y));
  } else {
    for (int r = 1; r <= kTextRows; ++r)
      for (int k = 1; k <= kColumns; ++k) {
        const Cell& c = screen.cell(r, k);
        const Glyph& g = glyph(c.ch);
        const Pixel on = colour(c.fg);
        const Pixel off = colour(c.bg & 7);
        Pixel* origin = &pixels[(r - 1) * kCellHeight * pitch + (k - 1) * kCellWidth];
        for (int dy = 0; dy < kCellHeight; ++dy) {
          Pixel* line = origin + dy * pitch;
          // Shifting left by dx brings the pixel's bit to the 0x80 place: dx 0 tests the leftmost,
          // dx 7 the rightmost.
          for (int dx = 0; dx < kCellWidth; ++dx) line[dx] = (g[dy] << dx) & 0x80 ? on : off;
        }
      }
  }
  if (!cursor_lit) return;
  if (const std::optional<CursorBox> box = cursor_box(screen))
    for (int y = box->y; y < box->y + box->height; ++y)
      std::fill_n(&pixels[y * pitch + box->x], box->width, colour(box->colour));
}

}  // namespace

const std::array<std::uint32_t, 16> kArgbColours = palette_as([](const Rgb& c) {
  // The channels are widened to 32 bits before the shift; the top byte makes each colour opaque.
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
});
const std::array<std::uint32_t, 16> kRgbaBytesColours = palette_as([](const Rgb& c) {
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
});

// Follows the same bit and colour rules as the text branch of draw; dx runs from 0 to 7 and dy
// from 0 to 15.
int cell_pixel(const Cell& cell, int dx, int dy) {
  return (glyph(cell.ch)[dy] << dx) & 0x80 ? cell.fg & 15 : cell.bg & 7;
}

std::optional<CursorBox> cursor_box(const Screen& screen) {
  if (!screen.cursor_shown()) return std::nullopt;
  // The cursor waiting after column 80 shows in column 80, as the terminal shows it.
  const int row = std::clamp(screen.cursor_row(), 1, screen.rows());
  const int column = std::clamp(screen.cursor_column(), 1, kColumns);
  // A text cell lends the cursor its own colour, whatever colour is set for printing next; in
  // graphics mode the current colour is used.
  const int colour =
      screen.mode() == kGraphicsMode ? screen.foreground() : screen.cell(row, column).fg;
  const int first = screen.insert_mode() ? 0 : kUnderlineFirst;
  const int last = screen.insert_mode() ? kCellHeight - 1 : kUnderlineLast;
  // Both scan lines are inclusive, hence the + 1: 13 to 14 is 2 high, 0 to 15 is 16. At row 5,
  // column 10 the underline starts at x 72, y 64 + 13 = 77.
  return CursorBox{(column - 1) * kCellWidth, (row - 1) * kCellHeight + first, kCellWidth,
                   last - first + 1, colour & 15};
}

int picture_height(const Screen& screen) {
  return screen.mode() == kGraphicsMode ? kGraphicsPictureHeight : kTextPictureHeight;
}

void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint8_t> pixels,
                  int pitch) {
  draw(screen, cursor_lit, pixels, pitch, [](int c) { return static_cast<std::uint8_t>(c & 15); });
}

void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels, int pitch,
                  const std::array<std::uint32_t, 16>& colours) {
  draw(screen, cursor_lit, pixels, pitch, [&](int c) { return colours[c & 15]; });
}

std::vector<std::uint8_t> picture_indices(const Screen& screen, bool cursor_lit) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * picture_height(screen));
  draw_picture(screen, cursor_lit, out, kWidth);
  return out;
}

}  // namespace lumenohm

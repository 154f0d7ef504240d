/*
 * Checks the drawn picture pixel by pixel on screens built here, without the machine or a device.
 * Text is compared with its glyph bits, graphics with the raster, and the cursor by the difference
 * between a lit and a dark picture.
 */
#include "pc/display_picture.h"

#include <gtest/gtest.h>

#include "pc/glyphs.h"
#include "pc/palette.h"

namespace lumenohm {
namespace {

TEST(DisplayPicture, TextCellsAreTheirGlyphsInTheirColours) {
  Screen s;
  s.set_colors(14, 1);
  s.put_char(2, 3, 'A');
  const std::vector<std::uint8_t> p = picture_indices(s);
  ASSERT_EQ(p.size(), static_cast<std::size_t>(kWidth) * kTextPictureHeight);
  const Glyph& g = glyph('A');
  for (int dy = 0; dy < kCellHeight; ++dy)
    for (int dx = 0; dx < kCellWidth; ++dx)
      ASSERT_EQ(p[(kCellHeight + dy) * kWidth + 2 * kCellWidth + dx], (g[dy] << dx) & 0x80 ? 14 : 1)
          << dx << "," << dy;
}

TEST(DisplayPicture, BackgroundShowsItsColourModuloEight) {
  Cell cell{' ', 15, 9};
  EXPECT_EQ(cell_pixel(cell, 0, 0), 1);
  cell.ch = 219;  // the full block: all text colour
  EXPECT_EQ(cell_pixel(cell, 3, 7), 15);
}

TEST(DisplayPicture, GraphicsScreenIsItsRaster) {
  Screen s;
  s.reset(kGraphicsMode);
  s.clear_raster(2);
  // The bottom right pixel, so that a picture cut short in either direction would differ.
  s.set_pixel(639, 479, 12);
  const std::vector<std::uint8_t> p = picture_indices(s);
  ASSERT_EQ(p, s.raster());
}

TEST(DisplayPicture, CursorOnlyWhenShownAndLit) {
  Screen s;
  s.set_colors(14, 1);
  // Gives the cells colours 14 on 1: the cursor takes its colour from its cell, and each pixel it
  // covers must differ from the background to be counted.
  s.blank_rows(1, s.rows());
  s.set_cursor(5, 10);
  EXPECT_EQ(picture_indices(s, true), picture_indices(s, false));  // not shown
  s.show_cursor(true, false);
  const std::vector<std::uint8_t> lit = picture_indices(s, true);
  const std::vector<std::uint8_t> dark = picture_indices(s, false);
  int changed = 0;
  for (std::size_t i = 0; i < lit.size(); ++i)
    if (lit[i] != dark[i]) {
      ++changed;
      EXPECT_EQ(lit[i], 14);
    }
  EXPECT_EQ(changed, 2 * kCellWidth);  // the underline: two scan lines of one cell
}

TEST(DisplayPicture, BlinksTwiceASecond) {
  EXPECT_TRUE(cursor_lit_at(0));
  EXPECT_TRUE(cursor_lit_at(kCursorBlinkMs - 1));
  EXPECT_FALSE(cursor_lit_at(kCursorBlinkMs));
  // The second boundary shows that the light comes back after the dark half.
  EXPECT_TRUE(cursor_lit_at(2 * kCursorBlinkMs));
}

TEST(DisplayPicture, ColourTablesArePaletteInTwoByteOrders) {
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = kPalette[i];
    EXPECT_EQ(kArgbColours[i], 0xFF000000u | c.r << 16 | c.g << 8 | c.b);
    EXPECT_EQ(kRgbaBytesColours[i], 0xFF000000u | c.b << 16 | c.g << 8 | c.r);
  }
}

}  // namespace
}  // namespace lumenohm

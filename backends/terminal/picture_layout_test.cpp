/*
 * Checks the picture-size arithmetic on plain numbers, so no terminal is needed. The tests go up
 * in layers: the cell size, then the span or area built on it, then the picture fitted into that
 * and, for kitty, the image around it. A TerminalSize lists rows before columns, while spans,
 * cells and areas give the width first, so {30, 80} and {80, 30} are the same grid.
 */
#include "backends/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace lumenohm {
namespace {

TEST(CellPixels, KernelSizeFirstThenTheMeasuredOne) {
  // 800 / 80 columns and 600 / 30 rows give 10x20, which wins over the measured 9x18.
  EXPECT_EQ(cell_pixels({30, 80, 800, 600}, {9, 18}), (CellPixels{10, 20}));
  EXPECT_EQ(cell_pixels({30, 80, 0, 0}, {9, 18}), (CellPixels{9, 18}));
  // Without a grid there is nothing to divide by, so the pixel size goes unused.
  EXPECT_EQ(cell_pixels({0, 0, 800, 600}, {9, 18}), (CellPixels{9, 18}));
  EXPECT_EQ(cell_pixels({30, 80, 0, 0}, {}), (CellPixels{}));
  // A size no font has is no size: 65535 pixels each way on 80x25, or a cell of one pixel.
  EXPECT_EQ(cell_pixels({25, 80, 65535, 65535}, {9, 18}), (CellPixels{9, 18}));
  EXPECT_EQ(cell_pixels({25, 80, 65535, 65535}, {}), (CellPixels{}));
  EXPECT_EQ(cell_pixels({25, 80, 80, 25}, {}), (CellPixels{}));
  // The measured size must pass the same bounds: 409 is over the 256 allowed.
  EXPECT_EQ(cell_pixels({30, 80, 0, 0}, {409, 1310}), (CellPixels{}));
  // 16K at 80x25 is a real one.
  EXPECT_EQ(cell_pixels({25, 80, 15360, 8640}, {}), (CellPixels{192, 345}));
}

TEST(KittySpan, FillsTheTerminalKeepingFourToThree) {
  struct Case {
    const char* what;
    TerminalSize size;
    CellPixels cell;
    CellSpan span;
  };
  // For 120x40 cells of 10x20 the area is 1200x800 and the height runs out first: 800 * 640 / (480
  // * 10) is 106.67, cut to 106 columns. In the one-cell case the rows come to 0 and are raised to
  // 1.
  const Case cases[] = {
      {"the screen's own grid, cell size unknown", {30, 80}, {}, {80, 30}},
      {"80x30 of 10x20 cells: exactly 800x600", {30, 80}, {10, 20}, {80, 30}},
      {"too few rows: rows set the scale", {25, 80}, {}, {66, 25}},
      {"a wide window: rows set the scale", {40, 120}, {10, 20}, {106, 40}},
      {"a tall window: columns set the scale", {60, 80}, {10, 20}, {80, 30}},
      {"a very wide window", {30, 200}, {10, 20}, {80, 30}},
      {"9x18 cells", {35, 100}, {9, 18}, {93, 35}},
      {"square cells", {50, 100}, {10, 10}, {66, 50}},
      {"size unknown", {0, 0}, {10, 20}, {80, 30}},
      {"a one-cell terminal still gets a cell", {1, 1}, {10, 20}, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(kitty_span(c.size, c.cell), c.span) << c.what;
}

TEST(SixelArea, TheTerminalLessItsLastRow) {
  // The row is taken off before multiplying: 29 * 20 is 580.
  EXPECT_EQ(sixel_area({30, 80}, {10, 20}), (PixelArea{800, 580}));
  EXPECT_EQ(sixel_area({25, 80}, {8, 16}), (PixelArea{640, 384}));
  EXPECT_EQ(sixel_area({30, 80}, {}), (PixelArea{}));      // cell size unknown
  EXPECT_EQ(sixel_area({0, 0}, {10, 20}), (PixelArea{}));  // size unknown
  // An image that does not scroll may take the last row too.
  EXPECT_EQ(sixel_area({30, 80}, {8, 16}, false), (PixelArea{640, 480}));
  // If the image scrolled, this single row would leave none and the area would be unknown.
  EXPECT_EQ(sixel_area({1, 80}, {8, 16}, false), (PixelArea{640, 16}));
}

TEST(SixelPicture, LargestThatFitsTheTerminalAndItsLimit) {
  struct Case {
    const char* what;
    TerminalSize size;
    CellPixels cell;
    PixelArea limit;
    PixelArea picture;
  };
  constexpr PixelArea kXterm{1000, 1000};
  // At 88x33 of 8x16 the room is 704x512 and the largest 4:3 size 680x510; 640 is at least nine
  // tenths of 680, so 1x wins. At 80x30 of 10x20 the largest is 772 wide, nine tenths of that is
  // over 640, and the picture takes 772x579.
  const Case cases[] = {
      {"80x30 of 8x16: 640x464 without the last row", {30, 80}, {8, 16}, kXterm, {616, 462}},
      {"100x40 of 6x13: 600x507", {40, 100}, {6, 13}, kXterm, {600, 450}},
      {"80x25 of 8x16: 640x384", {25, 80}, {8, 16}, kXterm, {512, 384}},
      {"2x fits the window, not the limit", {61, 161}, {8, 16}, kXterm, {1000, 750}},
      {"2x fits window and limit", {61, 161}, {8, 16}, {2000, 2000}, {1280, 960}},
      {"1x within a tenth of the largest", {33, 88}, {8, 16}, kXterm, {640, 480}},
      {"1x more than a tenth below it", {30, 80}, {10, 20}, kXterm, {772, 579}},
      {"exactly 1x and a row", {31, 80}, {8, 16}, kXterm, {640, 480}},
      {"a limit below 1x", {40, 80}, {10, 20}, {600, 600}, {600, 450}},
      {"a tall limit", {40, 80}, {10, 20}, {1000, 300}, {400, 300}},
      {"no limit: at most 4x", {120, 400}, {10, 20}, {}, {2560, 1920}},
      {"cell size unknown: 1x", {30, 80}, {}, kXterm, {640, 480}},
      {"cell size unknown, a small limit", {30, 80}, {}, {320, 320}, {320, 240}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sixel_picture(c.size, c.cell, c.limit), c.picture) << c.what;
  EXPECT_EQ(sixel_picture({30, 80}, {8, 16}, kXterm, false), (PixelArea{640, 480}))
      << "80x30 of 8x16 without scrolling: the whole picture";
}

TEST(KittyLayout, SentAtTheSizeOfTheCellsItCovers) {
  struct Case {
    const char* what;
    TerminalSize size;
    CellPixels cell;
    KittyLayout layout;
  };
  // The span is rounded up to whole cells around the picture. In the 8K case (2560 + 95) / 96
  // gives 27 columns and (1920 + 171) / 172 gives 12 rows, so the image is 2592x2064.
  const Case cases[] = {
      {"80x30 of 8x16: 1x", {30, 80}, {8, 16}, {{80, 30}, {640, 480}, {640, 480}}},
      {"80x30 of 10x20: 1.25x", {30, 80}, {10, 20}, {{80, 30}, {800, 600}, {800, 600}}},
      {"120x40 of 10x20", {40, 120}, {10, 20}, {{106, 40}, {1060, 800}, {1060, 795}}},
      {"160x60 of 8x16: 2x", {60, 160}, {8, 16}, {{160, 60}, {1280, 960}, {1280, 960}}},
      {"100x35 of 9x18", {35, 100}, {9, 18}, {{93, 35}, {837, 630}, {836, 627}}},
      {"cell size unknown: the terminal scales", {25, 80}, {}, {{66, 25}, {640, 480}, {640, 480}}},
      // At most 4x: the span ends with the picture, so no black beyond it is sent.
      {"400x120 of 10x20: 4x", {120, 400}, {10, 20}, {{256, 96}, {2560, 1920}, {2560, 1920}}},
      {"8K, 80x25 of 96x172", {25, 80}, {96, 172}, {{27, 12}, {2592, 2064}, {2560, 1920}}},
      {"65535x65535 cells", {65535, 65535}, {8, 16}, {{320, 120}, {2560, 1920}, {2560, 1920}}},
  };
  for (const Case& c : cases) {
    const KittyLayout got = kitty_layout(c.size, c.cell);
    EXPECT_EQ(got, c.layout) << c.what;
    EXPECT_LE(got.picture.width, got.image.width) << c.what;
    EXPECT_LE(got.picture.height, got.image.height) << c.what;
  }
}

}  // namespace
}  // namespace lumenohm

/*
 * Checks the layout arithmetic on literal sizes, with no terminal involved; TerminalSize literals
 * read rows, columns, then pixel width and height, while the expected spans read columns first.
 */
#include "platform/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace lumenohm {
namespace {

TEST(CellPixels, KernelSizeFirstThenTheMeasuredOne) {
  // 800 / 80 columns and 600 / 30 rows give 10x20, which wins over the measured 9x18.
  EXPECT_EQ(cell_pixels({30, 80, 800, 600}, {9, 18}), (CellPixels{10, 20}));
  EXPECT_EQ(cell_pixels({30, 80, 0, 0}, {9, 18}), (CellPixels{9, 18}));
  // Pixels without a grid cannot be divided into cells, so the measured size stands.
  EXPECT_EQ(cell_pixels({0, 0, 800, 600}, {9, 18}), (CellPixels{9, 18}));
  EXPECT_EQ(cell_pixels({30, 80, 0, 0}, {}), (CellPixels{}));
}

TEST(KittySpan, FillsTheTerminalKeepingFourToThree) {
  struct Case {
    const char* what;
    TerminalSize size;
    CellPixels cell;
    CellSpan span;
  };
  // Where rows set the scale, columns round down: 25 rows of the default 8x16 cell are 400 pixels
  // high, so 256000 / 3840 gives 66.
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
  EXPECT_EQ(sixel_area({30, 80}, {10, 20}), (PixelArea{800, 580}));
  // 24 rows of 16 pixels remain, hence 384.
  EXPECT_EQ(sixel_area({25, 80}, {8, 16}), (PixelArea{640, 384}));
  EXPECT_EQ(sixel_area({30, 80}, {}), (PixelArea{}));   // cell size unknown
  EXPECT_EQ(sixel_area({0, 0}, {10, 20}), (PixelArea{}));  // size unknown
}

}  // namespace
}  // namespace lumenohm

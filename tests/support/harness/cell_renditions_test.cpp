#include "tests/support/harness/cell_renditions.h"

#include <gtest/gtest.h>

#include "backends/terminal/graphics/sextant.h"
#include "pc/cp437.h"

namespace lumenohm::testing {
namespace {

constexpr int kRow = 7, kCol = 12;  // the cell under test, away from the screen's edges
constexpr int kX = (kCol - 1) * kCellWidth, kY = (kRow - 1) * kCellHeight;

ArtCell cell_of(const Screen& s, int row = kRow, int col = kCol) {
  const auto cells = sextant_cells(s);
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kGraphicsRows));
  return cells[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
}

void fill_cell(Screen& s, int colour) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) s.set_pixel(kX + x, kY + y, colour);
}

TEST(ArtCells, OneColourIsABlankInThatColour) {
  Screen s;
  s.reset(kGraphicsMode);
  fill_cell(s, 1);
  EXPECT_EQ(cell_of(s), (ArtCell{U' ', 1, 1}));
  EXPECT_EQ(cell_of(s, 1, 1), (ArtCell{U' ', 0, 0}));  // untouched black
}

TEST(ArtCells, ASinglePixelLightsItsSubBlock) {
  // The sub-block rows are pixel rows 0-4, 5-10 and 11-15; columns 0-3 and 4-7.
  struct Case {
    int x, y;
    const char* lit;
  };
  const Case cases[] = {
      {0, 0, "1"}, {3, 4, "1"},  {4, 4, "2"},  {7, 0, "2"},  {0, 5, "3"},  {3, 10, "3"},
      {4, 5, "4"}, {7, 10, "4"}, {0, 11, "5"}, {3, 15, "5"}, {4, 11, "6"}, {7, 15, "6"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.reset(kGraphicsMode);
    fill_cell(s, 1);
    s.set_pixel(kX + c.x, kY + c.y, 15);
    const unsigned pattern = 1u << (c.lit[0] - '1');
    EXPECT_EQ(cell_of(s), (ArtCell{sextant_char(pattern), 15, 1})) << "pixel " << c.x << "," << c.y;
  }
}

TEST(ArtCells, VerticalLineIsAHalfBlock) {
  Screen s;
  s.reset(kGraphicsMode);
  fill_cell(s, 1);
  for (int y = 0; y < kCellHeight; ++y) s.set_pixel(kX + 5, kY + y, 15);
  EXPECT_EQ(cell_of(s), (ArtCell{U'\u2590', 15, 1}));
}

TEST(ArtCells, TwoColourSplits) {
  {  // left half white, right half black: a tie, so the lower index is the background
    Screen s;
    s.reset(kGraphicsMode);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < 4; ++x) s.set_pixel(kX + x, kY + y, 15);
    EXPECT_EQ(cell_of(s), (ArtCell{U'\u258C', 15, 0}));
  }
  {  // top 8 rows red over 8 green: the middle sub-block row is lit by its red rows
    Screen s;
    s.reset(kGraphicsMode);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) s.set_pixel(kX + x, kY + y, y < 8 ? 4 : 2);
    EXPECT_EQ(cell_of(s), (ArtCell{U'\U0001FB0E', 4, 2}));
  }
}

TEST(ArtCells, OfSeveralOtherColoursTheOneStandingOutMostIsTheForeground) {
  // Blue cell; a few pixels of two other colours, top left (4 pixels) and bottom right (1).
  struct Case {
    const char* what;
    int many, few;
    int fg;
  };
  const Case cases[] = {
      // A white line on the edge of a black area, as where the outer frame meets the screen
      // border: the line must not vanish into the area's colour.
      {"white beats a commoner black", 0, 15, 15},
      {"white beats a commoner light red", 12, 15, 15},
      {"light red beats a commoner black", 0, 12, 12},
      // Light green and light red lie equally far from blue: the commoner one wins.
      {"equally far: the commoner", 10, 12, 10},
  };
  for (const Case& c : cases) {
    Screen s;
    s.reset(kGraphicsMode);
    fill_cell(s, 1);
    for (int x = 0; x < 4; ++x) s.set_pixel(kX + x, kY, c.many);
    s.set_pixel(kX + 7, kY + 15, c.few);
    EXPECT_EQ(cell_of(s), (ArtCell{sextant_char(0b100001), static_cast<std::uint8_t>(c.fg), 1}))
        << c.what;
  }
}

TEST(ArtCells, PrintedCellShowsItsCharacterUntilDrawnOver) {
  Screen s;
  s.reset(kGraphicsMode);
  s.set_colors(14, 0);
  s.put_char(kRow, kCol, 'A');
  s.put_char(30, 80, 1);  // last cell, a picture character
  EXPECT_EQ(cell_of(s), (ArtCell{U'A', 14, 0}));
  EXPECT_EQ(cell_of(s, 30, 80), (ArtCell{kCp437ToUnicode[1], 14, 0}));

  s.set_pixel(kX, kY, 14);  // drawing over the cell makes it pixels again
  const ArtCell drawn = cell_of(s);
  EXPECT_EQ(drawn.bg, 0);
  EXPECT_EQ(drawn.fg, 14);
  EXPECT_NE(drawn.ch, U'A');
}

}  // namespace
}  // namespace lumenohm::testing

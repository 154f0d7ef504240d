#include "platform/terminal/graphics/sextant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace lumenohm {
namespace {

// From the Unicode character names: U+1FB00 + i is "BLOCK SEXTANT-<digits>", digit k meaning
// sub-block k lit, numbered 1 2 / 3 4 / 5 6 row by row.
struct Named {
  char32_t cp;
  // Digit k stands for bit k - 1 of the pattern.
  const char* digits;
};
constexpr Named kNames[] = {
    {0x1FB00, "1"}, {0x1FB01, "2"}, {0x1FB02, "12"}, {0x1FB03, "3"}, {0x1FB04, "13"},
    {0x1FB05, "23"}, {0x1FB06, "123"}, {0x1FB07, "4"}, {0x1FB08, "14"}, {0x1FB09, "24"},
    {0x1FB0A, "124"}, {0x1FB0B, "34"}, {0x1FB0C, "134"}, {0x1FB0D, "234"}, {0x1FB0E, "1234"},
    {0x1FB0F, "5"}, {0x1FB10, "15"}, {0x1FB11, "25"}, {0x1FB12, "125"}, {0x1FB13, "35"},
    {0x1FB14, "235"}, {0x1FB15, "1235"}, {0x1FB16, "45"}, {0x1FB17, "145"}, {0x1FB18, "245"},
    {0x1FB19, "1245"}, {0x1FB1A, "345"}, {0x1FB1B, "1345"}, {0x1FB1C, "2345"},
    {0x1FB1D, "12345"}, {0x1FB1E, "6"}, {0x1FB1F, "16"}, {0x1FB20, "26"}, {0x1FB21, "126"},
    {0x1FB22, "36"}, {0x1FB23, "136"}, {0x1FB24, "236"}, {0x1FB25, "1236"}, {0x1FB26, "46"},
    {0x1FB27, "146"}, {0x1FB28, "1246"}, {0x1FB29, "346"}, {0x1FB2A, "1346"},
    {0x1FB2B, "2346"}, {0x1FB2C, "12346"}, {0x1FB2D, "56"}, {0x1FB2E, "156"},
    {0x1FB2F, "256"}, {0x1FB30, "1256"}, {0x1FB31, "356"}, {0x1FB32, "1356"},
    {0x1FB33, "2356"}, {0x1FB34, "12356"}, {0x1FB35, "456"}, {0x1FB36, "1456"},
    {0x1FB37, "2456"}, {0x1FB38, "12456"}, {0x1FB39, "3456"}, {0x1FB3A, "13456"},
    {0x1FB3B, "23456"},
    // The four that Unicode encodes outside the sextant block.
    {0x0020, ""}, {0x2588, "123456"}, {0x258C, "135"}, {0x2590, "246"},
};

TEST(SextantChar, MatchesTheUnicodeNamesForAll64Patterns) {
  std::set<unsigned> seen;
  for (const Named& n : kNames) {
    unsigned pattern = 0;
    // "235" gives 2 + 4 + 16 = 22; less the two patterns skipped below it, that is 0x1FB00 + 20 =
    // 0x1FB14.
    for (const char* d = n.digits; *d; ++d) pattern |= 1u << (*d - '1');
    // insert reports false for a pattern already seen, which exposes a doubled row.
    EXPECT_TRUE(seen.insert(pattern).second) << n.digits;
    EXPECT_EQ(sextant_char(pattern), n.cp) << "sub-blocks " << n.digits;
  }
  // Six digits can only form the values 0 to 63, so 64 different ones are all of them.
  EXPECT_EQ(seen.size(), 64u);
}

constexpr int kRow = 7, kCol = 12;  // the cell under test, away from the screen's edges
constexpr int kX = (kCol - 1) * kCellWidth, kY = (kRow - 1) * kCellHeight;

SextantCell cell_of(const Screen& s, int row = kRow, int col = kCol) {
  const auto cells = sextant_cells(s);
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kGraphicsRows));
  return cells[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
}

void fill_cell(Screen& s, int colour) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) s.set_pixel(kX + x, kY + y, colour);
}

TEST(SextantCells, OneColourIsABlankInThatColour) {
  Screen s;
  s.reset(kGraphicsMode);
  fill_cell(s, 1);
  EXPECT_EQ(cell_of(s), (SextantCell{U' ', 1, 1}));
  EXPECT_EQ(cell_of(s, 1, 1), (SextantCell{U' ', 0, 0}));  // untouched black
}

TEST(SextantCells, ASinglePixelLightsItsSubBlock) {
  // The sub-block rows are pixel rows 0-4, 5-10 and 11-15; columns 0-3 and 4-7.
  struct Case {
    int x, y;
    const char* lit;
  };
  const Case cases[] = {
      {0, 0, "1"}, {3, 4, "1"}, {4, 4, "2"}, {7, 0, "2"}, {0, 5, "3"}, {3, 10, "3"},
      {4, 5, "4"}, {7, 10, "4"}, {0, 11, "5"}, {3, 15, "5"}, {4, 11, "6"}, {7, 15, "6"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.reset(kGraphicsMode);
    fill_cell(s, 1);
    s.set_pixel(kX + c.x, kY + c.y, 15);
    const unsigned pattern = 1u << (c.lit[0] - '1');
    EXPECT_EQ(cell_of(s), (SextantCell{sextant_char(pattern), 15, 1}))
        << "pixel " << c.x << "," << c.y;
  }
}

TEST(SextantCells, VerticalLineIsAHalfBlock) {
  Screen s;
  s.reset(kGraphicsMode);
  fill_cell(s, 1);
  for (int y = 0; y < kCellHeight; ++y) s.set_pixel(kX + 5, kY + y, 15);
  EXPECT_EQ(cell_of(s), (SextantCell{U'\u2590', 15, 1}));
}

TEST(SextantCells, TwoColourSplits) {
  {  // left half white, right half black: a tie, so the lower index is the background
    Screen s;
    s.reset(kGraphicsMode);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < 4; ++x) s.set_pixel(kX + x, kY + y, 15);
    EXPECT_EQ(cell_of(s), (SextantCell{U'\u258C', 15, 0}));
  }
  {  // top 8 rows red over 8 green: the middle sub-block row is lit by its red rows
    Screen s;
    s.reset(kGraphicsMode);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) s.set_pixel(kX + x, kY + y, y < 8 ? 4 : 2);
    EXPECT_EQ(cell_of(s), (SextantCell{U'\U0001FB0E', 4, 2}));
  }
}

TEST(SextantCells, OfSeveralOtherColoursTheOneStandingOutMostIsTheForeground) {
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
    EXPECT_EQ(cell_of(s), (SextantCell{sextant_char(0b100001), static_cast<std::uint8_t>(c.fg), 1}))
        << c.what;
  }
}

TEST(SextantCells, PrintedCellShowsItsCharacterUntilDrawnOver) {
  Screen s;
  s.reset(kGraphicsMode);
  s.set_colors(14, 0);
  s.put_char(kRow, kCol, 'A');
  s.put_char(30, 80, 1);  // last cell, a picture character
  EXPECT_EQ(cell_of(s), (SextantCell{U'A', 14, 0}));
  EXPECT_EQ(cell_of(s, 30, 80), (SextantCell{kCp437ToUnicode[1], 14, 0}));

  s.set_pixel(kX, kY, 14);  // drawing over the cell makes it pixels again
  const SextantCell drawn = cell_of(s);
  EXPECT_EQ(drawn.bg, 0);
  EXPECT_EQ(drawn.fg, 14);
  EXPECT_NE(drawn.ch, U'A');
}

}  // namespace
}  // namespace lumenohm

#include "backends/terminal/graphics/cell_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "tests/support/fakes/circuit_picture.h"

namespace lumenohm {
namespace {

constexpr int kRow = 7, kCol = 12;  // the cell under test, away from the screen's edges
constexpr int kX = (kCol - 1) * kCellWidth, kY = (kRow - 1) * kCellHeight;
constexpr std::uint8_t kBlue = 1, kWhite = 15;

// A blue screen with `draw` setting pixels of the cell under test (cell coordinates).
Screen cell_screen(const std::function<void(Screen&)>& draw) {
  Screen s;
  s.reset(kGraphicsMode);
  s.clear_raster(kBlue);
  draw(s);
  return s;
}

ArtCell cell_of(const Screen& s, CellGlyphs glyphs = CellGlyphs::kBlocks) {
  const auto cells = art_cells(s, glyphs);
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kGraphicsRows));
  return cells[static_cast<std::size_t>((kRow - 1) * kColumns + (kCol - 1))];
}

void hline(Screen& s, int y, int colour = kWhite) {
  for (int x = 0; x < kCellWidth; ++x) s.set_pixel(kX + x, kY + y, colour);
}
void vline(Screen& s, int x, int colour = kWhite) {
  for (int y = 0; y < kCellHeight; ++y) s.set_pixel(kX + x, kY + y, colour);
}

TEST(ArtCoverage, WhatTerminalsDraw) {
  struct Case {
    char32_t ch;
    int lit;                       // pixels
    int x_in, y_in, x_out, y_out;  // one pixel lit, one not
  };
  const Case cases[] = {
      {U' ', 0, -1, -1, 0, 0},          // nothing
      {U'\u2580', 64, 7, 7, 0, 8},      // upper half
      {U'\u2581', 16, 0, 14, 0, 13},    // lower eighth: 2 of 16 rows
      {U'\u258F', 16, 0, 15, 1, 0},     // left eighth: 1 of 8 columns
      {U'\u2595', 16, 7, 0, 6, 0},      // right eighth
      {U'\u2594', 16, 7, 1, 7, 2},      // upper eighth
      {U'\u2597', 32, 4, 8, 3, 8},      // lower right quadrant
      {U'\u2500', 8, 0, 7, 0, 8},       // light lines are 1 px through the centre
      {U'\u2502', 16, 3, 0, 4, 0},      // (the vertical through column 3)
      {U'\u2503', 32, 4, 15, 5, 15},    // heavy ones 2 px
      {U'\u250C', 13, 7, 7, 2, 7},      // a corner: right and down from the centre
      {U'\u2571', 16, 7, 0, 0, 0},      // rising diagonal, corner to corner
      {U'\u256D', 12, 7, 7, 3, 7},      // an arc: right and down, round the centre
      {U'\U0001FB00', 20, 3, 4, 4, 4},  // sextant: top left sub-block, 4x5
      {U'\u23BD', 8, 0, 14, 0, 15},     // scan line 9
  };
  for (const Case& c : cases) {
    const auto m = art_coverage(c.ch);
    ASSERT_TRUE(m) << std::hex << static_cast<unsigned>(c.ch);
    EXPECT_EQ(std::popcount(m->top) + std::popcount(m->bottom), c.lit)
        << std::hex << static_cast<unsigned>(c.ch);
    if (c.x_in >= 0) {
      EXPECT_TRUE(m->at(c.x_in, c.y_in)) << std::hex << static_cast<unsigned>(c.ch);
    }
    EXPECT_FALSE(m->at(c.x_out, c.y_out)) << std::hex << static_cast<unsigned>(c.ch);
  }
  // Font shapes come from the committed table: a filled circle is round and centred.
  const auto dot = art_coverage(U'\u25CF');
  ASSERT_TRUE(dot);
  EXPECT_TRUE(dot->at(3, 8) && dot->at(4, 8));
  EXPECT_FALSE(dot->at(0, 0) || dot->at(7, 15));
  EXPECT_FALSE(art_coverage(U'A'));  // letters are no candidates
}

// The arcs' listed pixels against the circle they stand for: radius 3 about a centre 3 px out
// from both centre lines, sampled every 5 degrees, with the arms out to the cell's edges.
TEST(ArtCoverage, ArcsAreQuarterCirclesOfRadiusThree) {
  struct Arc {
    char32_t ch;
    int sx, sy;  // the side the arms leave by
  };
  for (const Arc& a : {Arc{U'\u256D', 1, 1}, Arc{U'\u256E', -1, 1}, Arc{U'\u256F', -1, -1},
                       Arc{U'\u2570', 1, -1}}) {
    CellMask want;
    const int cx = 3 + 3 * a.sx, cy = 7 + 3 * a.sy;
    for (int degrees = 0; degrees <= 90; degrees += 5) {
      const double t = degrees * 3.14159265358979 / 180;
      want.set(static_cast<int>(std::lround(cx - a.sx * 3 * std::cos(t))),
               static_cast<int>(std::lround(cy - a.sy * 3 * std::sin(t))));
    }
    if (a.sx > 0) want.set(7, 7);
    for (int y = a.sy > 0 ? 11 : 0; y < (a.sy > 0 ? kCellHeight : 4); ++y) want.set(3, y);
    EXPECT_EQ(art_coverage(a.ch), want) << std::hex << static_cast<unsigned>(a.ch);
  }
}

TEST(ArtCells, SyntheticCells) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> draw;
    ArtCell want;
  };
  const Case cases[] = {
      {"empty", [](Screen&) {}, {U' ', kBlue, kBlue}},
      {"line at the top", [](Screen& s) { hline(s, 0); }, {U'\u2594', kWhite, kBlue}},
      {"line in row 1", [](Screen& s) { hline(s, 1); }, {U'\u2594', kWhite, kBlue}},
      {"line above the centre", [](Screen& s) { hline(s, 6); }, {U'\u2500', kWhite, kBlue}},
      {"line at the centre", [](Screen& s) { hline(s, 7); }, {U'\u2500', kWhite, kBlue}},
      {"line below the centre", [](Screen& s) { hline(s, 8); }, {U'\u2501', kWhite, kBlue}},
      {"line in row 14", [](Screen& s) { hline(s, 14); }, {U'\u2581', kWhite, kBlue}},
      {"line at the bottom", [](Screen& s) { hline(s, 15); }, {U'\u2581', kWhite, kBlue}},
      {"line down the left", [](Screen& s) { vline(s, 0); }, {U'\u258F', kWhite, kBlue}},
      {"line down the centre", [](Screen& s) { vline(s, 3); }, {U'\u2502', kWhite, kBlue}},
      {"line down the right", [](Screen& s) { vline(s, 7); }, {U'\u2595', kWhite, kBlue}},
      // No character has a line one pixel in from the right: the colours swap on a left
      // three-quarters block, which leaves the right two columns lit.
      {"line down column 6", [](Screen& s) { vline(s, 6); }, {U'\u258A', kBlue, kWhite}},
      {"rising diagonal",
       [](Screen& s) {
         for (int y = 0; y < kCellHeight; ++y) s.set_pixel(kX + (15 - y) / 2, kY + y, kWhite);
       },
       {U'\u2571', kWhite, kBlue}},
      {"falling diagonal",
       [](Screen& s) {
         for (int y = 0; y < kCellHeight; ++y) s.set_pixel(kX + y / 2, kY + y, kWhite);
       },
       {U'\u2572', kWhite, kBlue}},
      {"left half",
       [](Screen& s) {
         for (int x = 0; x < 4; ++x) vline(s, x);
       },
       {U'\u258C', kWhite, kBlue}},
      // Equal halves: the lower colour index is the background.
      {"red over green",
       [](Screen& s) {
         for (int y = 0; y < kCellHeight; ++y) hline(s, y, y < 8 ? 4 : 2);
       },
       {U'\u2580', 4, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_of(cell_screen(c.draw)), c.want) << c.what;
}

// Terminals that draw block elements from the font leave a pixel or more of each cell
// uncovered: a thin line drawn as a block's background then shows again at every row's edge,
// and one drawn as an upright strip breaks at every row. On the result screen no cell whose
// line is thin is drawn either way.
TEST(ArtCells, ThinLinesAreForegroundAndNeverUprightStrips) {
  const Screen s = testing::circuit_screen();
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    const auto cells = art_cells(s, glyphs);
    int thin = 0;
    for (int row = 1; row <= kGraphicsRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = s.cell(row, column);
        if (cell.glyph || cell.symbol != CellSymbol::kNone) continue;
        const CellColours colours = cell_colours(s, row, column);
        const CellMask& line = colours.near_fg;
        if (colours.fg == colours.bg || line == CellMask{}) continue;
        bool square = false;  // 3x3 lit pixels: a filled area, not a thin line
        for (int y = 0; y + 2 < kCellHeight && !square; ++y)
          for (int x = 0; x + 2 < kCellWidth && !square; ++x) {
            square = true;
            for (int d = 0; d < 9 && square; ++d) square = line.at(x + d % 3, y + d / 3);
          }
        if (square) continue;
        ++thin;
        const ArtCell a = cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
        SCOPED_TRACE(::testing::Message()
                     << "set " << static_cast<int>(glyphs) << " cell " << row << "," << column
                     << " U+" << std::hex << static_cast<unsigned>(a.ch));
        EXPECT_EQ(a.fg, colours.fg);
        EXPECT_EQ(a.bg, colours.bg);
        const bool upright = (a.ch >= U'\u2589' && a.ch <= U'\u2590') || a.ch == U'\u2595';
        EXPECT_FALSE(upright);
      }
    EXPECT_GT(thin, 100);  // the frames' sides and tops, the panel's lines
  }
}

// The result's frame is a box of box-drawing lines, which join in every terminal.
TEST(ArtCells, TheFrameIsABoxOfLines) {
  const auto cells = art_cells(testing::circuit_screen(), CellGlyphs::kBlocks);
  auto at = [&](int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)].ch;
  };
  EXPECT_EQ(at(2, 1), U'┌');
  EXPECT_EQ(at(29, 1), U'└');
  for (int col = 2; col < 80; ++col) {
    EXPECT_EQ(at(2, col), U'─') << col;
    EXPECT_EQ(at(29, col), U'─') << col;
  }
  for (int row = 3; row < 29; ++row) {
    EXPECT_EQ(at(row, 1), U'│') << row;
    EXPECT_EQ(at(row, 80), U'│') << row;  // light, as the line is 1 px wide
  }
  EXPECT_EQ(at(2, 80), U'┐');
  EXPECT_EQ(at(29, 80), U'┘');
}

TEST(ArtCells, SextantsOnlyWhereAllowed) {
  const Screen s = cell_screen([](Screen& p) {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 4; ++x) p.set_pixel(kX + x, kY + y, kWhite);
  });
  EXPECT_EQ(cell_of(s, CellGlyphs::kSextants), (ArtCell{U'\U0001FB00', kWhite, kBlue}));
  EXPECT_LT(cell_of(s, CellGlyphs::kBlocks).ch, U'\U0001FB00');
}

// The 7-bit encoder turns exactly these into bytes; anything else would reach the terminal
// as a stand-in.
TEST(ArtCells, SevenBitUsesAsciiAndTheDecLineCharacters) {
  constexpr std::u32string_view kDec = U"─│┌┐└┘├┤┬┴┼▒⎺⎻⎼⎽·◆";
  for (char32_t c : art_characters(CellGlyphs::kSevenBit))
    EXPECT_TRUE((c >= 0x20 && c < 0x7F) || kDec.find(c) != kDec.npos)
        << "U+" << std::hex << static_cast<unsigned>(c);
  // And with them the picture's lines are drawn, not left blank.
  int drawn = 0;
  for (const ArtCell& c : art_cells(testing::circuit_screen(), CellGlyphs::kSevenBit))
    drawn += c.ch != U' ';
  EXPECT_GT(drawn, 50);
}

// The default set holds what common monospace fonts have: block elements, box drawing and a
// few shapes, no sextants.
TEST(ArtCells, BlocksAreBlockElementsBoxDrawingAndShapes) {
  constexpr std::u32string_view kShapes = U"▲▶▼◀◢◣◤◥●○◆≡←↑→↓↖↗↘↙";
  for (char32_t c : art_characters(CellGlyphs::kBlocks))
    EXPECT_TRUE(c == U' ' || (c >= 0x2500 && c <= 0x259F) || kShapes.find(c) != kShapes.npos)
        << "U+" << std::hex << static_cast<unsigned>(c);
}

// A cell the drawing marked shows its symbol, whatever its pixels, in the symbol's colour on
// the colour the rest of the cell has most (a framed box's cells on the colour marked as its
// inside), as a character of the same sets as above that the coverage models know (so the
// cell form drawn back shows it too).
TEST(ArtCells, MarkedCellsShowTheirSymbol) {
  constexpr std::u32string_view kShapes = U"o▲▼⍋◥◤➚";
  constexpr std::u32string_view kDec = U"─│┌┐└┘┬┴⎺";
  for (int n = static_cast<int>(CellSymbol::kEmpty);
       n <= static_cast<int>(CellSymbol::kFrameInside); ++n) {
    const auto symbol = static_cast<CellSymbol>(n);
    const bool boxed = symbol >= CellSymbol::kFrameTopLeft;
    const Screen s = cell_screen([&](Screen& screen) {
      screen.set_pixel(kX + 1, kY + 1, kWhite);
      screen.set_pixel(kX + 2, kY + 2, 4);  // a third colour, fewer than the blue
      screen.set_colors(kWhite, 0);
      screen.mark_cell(kRow, kCol, symbol);
    });
    for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
      const ArtCell cell = cell_of(s, glyphs);
      SCOPED_TRACE(::testing::Message() << "symbol " << n << " set " << static_cast<int>(glyphs)
                                        << " U+" << std::hex << static_cast<unsigned>(cell.ch));
      EXPECT_EQ(cell.fg, kWhite);
      EXPECT_EQ(cell.bg, boxed ? 0 : kBlue);
      // Blank: what another cell stands for, and the parts a set draws within fewer cells.
      const bool seven = glyphs == CellGlyphs::kSevenBit,
                 sextants = glyphs == CellGlyphs::kSextants;
      const bool blank =
          symbol == CellSymbol::kEmpty || symbol == CellSymbol::kFrameInside ||
          (symbol == CellSymbol::kLightArrowHead && !seven) ||
          symbol == CellSymbol::kDiodeBarLeft || symbol == CellSymbol::kDiodeBarRight ||
          ((symbol == CellSymbol::kDiodeTopLeft || symbol == CellSymbol::kDiodeTopRight) &&
           !sextants) ||
          symbol == CellSymbol::kGroundLongEndLeft || symbol == CellSymbol::kGroundLongLeft ||
          symbol == CellSymbol::kGroundLongRight || symbol == CellSymbol::kGroundLongEndRight;
      EXPECT_EQ(cell.ch == U' ', blank);
      EXPECT_TRUE(art_coverage(cell.ch).has_value());
      // Bold for the font's small shapes, so they are no hairlines; lines and blocks as drawn.
      if (cell.bold) {
        EXPECT_FALSE(cell.ch >= 0x2500 && cell.ch <= 0x259F);
      }
      if (seven) {
        EXPECT_TRUE((cell.ch >= 0x20 && cell.ch < 0x7F) || kDec.find(cell.ch) != kDec.npos);
      } else {
        // The half-cell diagonals and the sextants only where the sextants are drawn.
        const bool legacy = sextants && cell.ch >= 0x1FB00 && cell.ch <= 0x1FBAE;
        EXPECT_TRUE(cell.ch == U' ' || (cell.ch >= 0x2500 && cell.ch <= 0x259F) ||
                    kShapes.find(cell.ch) != kShapes.npos || legacy);
      }
    }
  }
}

// The ground's bars are thin lines in every set, as the picture's are: blocks a third of a
// row thick read as heavy slabs, not as a ground's bars.
TEST(ArtCells, TheGroundsBarsAreThinLines) {
  for (int n = static_cast<int>(CellSymbol::kGroundLongEndLeft);
       n <= static_cast<int>(CellSymbol::kGroundShort); ++n) {
    const Screen s = cell_screen([&](Screen& screen) {
      screen.set_colors(kWhite, kBlue);
      screen.mark_cell(kRow, kCol, static_cast<CellSymbol>(n));
    });
    for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
      const ArtCell cell = cell_of(s, glyphs);
      const CellMask m = art_drawn(cell);
      bool square = false;  // 3x3 pixels all drawn: thicker than a line
      for (int y = 0; y + 2 < kCellHeight; ++y)
        for (int x = 0; x + 2 < kCellWidth; ++x) {
          bool all = true;
          for (int d = 0; d < 9; ++d) all = all && m.at(x + d % 3, y + d / 3);
          square = square || all;
        }
      EXPECT_FALSE(square) << "symbol " << n << " set " << static_cast<int>(glyphs) << " U+"
                           << std::hex << static_cast<unsigned>(cell.ch);
    }
  }
}

// The result box in cells: its black inside and its white frame on the same cells, so neither
// stands off the other, with one divider down it.
TEST(ArtCells, TheResultBoxsFrameAndInsideCoverTheSameCells) {
  const Screen s = testing::circuit_screen();
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    SCOPED_TRACE(::testing::Message() << "set " << static_cast<int>(glyphs));
    const auto cells = art_cells(s, glyphs);
    struct Box {
      int top = 99, left = 99, bottom = 0, right = 0;
      void add(int row, int column) {
        top = std::min(top, row), bottom = std::max(bottom, row);
        left = std::min(left, column), right = std::max(right, column);
      }
      bool operator==(const Box&) const = default;
    } inside, frame;
    std::map<int, std::set<int>> lines;  // per row, the columns a line of the frame is in
    // Around the box, within the outer frame (row 2, column 1).
    for (int row = 3; row <= 12; ++row)
      for (int column = 2; column <= 26; ++column) {
        const ArtCell& a = cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
        if (a.bg == 0) inside.add(row, column);
        if (!s.cell(row, column).glyph && a.fg == kWhite && art_drawn(a) != CellMask{}) {
          frame.add(row, column);
          lines[row].insert(column);
        }
      }
    EXPECT_EQ(inside, frame) << "inside rows " << inside.top << "-" << inside.bottom << " columns "
                             << inside.left << "-" << inside.right << ", frame rows " << frame.top
                             << "-" << frame.bottom << " columns " << frame.left << "-"
                             << frame.right;
    for (int row = frame.top + 1; row < frame.bottom; ++row)
      EXPECT_EQ(lines[row].size(), 3u) << "row " << row;  // the sides and the divider
  }
}

// Where the terminal draws cell-filling shapes (the sextants' set), the parts touch what they
// join, at the wire's line (x 3 and 4 of the cell): the current arrow's head reaches the foot
// of its cell, where its shaft starts, and the LED's triangle the top of its first row, where
// the wire above ends.
TEST(ArtCells, WithTheSextantsTheHeadAndTheLedTouchTheirWires) {
  const Screen s = testing::circuit_screen();
  const auto cells = art_cells(s, CellGlyphs::kSextants);
  int found = 0;
  for (int row = 2; row < kGraphicsRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const CellSymbol symbol = s.cell(row, column).symbol;
      const CellMask m =
          art_drawn(cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)]);
      const CellMask above =
          art_drawn(cells[static_cast<std::size_t>((row - 2) * kColumns + column - 1)]);
      if (symbol == CellSymbol::kArrowTipUp) {
        ++found;
        EXPECT_TRUE(m.at(3, kCellHeight - 1) || m.at(4, kCellHeight - 1)) << "the head's foot";
      }
      if (symbol == CellSymbol::kDiodeTop) {
        ++found;
        EXPECT_TRUE(m.at(3, 0) && m.at(4, 0)) << "the LED's top";
        EXPECT_TRUE(above.at(3, kCellHeight - 1)) << "the wire above it";
      }
    }
  EXPECT_EQ(found, 2);
}

// Each arrow's head is beside its shaft: the current arrow's head on the cell its shaft runs up
// through, each light arrow's head in its own character or the cell right of its shaft.
TEST(ArtCells, EachArrowHeadIsBesideItsShaft) {
  const Screen s = testing::circuit_screen();
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    SCOPED_TRACE(::testing::Message() << "set " << static_cast<int>(glyphs));
    const auto cells = art_cells(s, glyphs);
    auto at = [&](int row, int column) {
      return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
    };
    int heads = 0, arrows = 0;
    for (int row = 1; row < kGraphicsRows; ++row)
      for (int column = 1; column < kColumns; ++column) {
        const CellSymbol symbol = s.cell(row, column).symbol;
        if (symbol == CellSymbol::kArrowTipUp) {
          ++heads;
          EXPECT_NE(at(row, column).ch, U' ');
          EXPECT_TRUE(art_drawn(at(row + 1, column)).at(3, 0)) << "under the head";
        }
        if (symbol == CellSymbol::kLightArrow) {
          ++arrows;
          const CellMask beside = art_drawn(at(row, column + 1));
          EXPECT_TRUE(at(row, column).ch == U'➚' ||
                      (beside.top != 0 && at(row, column + 1).fg == at(row, column).fg))
              << "at " << row << "," << column;
        }
      }
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(arrows, 2);
  }
}

// The current arrow's head meets its shaft in the sets whose characters can: it stands on the
// foot of its cell, or a stroke of it runs on below its widest row down the shaft's line, as
// far as a font's glyph reaches (a font's plain triangle stands on the baseline, a few pixels
// over the shaft). 7-bit has only the caret, at the top of its cell.
TEST(ArtCells, TheCurrentArrowsHeadRunsOnIntoItsShaft) {
  const Screen s = testing::circuit_screen();
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants}) {
    SCOPED_TRACE(::testing::Message() << "set " << static_cast<int>(glyphs));
    const auto cells = art_cells(s, glyphs);
    int heads = 0;
    for (int row = 1; row <= kGraphicsRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        if (s.cell(row, column).symbol != CellSymbol::kArrowTipUp) continue;
        ++heads;
        const CellMask m =
            art_drawn(cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)]);
        auto width = [&](int y) {
          int n = 0;
          for (int x = 0; x < kCellWidth; ++x) n += m.at(x, y);
          return n;
        };
        int lowest = -1, widest = 0, widest_row = -1;
        for (int y = 0; y < kCellHeight; ++y) {
          if (width(y) > 0) lowest = y;
          if (width(y) >= widest) widest = width(y), widest_row = y;
        }
        ASSERT_GE(lowest, 0);
        const bool on_the_foot = lowest == kCellHeight - 1;
        bool stroke = lowest > widest_row && kCellHeight - 1 - lowest <= 2;
        for (int y = widest_row + 1; y <= lowest && stroke; ++y)
          stroke = width(y) <= 2 && (m.at(3, y) || m.at(4, y));
        EXPECT_TRUE(on_the_foot || stroke)
            << "lowest row " << lowest << ", widest " << widest << " px at row " << widest_row;
      }
    EXPECT_EQ(heads, 1);
  }
}

TEST(ArtCells, PrintedCellsStayText) {
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    Screen s = testing::circuit_screen();  // with R, V and I printed in white
    s.set_colors(14, 0);
    s.put_char(kRow, kCol, 'A');
    s.put_char(30, 80, 234);  // the last cell, the ohm sign
    const auto cells = art_cells(s, glyphs);
    auto at = [&](int row, int col) {
      return cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)];
    };
    EXPECT_EQ(at(kRow, kCol), (ArtCell{U'A', 14, 0}));
    EXPECT_EQ(at(30, 80), (ArtCell{U'\u03A9', 14, 0}));
    EXPECT_EQ(at(9, 42), (ArtCell{U'R', 15, 0}));
    EXPECT_EQ(at(4, 39), (ArtCell{U'V', 15, 0}));

    s.set_pixel(kX, kY, 14);  // drawn over: pixels again
    EXPECT_NE(art_cells(s, glyphs)[static_cast<std::size_t>((kRow - 1) * kColumns + kCol - 1)].ch,
              U'A');
  }
}

}  // namespace
}  // namespace lumenohm

#include "present/circuit_diagram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cycle/cycle_state.h"
#include "platform/console.h"
#include "platform/glyphs.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_dump.h"

namespace lumenohm {
namespace {

class CircuitDiagramTest : public testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    draw_circuit_diagram();
  }
  int at(int x, int y) { return screen().pixel(x, y); }
  void expect_line(int x0, int y0, int x1, int y1, int colour) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
      const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
      EXPECT_EQ(at(x, y), colour) << x << "," << y;
    }
  }
  // The cell holds the glyph in white, everything else black.
  void expect_label(int row, int column, char ch) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(ch));
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        EXPECT_EQ(at((column - 1) * 8 + dx, (row - 1) * 16 + dy),
                  (g[dy] & (0x80 >> dx)) ? kWhite : kBlack)
            << ch << " " << dx << "," << dy;
    EXPECT_TRUE(screen().cell(row, column).glyph);
  }
};

TEST_F(CircuitDiagramTest, MatchesTheGoldenImage) {
  const std::string golden =
      std::string(LUMENOHM_SOURCE_DIR) + "/present/testdata/circuit_diagram.png";
  if (std::getenv("LUMENOHM_UPDATE_GOLDEN")) testing::write_png(screen(), golden);
  testing::write_png(screen(), "circuit_diagram.png");  // beside the test, to look at
  EXPECT_EQ(testing::read_png_indices(golden), screen().raster())
      << testing::colour_summary(screen());
}

TEST_F(CircuitDiagramTest, FrameAndResultBox) {
  for (int y : {0, 17, 464, 479}) EXPECT_EQ(at(320, y), kBlack) << y;  // strips outside
  for (int x : {0, 639}) EXPECT_EQ(at(x, 200), kBlack);
  expect_line(1, 18, 638, 18, kWhite);
  expect_line(1, 463, 638, 463, kWhite);
  expect_line(1, 18, 1, 463, kWhite);
  expect_line(638, 18, 638, 463, kWhite);
  for (auto [x, y] : {std::pair{2, 19}, {637, 462}, {2, 462}, {637, 19}, {320, 400}, {171, 100}})
    EXPECT_EQ(at(x, y), kBlue) << x << "," << y;
  expect_line(8, 65, 170, 65, kWhite);
  expect_line(8, 133, 170, 133, kWhite);
  expect_line(8, 65, 8, 133, kWhite);
  expect_line(170, 65, 170, 133, kWhite);
  for (auto [x, y] : {std::pair{9, 66}, {169, 132}, {59, 100}, {61, 100}, {169, 66}})
    EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
  expect_line(60, 65, 60, 132, kWhite);  // divider
}

TEST_F(CircuitDiagramTest, CircuitParts) {
  expect_line(310, 212, 310, 172, kWhite);  // wire, zigzag, wire
  const int zig[][2] = {{310, 172}, {315, 167}, {305, 157}, {315, 147}, {305, 137},
                        {315, 127}, {305, 117}, {310, 112}};
  for (std::size_t i = 0; i + 1 < std::size(zig); ++i)
    expect_line(zig[i][0], zig[i][1], zig[i + 1][0], zig[i + 1][1], kWhite);
  expect_line(310, 112, 310, 72, kWhite);
  EXPECT_EQ(at(316, 167), kBlue);
  EXPECT_EQ(at(304, 157), kBlue);

  expect_line(300, 222, 320, 222, kWhite);  // LED bar and triangle
  expect_line(310, 222, 300, 212, kWhite);
  expect_line(300, 212, 320, 212, kWhite);
  expect_line(320, 212, 310, 222, kWhite);
  EXPECT_EQ(at(310, 216), kBlue);  // the triangle is an outline

  expect_line(330, 210, 340, 200, kWhite);  // light arrows
  expect_line(340, 200, 335, 200, kWhite);
  expect_line(340, 200, 340, 205, kWhite);
  expect_line(330, 225, 340, 215, kWhite);
  expect_line(340, 215, 335, 215, kWhite);
  expect_line(340, 215, 340, 220, kWhite);
  EXPECT_EQ(at(341, 199), kBlue);
  EXPECT_EQ(at(334, 200), kBlue);

  expect_line(310, 222, 310, 272, kWhite);  // ground
  expect_line(300, 272, 320, 272, kWhite);
  expect_line(303, 277, 317, 277, kWhite);
  expect_line(306, 282, 314, 282, kWhite);
  for (auto [x, y] : {std::pair{299, 272}, {321, 272}, {302, 277}, {318, 277}, {305, 282},
                      {315, 282}, {310, 283}, {310, 276}})
    EXPECT_EQ(at(x, y), kBlue) << x << "," << y;

  expect_line(280, 180, 280, 80, kWhite);  // current arrow
  expect_line(280, 80, 275, 85, kWhite);
  expect_line(280, 80, 285, 85, kWhite);
  EXPECT_EQ(at(280, 79), kBlue);
  EXPECT_EQ(at(280, 181), kBlue);

  EXPECT_EQ(at(310, 71), kWhite);  // the circle's lowest pixel meets the wire
  EXPECT_EQ(at(310, 65), kWhite);
  EXPECT_EQ(at(310, 68), kBlue);
  EXPECT_EQ(at(310, 64), kBlue);
}

TEST_F(CircuitDiagramTest, LabelsAndWhatIsLeftBehind) {
  expect_label(9, 42, 'R');
  expect_label(4, 39, 'V');
  expect_label(9, 34, 'I');
  EXPECT_EQ(screen().mode(), kGraphicsMode);
  EXPECT_EQ(screen().foreground(), kWhite);
  EXPECT_EQ(screen().cursor_row(), 10);
  EXPECT_EQ(screen().cursor_column(), 1);
}

// The cell rendition stands where its part is in the raster: every cell of the circuit that
// holds its pixels has a symbol, and each symbol finds its own shape in the pixels there, so
// moving a part in the drawing without its cells (or the cells without the part) fails here.
TEST_F(CircuitDiagramTest, EachPartsCellsStandWhereItsPixelsAre) {
  auto white = [&](int x, int y) { return at(x, y) == kWhite; };
  struct CellPixels {
    int x0, y0;
    bool any = false, vertical = false, horizontal = false, slant = false, rising = false,
         hole = false, apex = false;
  };
  auto read = [&](int row, int column) {
    CellPixels c{(column - 1) * kCellWidth, (row - 1) * kCellHeight};
    for (int y = c.y0; y < c.y0 + kCellHeight; ++y)
      for (int x = c.x0; x < c.x0 + kCellWidth; ++x) {
        if (!white(x, y)) {
          // Enclosed: white within 10 px on all four sides.
          auto hit = [&](int dx, int dy) {
            for (int i = 1; i <= 10; ++i)
              if (white(x + i * dx, y + i * dy)) return true;
            return false;
          };
          c.hole = c.hole || (hit(1, 0) && hit(-1, 0) && hit(0, 1) && hit(0, -1));
          continue;
        }
        c.any = true;
        c.vertical = c.vertical || (white(x, y + 1) && white(x, y + 2) && white(x, y + 3));
        c.horizontal = c.horizontal ||
                       (white(x + 1, y) && white(x + 2, y) && white(x + 3, y) && white(x + 4, y));
        c.slant = c.slant || (white(x + 1, y + 1) && white(x + 2, y + 2)) ||
                  (white(x - 1, y + 1) && white(x - 2, y + 2));
        c.rising = c.rising || (white(x + 1, y - 1) && white(x + 2, y - 2));
        c.apex = c.apex || (!white(x, y - 1) && white(x - 1, y + 1) && white(x + 1, y + 1) &&
                            white(x, y + 1));
      }
    return c;
  };
  int symbols = 0;
  for (int row = 4; row <= 21; ++row) {
    for (int column = 33; column <= 45; ++column) {
      const Cell& cell = screen().cell(row, column);
      if (cell.glyph) continue;
      const CellPixels here = read(row, column);
      SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
      if (here.any) {
        EXPECT_NE(cell.symbol, CellSymbol::kNone);
      }
      if (cell.symbol != CellSymbol::kNone) {
        EXPECT_EQ(cell.fg, kWhite);
      }
      // A bar may stand a row or two under the raster's: the ground's three bars lie in one.
      const bool bar_above =
          here.horizontal || read(row - 1, column).horizontal || read(row - 2, column).horizontal;
      switch (cell.symbol) {
        case CellSymbol::kNone:
        case CellSymbol::kEmpty: continue;
        case CellSymbol::kWire:
        case CellSymbol::kWireToCorner: EXPECT_TRUE(here.vertical && !here.slant); break;
        case CellSymbol::kToothRight:
        case CellSymbol::kToothLeft: EXPECT_TRUE(here.slant && !here.horizontal); break;
        case CellSymbol::kRing: EXPECT_TRUE(here.hole && !here.horizontal); break;
        case CellSymbol::kTriangleDownLeft:
        case CellSymbol::kTriangleDownRight: EXPECT_TRUE(here.hole && here.horizontal); break;
        case CellSymbol::kArrowUpRight:
          EXPECT_TRUE(here.rising || read(row, column + 1).rising);
          break;
        case CellSymbol::kHeadUp: EXPECT_TRUE(here.apex && here.vertical); break;
        case CellSymbol::kBar:
        case CellSymbol::kBarWireUp:
        case CellSymbol::kBarRightHalf:
        case CellSymbol::kBarLeftHalf:
        case CellSymbol::kBarShort:
        case CellSymbol::kBarWideEnd:
          EXPECT_TRUE(bar_above || read(row, column + 1).horizontal ||
                      read(row, column - 1).horizontal);
          break;
      }
      ++symbols;
    }
  }
  EXPECT_GE(symbols, 20);
}

TEST_F(CircuitDiagramTest, DrawingInAMarkedCellTakesItsSymbolBack) {
  ASSERT_EQ(screen().cell(5, 39).symbol, CellSymbol::kRing);
  plot_point({306, 70});
  EXPECT_EQ(screen().cell(5, 39).symbol, CellSymbol::kNone);
  ASSERT_NE(screen().cell(8, 39).symbol, CellSymbol::kNone);
  print_at(8, 39, "x");
  EXPECT_EQ(screen().cell(8, 39).symbol, CellSymbol::kNone);
  set_screen_mode(kTextMode);
  set_screen_mode(kGraphicsMode);
  EXPECT_EQ(screen().cell(14, 39).symbol, CellSymbol::kNone);
}

using CircuitDiagram = testing::MachineTest;

TEST_F(CircuitDiagram, NothingAfterAStartOver) {
  cycle_state().start_over = true;
  const std::uint64_t before = screen().revision();
  draw_circuit_diagram();
  EXPECT_EQ(screen().mode(), kTextMode);
  EXPECT_EQ(screen().revision(), before);
}

}  // namespace
}  // namespace lumenohm

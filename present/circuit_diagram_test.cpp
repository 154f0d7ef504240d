#include "present/circuit_diagram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "cycle/cycle_state.h"
#include "pc/console.h"
#include "pc/display_picture.h"
#include "pc/glyphs.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"

namespace lumenohm {
namespace {

class CircuitDiagramTest : public testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    draw_circuit_diagram();
  }
  int at(int x, int y) { return screen().pixel(x, y); }
};

// Every pixel of the picture: the frame, the result box and each part of the circuit.
TEST_F(CircuitDiagramTest, MatchesTheGoldenImage) {
  const std::string golden =
      std::string(LUMENOHM_SOURCE_DIR) + "/present/testdata/circuit_diagram.png";
  if (std::getenv("LUMENOHM_UPDATE_GOLDEN")) testing::write_png(screen(), golden);
  const bool same = testing::read_png_indices(golden) == screen().raster();
  if (!same) {
    // To look at beside the golden.
    const std::string drawn = ::testing::TempDir() + "circuit_diagram.png";
    testing::write_png(screen(), drawn);
    ADD_FAILURE() << "the picture differs from " << golden << "; drawn: " << drawn << "\n"
                  << testing::colour_summary(screen());
  }
}

// What the picture leaves for the panel, which the raster does not show: the labels as
// characters the program drew (the cell form keeps them as text), the mode, the colour
// and the cursor.
TEST_F(CircuitDiagramTest, LabelsAndWhatIsLeftBehind) {
  for (auto [row, column, ch] : {std::tuple{9, 42, 'R'}, {4, 39, 'V'}, {9, 34, 'I'}}) {
    EXPECT_EQ(screen().cell(row, column).ch, ch) << row << "," << column;
    EXPECT_TRUE(screen().cell(row, column).glyph) << row << "," << column;
  }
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
      // A bar may stand a row or a cell off the raster's: the ground's three bars lie in one
      // row, and the cells draw them in three, the longest beyond it.
      bool bar_near = false;
      for (int d = 0; d < 9; ++d)
        bar_near = bar_near || read(row - 1 + d / 3, column - 1 + d % 3).horizontal;
      switch (cell.symbol) {
        case CellSymbol::kNone:
        case CellSymbol::kEmpty:
        case CellSymbol::kFrameInside: continue;
        case CellSymbol::kWire: EXPECT_TRUE(here.vertical && !here.slant); break;
        case CellSymbol::kZigzagOutRight:
        case CellSymbol::kZigzagOutLeft: EXPECT_TRUE(here.slant && !here.horizontal); break;
        case CellSymbol::kTerminal: EXPECT_TRUE(here.hole && !here.horizontal); break;
        case CellSymbol::kDiode: EXPECT_TRUE(here.hole && here.horizontal); break;
        case CellSymbol::kDiodeBarLeft:
        case CellSymbol::kDiodeBarRight: EXPECT_TRUE(here.horizontal); break;
        case CellSymbol::kDiodeTop: EXPECT_TRUE(here.vertical); break;
        case CellSymbol::kDiodeTopLeft:
        case CellSymbol::kDiodeTopRight: EXPECT_TRUE(read(row + 1, column).horizontal); break;
        case CellSymbol::kLightArrow:
          EXPECT_TRUE(here.rising || read(row, column + 1).rising);
          break;
        case CellSymbol::kLightArrowHead:
          EXPECT_TRUE((here.horizontal || here.vertical) && read(row, column - 1).rising);
          break;
        case CellSymbol::kArrowTipUp: EXPECT_TRUE(here.apex && here.vertical); break;
        case CellSymbol::kGroundLongEndLeft:
        case CellSymbol::kGroundLongLeft:
        case CellSymbol::kGroundLongWire:
        case CellSymbol::kGroundLongRight:
        case CellSymbol::kGroundLongEndRight:
        case CellSymbol::kGroundMiddleLeft:
        case CellSymbol::kGroundMiddle:
        case CellSymbol::kGroundMiddleRight:
        case CellSymbol::kGroundShort: EXPECT_TRUE(bar_near); break;
        case CellSymbol::kFrameTopLeft:
        case CellSymbol::kFrameTopRight:
        case CellSymbol::kFrameBottomLeft:
        case CellSymbol::kFrameBottomRight:
        case CellSymbol::kFrameTopOrBottom:
        case CellSymbol::kFrameSide:
        case CellSymbol::kFrameDividerTop:
        case CellSymbol::kFrameDividerBottom: EXPECT_TRUE(here.horizontal || here.vertical); break;
      }
      ++symbols;
    }
  }
  EXPECT_GE(symbols, 20);
}

// The result box's cells are marked as black inside, whatever colours the form left, and the
// colours are left as the picture sets them.
TEST_F(CircuitDiagramTest, TheResultBoxIsBlackInsideWhateverTheColoursBefore) {
  set_screen_mode(kTextMode);
  set_color(kYellow, kBlue);  // as the form leaves them
  draw_circuit_diagram();
  for (auto [row, column, symbol] : {std::tuple{5, 2, CellSymbol::kFrameTopLeft},
                                     {7, 8, CellSymbol::kFrameSide},
                                     {7, 12, CellSymbol::kFrameInside},
                                     {9, 22, CellSymbol::kFrameBottomRight}}) {
    EXPECT_EQ(screen().cell(row, column).symbol, symbol) << row << "," << column;
    EXPECT_EQ(screen().cell(row, column).bg, kBlack) << row << "," << column;
  }
  EXPECT_EQ(screen().foreground(), kWhite);
  EXPECT_EQ(screen().background(), kBlue);
}

TEST_F(CircuitDiagramTest, DrawingInAMarkedCellTakesItsSymbolBack) {
  ASSERT_EQ(screen().cell(5, 39).symbol, CellSymbol::kTerminal);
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

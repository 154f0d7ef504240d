// Whether a person can find each part of the circuit in a form of the picture: the model's own
// picture (what the image forms show), the cell form in each character set, and the cell form
// matched from pixels alone, as it was before the drawing said what its cells stand for.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "backends/terminal/graphics/cell_art.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/harness/cell_renditions.h"
#include "tests/support/harness/circuit_structure.h"
#include "tests/support/harness/line_score.h"

namespace lumenohm {
namespace {

std::vector<testing::PartShape> shapes_of(const std::vector<std::uint8_t>& picture, int contrast,
                                          const char* name) {
  const auto shapes = testing::circuit_shapes(
      testing::line_pixels(testing::from_palette(kWidth, kHeight, picture), contrast));
  std::cout << name << ":\n" << testing::format_shapes(shapes);
  return shapes;
}

Screen without_symbols(Screen s) {
  for (int row = 1; row <= kGraphicsRows; ++row)
    for (int column = 1; column <= kColumns; ++column) s.mark_cell(row, column, CellSymbol::kNone);
  return s;
}

TEST(CellFormStructure, EveryPartHasItsShapeInThePictureAndInEveryCellSet) {
  const Screen circuit = testing::circuit_screen();
  for (const auto& shape : shapes_of(circuit.raster(), 0, "picture"))
    EXPECT_TRUE(shape.ok) << "picture " << shape.part << ": " << shape.found;
  const std::pair<const char*, CellGlyphs> sets[] = {{"cells_blocks", CellGlyphs::kBlocks},
                                                     {"cells_sextants", CellGlyphs::kSextants},
                                                     {"cells_seven_bit", CellGlyphs::kSevenBit}};
  for (const auto& [name, glyphs] : sets) {
    const std::vector<std::uint8_t> drawn =
        testing::art_picture(circuit, art_cells(circuit, glyphs));
    // To look at; not in the working directory, which may be the source tree.
    const std::string png = ::testing::TempDir() + name + "_shapes.png";
    testing::write_png(kWidth, kHeight, drawn, png);
    std::cout << "drawn: " << png << "\n";
    for (const auto& shape : shapes_of(drawn, testing::kDrawnContrast, name))
      EXPECT_TRUE(shape.ok) << name << " " << shape.part << ": " << shape.found;
  }
}

// The circuit's line from the terminal down to the ground stands in one cell column: in every
// row the parts' pixels lie about the middle of that column, where the wire's line is, and no
// row between is empty. The zigzag's teeth swing to either side, so its rows count together.
TEST(CellFormStructure, TheLineFromTheTerminalToTheGroundIsOneColumn) {
  const Screen circuit = testing::circuit_screen();
  constexpr int kColumn = 310 / kCellWidth + 1;  // the wire's, x 310
  constexpr double kMiddle = (kColumn - 1) * kCellWidth + 3.5;
  constexpr int kFirstRow = 68 / kCellHeight + 1, kLastRow = 282 / kCellHeight + 2;  // + 1 below
  constexpr int kZigzagTop = 112 / kCellHeight + 1, kZigzagBottom = 172 / kCellHeight + 1;
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    SCOPED_TRACE(::testing::Message() << "set " << static_cast<int>(glyphs));
    const std::vector<std::uint8_t> drawn =
        testing::art_picture(circuit, art_cells(circuit, glyphs));
    // The mean x of the white pixels of rows `first` to `last`, two cells either side.
    auto mean_x = [&](int first, int last) {
      double sum = 0;
      int n = 0;
      for (int y = (first - 1) * kCellHeight; y < last * kCellHeight; ++y)
        for (int x = (kColumn - 3) * kCellWidth; x < (kColumn + 2) * kCellWidth; ++x)
          if (drawn[static_cast<std::size_t>(y * kWidth + x)] == kWhite) sum += x, ++n;
      return n ? sum / n : -1.0;
    };
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      const bool zigzag = row >= kZigzagTop && row <= kZigzagBottom;
      if (zigzag && row != kZigzagTop) continue;
      const double x = zigzag ? mean_x(kZigzagTop, kZigzagBottom) : mean_x(row, row);
      EXPECT_NEAR(x, kMiddle, 1.0) << "row " << row;
    }
  }
}

// The checks tell a part from a near miss: matched cell by cell from its pixels, which keeps
// every line within 3 px, no part of the circuit has its shape.
TEST(CellFormStructure, NoPartHasItsShapeWhenMatchedFromPixelsAlone) {
  const Screen circuit = without_symbols(testing::circuit_screen());
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    const std::vector<std::uint8_t> drawn =
        testing::art_picture(circuit, art_cells(circuit, glyphs));
    for (const auto& shape : shapes_of(drawn, testing::kDrawnContrast, "pixels alone"))
      EXPECT_FALSE(shape.ok) << static_cast<int>(glyphs) << " " << shape.part << ": "
                             << shape.found;
  }
}

// The symbols change only the cells the drawing marked: the frame, the result box, the labels
// and the fields are matched from their pixels as before.
TEST(CellFormStructure, EveryCellWithoutASymbolIsMatchedAsBefore) {
  const Screen marked = testing::circuit_screen();
  const Screen plain = without_symbols(marked);
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    const std::vector<ArtCell> with = art_cells(marked, glyphs), without = art_cells(plain, glyphs);
    int symbols = 0;
    for (int row = 1; row <= kGraphicsRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        const std::size_t i = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
        if (marked.cell(row, column).symbol != CellSymbol::kNone) {
          ++symbols;
          continue;
        }
        EXPECT_EQ(with[i], without[i]) << static_cast<int>(glyphs) << " " << row << "," << column;
      }
    EXPECT_GT(symbols, 0);
  }
}

}  // namespace
}  // namespace lumenohm

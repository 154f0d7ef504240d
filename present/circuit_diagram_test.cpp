#include "present/circuit_diagram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "cycle/cycle_state.h"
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

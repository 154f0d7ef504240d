// How well the pixel matcher of each character set keeps the circuit's lines: the cell form
// drawn back at 640x480 through the coverage models, scored against the model's own picture.
// The matcher draws every cell the drawing gives no symbol; here it draws the circuit too, as
// the hardest case of thin lines (its parts then lose their shape: tests/cell_form's
// structure test shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "backends/terminal/graphics/cell_art.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/harness/cell_renditions.h"
#include "tests/support/harness/line_score.h"

namespace lumenohm {
namespace {

// The circuit screen without the drawing's cell symbols: every cell matched from its pixels.
const Screen& circuit() {
  static const Screen s = [] {
    Screen out = testing::circuit_screen();
    for (int row = 1; row <= kGraphicsRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        out.mark_cell(row, column, CellSymbol::kNone);
    return out;
  }();
  return s;
}

std::vector<testing::RegionScore> scores(const std::vector<ArtCell>& cells, const char* name) {
  const std::vector<std::uint8_t> drawn = testing::art_picture(circuit(), cells);
  // To look at; not in the working directory, which may be the source tree.
  const std::string png = ::testing::TempDir() + name + ".png";
  testing::write_png(kWidth, kHeight, drawn, png);
  std::cout << "drawn: " << png << "\n";
  const auto result =
      testing::score_circuit(testing::from_palette(kWidth, kHeight, circuit().raster()),
                             testing::from_palette(kWidth, kHeight, drawn));
  std::cout << name << ":\n" << testing::format_scores(result);
  return result;
}

double worst(const testing::Score& s) { return std::min(s.recall, s.precision); }

// Every shape is legible (0.85 within 3 px) in every set; within 2 px each set keeps what it
// reaches today, and the sets with block elements draw every shape closer than the
// sextant-only form. The 7-bit set has no thin lines off the cell's centre, so its 2-px
// figure is lower.
TEST(CellFormScore, EveryShapeLegibleAndCloserThanSextantBlocks) {
  struct Case {
    const char* name;
    CellGlyphs glyphs;
    double within3, within2;  // the least recall and precision for any shape
    bool closer;              // than the sextant-only form, within 2 px
  };
  const Case cases[] = {
      {"cells_blocks", CellGlyphs::kBlocks, 0.85, 0.70, true},
      {"cells_sextants", CellGlyphs::kSextants, 0.85, 0.80, true},
      {"cells_seven_bit", CellGlyphs::kSevenBit, 0.85, 0.60, false},
  };
  const auto before = scores(testing::sextant_cells(circuit()), "cells_sextants_only");
  for (const Case& c : cases) {
    const auto after = scores(art_cells(circuit(), c.glyphs), c.name);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      const testing::RegionScore& r = after[i];
      EXPECT_GE(worst(r.within3), c.within3) << c.name << " " << r.name;
      EXPECT_GE(worst(r.within2), c.within2) << c.name << " " << r.name;
      if (c.closer) {
        EXPECT_GT(worst(r.within2), worst(before[i].within2)) << c.name << " " << r.name;
      }
    }
  }
}

}  // namespace
}  // namespace lumenohm

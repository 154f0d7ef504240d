#pragma once
// Cell renditions of the graphics screen that only measurements need: the sextant-only form,
// the baseline the cell form is scored against, and any cell form drawn back as pixels.
#include <cstdint>
#include <vector>

#include "backends/terminal/graphics/cell_art.h"
#include "pc/screen.h"

namespace lumenohm::testing {

// The sextant-only cell form: kColumns * kGraphicsRows cells, row by row. A printed cell keeps
// its character and colour on black; any other cell is drawn in its cell_colours, and a
// sub-block is lit when any of its pixels is not the bg colour. The sub-blocks are 4 pixels
// wide, 5, 6 and 5 pixel rows high.
std::vector<ArtCell> sextant_cells(const Screen& screen);

// The 640x480 palette picture a terminal shows for `cells` (as art_cells gives them for
// `screen`): printed cells in the screen's own glyphs, the rest through art_coverage. For
// measuring how well a cell form keeps the picture.
std::vector<std::uint8_t> art_picture(const Screen& screen, const std::vector<ArtCell>& cells);

}  // namespace lumenohm::testing

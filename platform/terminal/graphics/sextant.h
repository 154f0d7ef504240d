#pragma once
// The graphics screen as 80x30 character cells, for terminals without an image protocol.
// A cell the program printed in shows that character; any other cell shows its 8x16 pixels as
// one sextant character: 2x3 sub-blocks, 4 pixels wide, 5, 6 and 5 pixel rows high.
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/graphics/cell_art.h"

namespace lumenohm {

using SextantCell = ArtCell;

// The character whose lit sub-blocks are the set bits of `pattern` (0-63): bit 0 top left,
// bit 1 top right, bit 2 middle left, ... bit 5 bottom right.
char32_t sextant_char(unsigned pattern);

// The sextant-only cell form: kColumns * kGraphicsRows cells, row by row. A printed cell keeps
// its character and colour on black; any other cell is drawn in its cell_colours, and a
// sub-block is lit when any of its pixels is not the bg colour.
std::vector<SextantCell> sextant_cells(const Screen& screen);

}  // namespace lumenohm

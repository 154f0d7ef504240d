#pragma once
// The graphics screen as 80x30 character cells, for terminals without an image protocol.
// A cell the program printed in shows that character; any other cell shows its 8x16 pixels as
// one sextant character: 2x3 sub-blocks, 4 pixels wide, 5, 6 and 5 pixel rows high.
#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace lumenohm {

// One terminal cell. fg and bg are palette indices 0-15 (bg too: the fallback uses them all).
struct SextantCell {
  char32_t ch = U' ';
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  bool operator==(const SextantCell&) const = default;
};

// The character whose lit sub-blocks are the set bits of `pattern` (0-63): bit 0 top left,
// bit 1 top right, bit 2 middle left, ... bit 5 bottom right.
char32_t sextant_char(unsigned pattern);

// kColumns * kGraphicsRows cells, row by row. A printed cell keeps its character and colour on
// black; any other cell takes its commonest colour as bg (ties go to the lower index) and, of
// its other colours, the one farthest from bg in RGB as fg (ties to the commoner, then the
// lower index; fg = bg for a cell of one colour), and a sub-block is lit when any of its
// pixels is not the bg colour.
std::vector<SextantCell> sextant_cells(const Screen& screen);

}  // namespace lumenohm

#pragma once
// The two colours a cell of the graphics screen is drawn in by the cell form, and which of its
// pixels each takes.
#include <cstdint>

#include "backends/terminal/graphics/cell_mask.h"
#include "pc/palette.h"
#include "pc/screen.h"

namespace lumenohm {

// Its commonest colour as bg (ties to the lower index) and, of its other colours, the one
// farthest from bg in RGB as fg (ties to the commoner, then the lower index; fg = bg for a
// cell of one colour). `lit` holds the pixels that are not bg; `near_fg` those nearer fg than
// bg, which the character draws in fg (a black strip beside a white line on blue goes with
// the blue).
struct CellColours {
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  CellMask lit;
  CellMask near_fg;
};
CellColours cell_colours(const Screen& screen, int row, int column);

// Squared distance of two palette colours in RGB (inline: the matcher asks it per pixel).
constexpr int colour_distance(int a, int b) {
  const Rgb& p = kPalette[a];
  const Rgb& q = kPalette[b];
  return (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
}

}  // namespace lumenohm

#pragma once
// The graphics screen's picture at another size, for the image forms. Pure.
#include <cstdint>
#include <vector>

#include "backends/terminal/graphics/raster_view.h"

namespace lumenohm {

// `image` resampled to width x height (both > 0), row-major palette indices. Each axis is
// cut into blocks of source pixels the same way for every row and column, so straight lines
// stay straight.
// - Shrinking: every target pixel stands for a block of source pixels and shows, of its
//   colours that differ from the commonest colour of the 8x16 cell around it, the rarest in
//   that cell (else the cell's colour), so a one-pixel line is kept wherever it falls, also
//   where it runs between two other colours. Down to half size each cell gets its share of
//   the target by merging the pixels whose merging loses least over its row or column of
//   cells, so glyphs give up their blank margins before their strokes and two lines do not
//   run together while blank can go instead, nor a line into a stroke of another colour
//   beside it (a frame's edge beside the black border); below that the blocks are even.
// - Enlarging: a run of n pixels that stands out from its cell that way becomes
//   ceil(n * factor) pixels wherever it lies, taken from a neighbour of a colour commoner in
//   the picture, so strokes of one width stay of one width at a fractional factor
//   (nearest-neighbour makes them 1 or 2 px by where they fall), diagonals stay joined, gaps
//   stay open and fields keep straight edges. At a whole factor this is plain repetition.
std::vector<std::uint8_t> scale_picture(RasterView image, int width, int height);

// `image` at the top left of a canvas_width x canvas_height image of colour 0 (black), cut
// where the canvas is smaller.
std::vector<std::uint8_t> on_canvas(RasterView image, int canvas_width, int canvas_height);

}  // namespace lumenohm

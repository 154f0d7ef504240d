#pragma once
// A part of a drawing as a person would draw it in one character cell. The parts of the
// circuit are smaller than a cell, so no cell's pixels alone tell what they are: the drawing
// says it beside its pixels, by shape and not by character, and a back end that shows the
// graphics screen as text picks the characters its display can draw.
#include <cstdint>

namespace lumenohm {

enum class CellSymbol : std::uint8_t {
  kNone,          // no stand-in: the cell shows its pixels
  kEmpty,         // part of a drawing another cell stands for: background only
  kWire,          // a line down the middle of the cell
  kWireToCorner,  // a line down the cell, where it meets a part's stroke at the cell's
                  // bottom or top right corner: down its right edge where the display draws
                  // strokes from corner to corner, else down the middle
  // A zigzag's rows, one tooth each, alternating: from the middle of the cell's top out to its
  // right (left) edge and back to the middle of its bottom, where the display draws such
  // half-cell strokes; else one stroke from corner to corner, from the bottom left to the top
  // right (from the top left to the bottom right), which alternating zigzag too.
  kToothRight,
  kToothLeft,
  kRing,               // a small circle
  kHeadUp,             // an arrow head pointing up, on a wire below it
  kArrowUpRight,       // a small arrow pointing up and to the right
  kTriangleDownLeft,   // the left half of a solid triangle pointing down, two cells wide, its
                       // apex on the edge it shares with the right half, on a bar along the
                       // foot of both
  kTriangleDownRight,  // the right half
  kBar,                // a heavy bar across the cell
  kBarWireUp,          // a bar across the cell, a wire from its middle up
  kBarRightHalf,       // a bar from the middle of the cell to its right edge
  kBarLeftHalf,        // a bar from the left edge to the middle
  kBarShort,           // the shortest bar a cell can draw across its middle
  kBarWideEnd,         // a bar's end a cell beyond, only where no half-cell bar can be drawn,
                       // so that the bars under it still narrow in whole cells
};

}  // namespace lumenohm

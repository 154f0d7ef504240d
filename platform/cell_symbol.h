#pragma once
// A part of a drawing as a person would draw it in one character cell. The parts of the
// circuit are smaller than a cell, so no cell's pixels alone tell what they are: the drawing
// says it beside its pixels, by shape and not by character, and a back end that shows the
// graphics screen as text picks the characters its display can draw. Every part of the
// circuit's line stands on one cell column, centred on it, so they all meet the wire there.
#include <cstdint>

namespace lumenohm {

enum class CellSymbol : std::uint8_t {
  kNone,   // no stand-in: the cell shows its pixels
  kEmpty,  // part of a drawing another cell stands for: background only
  kWire,   // a line down the middle of the cell
  // A zigzag's rows, one tooth each, alternating: from the middle of the cell's top out to its
  // right (left) edge and back to the middle of its bottom, where the display draws such
  // half-cell strokes; else one stroke from corner to corner, from the bottom left to the top
  // right (from the top left to the bottom right), which alternating zigzag too.
  kToothRight,
  kToothLeft,
  kRing,               // a small circle
  kHeadUp,             // an arrow head pointing up, on a wire below it
  kArrowUpRight,       // a small arrow pointing up and to the right, or its shaft alone where
                       // the display has no such arrow
  kArrowHeadUpRight,   // that arrow's head, right of the shaft's top, where the shaft is alone
  kTriangleDown,       // a solid triangle pointing down, its apex on a bar along the cell's foot
  kTriangleDownLeft,   // its left and right flanks, a cell to either side: the bar goes on
  kTriangleDownRight,  // under them, as wide as the triangle's top
  // Where the display draws triangles that fill a cell, the triangle is larger: its top half
  // in the row above, full across the wire's cell and tapering in the cells either side, so
  // it meets the wire above; elsewhere these are the wire and blank cells beside it.
  kTriangleTopLeft,
  kTriangleTop,
  kTriangleTopRight,
  // The ground: three bars narrowing down, as close as the cell rows allow. The long bar
  // along the foot of the row above the ground's (the wire arriving in its middle) where it
  // is the cells' underline; the middle one, and the short one a row under it.
  kGroundOuterLeft,  // the long bar's ends, where it must be wider than three cells
  kGroundLeft,
  kGroundWire,
  kGroundRight,
  kGroundOuterRight,
  kGroundMiddleLeft,  // the middle bar, from left to right
  kGroundMiddle,
  kGroundMiddleRight,
  kGroundShort,
  // A framed box: its frame's lines through the cells along its edge, on the colour inside
  // (the colour the drawing marks them with), so that the frame and what it encloses cover
  // the same cells; a divider across it meets the frame with a tee.
  kFrameDownRight,   // the top left corner
  kFrameDownLeft,    // top right
  kFrameUpRight,     // bottom left
  kFrameUpLeft,      // bottom right
  kFrameAcross,      // the top and bottom
  kFrameUpDown,      // the sides and the divider
  kFrameAcrossDown,  // where the divider leaves the top
  kFrameAcrossUp,    // where it meets the bottom
  kFill,             // inside the frame: the inside colour only
};

}  // namespace lumenohm

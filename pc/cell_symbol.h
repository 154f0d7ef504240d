#pragma once
// What one character cell of a drawing stands for, as a person would draw it in that cell.
// The parts of the circuit are smaller than a cell, so no cell's pixels alone tell what they
// are: the drawing says it beside its pixels, by meaning and not by character, and a back end
// that shows the graphics screen as text picks the characters its display can draw. Every
// part of the circuit's line stands on one cell column, centred on it, so they all meet the
// wire there.
#include <cstdint>

namespace lumenohm {

enum class CellSymbol : std::uint8_t {
  kNone,   // no stand-in: the cell shows its pixels
  kEmpty,  // part of a drawing another cell stands for: background only
  kWire,   // a line down the middle of the cell
  // A zigzag's rows, one a row, alternating: the line from the middle of the row's top out to
  // the right (left) and back to the middle of its bottom.
  kZigzagOutRight,
  kZigzagOutLeft,
  kTerminal,    // a wire's open end, drawn as a small circle
  kArrowTipUp,  // the tip of an arrow pointing up, its shaft the wire below it
  // A small arrow pointing up and to the right (light given off); its head reaches into the
  // next cell to the right, the head's other half.
  kLightArrow,
  kLightArrowHead,
  // A diode: its triangle pointing down with its apex on a bar along the cell's foot, and the
  // bar going on under the triangle's flanks a cell to either side, as wide as its top; the
  // triangle's top half in the row above, over the wire's cell and the cells either side.
  kDiode,
  kDiodeBarLeft,
  kDiodeBarRight,
  kDiodeTopLeft,
  kDiodeTop,
  kDiodeTopRight,
  // The ground: three bars narrowing down, as close as the cell rows allow. The long bar
  // along the foot of the row above the ground's (the wire arriving in its middle): its ends,
  // the cells beside the wire and the wire's own; the middle bar, from left to right; the
  // short bar a row under it.
  kGroundLongEndLeft,
  kGroundLongLeft,
  kGroundLongWire,
  kGroundLongRight,
  kGroundLongEndRight,
  kGroundMiddleLeft,
  kGroundMiddle,
  kGroundMiddleRight,
  kGroundShort,
  // A framed box: its frame through the cells along its edge, on the colour inside (the
  // colour the drawing marks them with), so that the frame and what it encloses cover the
  // same cells; a divider down it meets the top and the bottom.
  kFrameTopLeft,
  kFrameTopRight,
  kFrameBottomLeft,
  kFrameBottomRight,
  kFrameTopOrBottom,
  kFrameSide,  // the sides and the divider
  kFrameDividerTop,
  kFrameDividerBottom,
  kFrameInside,  // inside the frame: the inside colour only
};

constexpr int kCellSymbols = static_cast<int>(CellSymbol::kFrameInside) + 1;

// Whether the cell is a framed box's: it shows the colour inside the box, which the drawing
// gives, not the colour its pixels have most (along the box's bottom and right that is the
// field outside).
constexpr bool in_framed_box(CellSymbol symbol) {
  return symbol >= CellSymbol::kFrameTopLeft && symbol <= CellSymbol::kFrameInside;
}

}  // namespace lumenohm

#pragma once
// How a terminal shows the graphics screen: the picture form, the size of a cell, and where
// an image goes. Images sit at the top left and keep the screen's 4:3 shape.
#include "platform/terminal/graphics/cell_glyphs.h"
#include "platform/terminal/graphics/probe.h"
#include "platform/terminal/terminal_size.h"

namespace lumenohm {

struct CellPixels {
  int width = 0;  // 0: unknown
  int height = 0;
  bool operator==(const CellPixels&) const = default;
};

struct PixelArea {
  int width = 0;  // 0: unknown
  int height = 0;
  bool operator==(const PixelArea&) const = default;
};

struct TerminalGraphics {
  GraphicsForm form = GraphicsForm::kCells;
  CellPixels cell;  // as measured at start-up
  // The largest sixel image the terminal takes (XTSMGRAPHICS); 1000x1000 where it does not say.
  PixelArea sixel_max{1000, 1000};
  CellGlyphs glyphs = CellGlyphs::kBlocks;  // for the cell form
  bool operator==(const TerminalGraphics&) const = default;
};

// One cell's pixels: from the kernel's pixel size of the text area when it has one (it
// follows font changes), else `measured`.
CellPixels cell_pixels(TerminalSize size, CellPixels measured);

struct CellSpan {
  int columns = 0;
  int rows = 0;
  bool operator==(const CellSpan&) const = default;
};

// The most whole cells a kitty image may span within the terminal with the picture
// undistorted (to within a cell). An unknown cell size counts as the PC's 1:2, an unknown
// terminal size as the screen's own 80x30.
CellSpan kitty_span(TerminalSize size, CellPixels cell);

// The pixels a sixel image may fill: the terminal without its last row, since a terminal
// scrolls when an image reaches that row. Unknown when the cell size or the size is.
PixelArea sixel_area(TerminalSize size, CellPixels cell);

}  // namespace lumenohm

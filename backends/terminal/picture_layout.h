#pragma once
// How a terminal shows the graphics screen: the picture form, the size of a cell, and where
// an image goes. Images sit at the top left and keep the screen's 4:3 shape.
#include <string>

#include "backends/terminal/graphics/cell_glyphs.h"
#include "backends/terminal/graphics/probe_answers.h"
#include "backends/terminal/terminal_size.h"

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
  bool kitty_png = false;                   // kitty images as PNG, which the terminal takes
  // The DECSDM sequence that keeps a sixel image from scrolling ("\x1b[?80h" or "l"), as
  // the terminal's answer shows it reads the mode; empty when it did not say.
  std::string sixel_no_scrolling{};
  bool operator==(const TerminalGraphics&) const = default;
};

// The cell sizes a real font may have, 16K displays included. A terminal that claims another
// (65535 pixels on 80 columns, say) says nothing true of its cells.
inline constexpr CellPixels kMinCellPixels{2, 4};
inline constexpr CellPixels kMaxCellPixels{256, 512};
// `cell`, or unknown when no real font has it.
CellPixels plausible_cell(CellPixels cell);

// One cell's pixels: from the kernel's pixel size of the text area when it has one (it
// follows font changes), else `measured`; unknown where neither is plausible.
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
// scrolls when an image reaches that row, or all of it where the image does not scroll.
// Unknown when the cell size or the size is.
PixelArea sixel_area(TerminalSize size, CellPixels cell, bool scrolls = true);

// The size the 640x480 picture is shown at within `room`, no larger than `limit` (a side
// <= 0 is no limit, an unknown room counts as the picture's own size), at most 4x: a whole
// factor where one fits and comes within a tenth of the largest 4:3 size, else that size.
PixelArea picture_fit(PixelArea room, PixelArea limit = {});

// The picture's size as a sixel image on this terminal, within the terminal's image limit.
PixelArea sixel_picture(TerminalSize size, CellPixels cell, PixelArea limit, bool scrolls = true);

// A kitty image sent at the pixel size it is shown, so the terminal does not resample it.
struct KittyLayout {
  CellSpan span;      // the cells it is placed on: kitty_span, but no more than the picture needs
  PixelArea image;    // the pixels sent: the span's, or the picture's when the cell is unknown
  PixelArea picture;  // the picture within it, at the top left; the rest is black
  bool operator==(const KittyLayout&) const = default;
};
KittyLayout kitty_layout(TerminalSize size, CellPixels cell);

}  // namespace lumenohm

#pragma once
// The graphics screen as 80x30 character cells, for terminals without an image protocol.
// A cell the program printed in shows that character; any other cell shows the character and
// two colours that draw its 8x16 pixels best, from the characters the terminal can draw.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/terminal/graphics/cell_colours.h"
#include "backends/terminal/graphics/cell_glyphs.h"
#include "backends/terminal/graphics/cell_mask.h"
#include "pc/screen.h"

namespace lumenohm {

// One terminal cell. fg and bg are palette indices 0-15 (bg too: the cell form uses them all).
struct ArtCell {
  char32_t ch = U' ';
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  bool bold = false;       // in the font's bold face
  bool underline = false;  // with the terminal's underline along its foot
  bool operator==(const ArtCell&) const = default;
};

// What a terminal lights for `ch` in a cell of 8x16: block elements as exact rectangles; box
// drawing as 1 px (light) or 2 px (heavy) lines through the cell centre, diagonals from corner
// to corner and arcs of radius 3; the DEC scan lines as 1-px rows and its shade as a
// checkerboard; other characters as DejaVu Sans Mono draws them. Nothing for a character
// outside every candidate set.
std::optional<CellMask> art_coverage(char32_t ch);
// What a cell of the result draws in its fg: its character and its underline.
CellMask art_drawn(const ArtCell& a);

// The characters `glyphs` allows for pixel cells, space included.
std::u32string art_characters(CellGlyphs glyphs);

// kColumns * kGraphicsRows cells, row by row. A printed cell keeps its character and colour on
// black; a cell the drawing marked with a symbol shows that symbol as a character of `glyphs`
// (╱ or /, ▼ or V ...), in the symbol's colour on the cell's commonest other colour (a framed
// box's cells on its inside colour), the small shapes (ring, arrows, triangle) bold, the LED's
// bar and the ground's long bar as underlines; in 7-bit an ohm sign with two blank cells after
// it spelled out; every other cell is drawn in its cell_colours, as the character of `glyphs` that
// draws its lit pixels best: the measure is how far each lit pixel lies from a drawn one and
// each drawn pixel from a line of the picture, also across the cell's edges, so a 1-px line
// stays a 1-px line near its place rather than the block that covers it.
std::vector<ArtCell> art_cells(const Screen& screen, CellGlyphs glyphs);

// The 640x480 palette picture a terminal shows for `cells` (as art_cells gives them for
// `screen`): printed cells in the screen's own glyphs, the rest through art_coverage (which
// also knows the symbols' characters) and an underline as the row under the baseline. For
// measuring how well a cell form keeps the picture.
std::vector<std::uint8_t> art_picture(const Screen& screen, const std::vector<ArtCell>& cells);

}  // namespace lumenohm

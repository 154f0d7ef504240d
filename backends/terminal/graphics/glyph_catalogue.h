#pragma once
// The characters the terminal back end draws pictures with, one table per Unicode block: for
// each, what a terminal lights for it in a cell of 8x16, which of the cell form's sets may
// choose it to draw pixels, and how it is shown with 7-bit bytes. The matcher, the drawing's
// symbols and the 7-bit output all read these tables, so a character is described once.
#include <cstdint>
#include <span>
#include <vector>

#include "backends/terminal/graphics/cell_glyphs.h"
#include "backends/terminal/graphics/cell_mask.h"

namespace lumenohm {

// How one character is shown with 7-bit bytes: the ASCII byte ch, taken from the DEC Special
// Graphics set when line_drawing is set; inverse: in swapped colours (a solid block is a
// blank in the foreground colour).
struct SevenBitGlyph {
  char ch = ' ';
  bool line_drawing = false;
  bool inverse = false;
  bool operator==(const SevenBitGlyph&) const = default;
};

// The arms of a box-drawing line, from the cell's centre out to its edges.
enum LineArm : std::uint8_t { kLeft = 1, kUp = 2, kRight = 4, kDown = 8 };

// What kind of shape a character is, in the matcher's order of preference: on equal measure
// the simpler one wins, so a font shape is taken only where it draws a cell better than blocks
// and lines.
enum class GlyphKind : std::uint8_t {
  kBlock,      // a block element: rectangles the terminal draws exactly
  kStrip,      // a block element that is a strip down the whole cell (▏ ... ▉, ▐, ▕)
  kSextant,    // 2x3 sub-blocks
  kLightLine,  // a straight box-drawing line, 1 px
  kHeavyLine,  // the same, 2 px
  kCurve,      // box drawing's arcs and diagonals
  kScanLine,   // DEC Special Graphics' shade and scan lines
  kFontShape,  // a shape as the font draws it
  kAscii,      // an ASCII character that can stand for a line or a mark
  kUnknown,    // a character no cell form draws: its pixels are not known
};

// The sets of the cell form (CellGlyphs) a character is a candidate in, as bits.
using GlyphSets = std::uint8_t;
constexpr GlyphSets glyph_set_bit(CellGlyphs glyphs) {
  return static_cast<GlyphSets>(1u << static_cast<unsigned>(glyphs));
}
constexpr GlyphSets kUtf8Sets =
    glyph_set_bit(CellGlyphs::kBlocks) | glyph_set_bit(CellGlyphs::kSextants);
constexpr GlyphSets kEverySet = kUtf8Sets | glyph_set_bit(CellGlyphs::kSevenBit);

struct CatalogueGlyph {
  char32_t ch;
  GlyphKind kind;
  GlyphSets sets;  // none: drawn only as a symbol of a drawing, or not by the cell forms at all
  CellMask mask;   // what a terminal lights for it (nothing for kUnknown)
  SevenBitGlyph seven_bit;
  std::uint8_t arms = 0;  // a straight line's LineArms
};

// U+2500-257F, U+2580-259F and the 60 sextants U+1FB00-1FB3B, each whole and in code point
// order; then the other shapes: geometric shapes, arrows and ASCII.
std::span<const CatalogueGlyph> box_drawing_glyphs();
std::span<const CatalogueGlyph> block_element_glyphs();
std::span<const CatalogueGlyph> sextant_glyphs();
std::span<const CatalogueGlyph> shape_glyphs();

// The row of `ch`, if a table has one.
const CatalogueGlyph* catalogue_glyph(char32_t ch);

// The candidates of `glyphs` for drawing pixels, in the order of preference, space excluded.
std::vector<const CatalogueGlyph*> glyph_set(CellGlyphs glyphs);

}  // namespace lumenohm

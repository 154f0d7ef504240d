#pragma once
// How the cell form draws each symbol of a drawing, in each of its character sets.
#include "backends/terminal/graphics/cell_glyphs.h"
#include "pc/cell_symbol.h"

namespace lumenohm {

struct SymbolGlyph {
  CellSymbol symbol;
  char32_t ch;     // one the set's terminals all draw
  bool bold;       // in the font's bold face
  bool underline;  // with the terminal's underline along its foot
};

const SymbolGlyph& symbol_glyph(CellSymbol symbol, CellGlyphs glyphs);

}  // namespace lumenohm

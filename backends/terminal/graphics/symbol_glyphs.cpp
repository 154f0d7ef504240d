#include "backends/terminal/graphics/symbol_glyphs.h"

#include <array>

namespace lumenohm {
namespace {

using enum CellSymbol;

constexpr SymbolGlyph plain(CellSymbol s, char32_t ch) { return {s, ch, false, false}; }
// The small shapes a font draws, in its bold face: in its light one the ring and the arrows are
// hairlines at a terminal's usual sizes. Lines and bars stay as the terminal draws them.
constexpr SymbolGlyph bold(CellSymbol s, char32_t ch) { return {s, ch, true, false}; }
// The LED's bar is its triangle's underline, drawn right under the apex in the same row; a
// box-drawing bar would stand half a row lower. So is the ground's long bar, the wire arriving
// in its middle: under blank cells, which every terminal underlines (rxvt-unicode draws no
// underline under the lines it draws itself), but for the wire's.
constexpr SymbolGlyph underlined(CellSymbol s, char32_t ch) { return {s, ch, false, true}; }

// Block Elements and Box Drawing. The letter o for the ring: the ring shapes are hairlines at a
// terminal's usual sizes, and the large one is wider than a cell in some bitmap fonts (rxvt-unicode
// cuts it). The heavy arrow is a size larger than the light one, and heavy in the bitmap fonts. The
// arrow's tip is the triangle with a stroke down through it (an APL sign, in the common monospace
// fonts), which runs on into the shaft, where a font's plain triangle stands on the baseline, a few
// pixels over it. The font's triangle in the wire's own cell so that its apex is on the wire, its
// flanks carrying the bar on; a triangle wider than a cell would have its apex on a cell's edge
// (the one with a stroke through, ⍒, meets the wire in the outline fonts, but is a blob in the
// bitmap ones). The ground's bars thin, as the picture's are: the long one the underline of the row
// above, the middle one through the middle of the ground's row, the short one at the top of the
// next.
constexpr SymbolGlyph kBlocks[] = {
    plain(kNone, U' '),
    plain(kEmpty, U' '),
    plain(kWire, U'│'),
    plain(kZigzagOutRight, U'╱'),
    plain(kZigzagOutLeft, U'╲'),
    bold(kTerminal, U'o'),
    bold(kArrowTipUp, U'⍋'),
    bold(kLightArrow, U'➚'),
    bold(kLightArrowHead, U' '),
    {kDiode, U'▼', true, true},
    underlined(kDiodeBarLeft, U' '),
    underlined(kDiodeBarRight, U' '),
    plain(kDiodeTopLeft, U' '),
    plain(kDiodeTop, U'│'),
    plain(kDiodeTopRight, U' '),
    plain(kGroundLongEndLeft, U' '),
    underlined(kGroundLongLeft, U' '),
    underlined(kGroundLongWire, U'│'),
    underlined(kGroundLongRight, U' '),
    plain(kGroundLongEndRight, U' '),
    plain(kGroundMiddleLeft, U'╺'),
    plain(kGroundMiddle, U'━'),
    plain(kGroundMiddleRight, U'╸'),
    plain(kGroundShort, U'▔'),
    plain(kFrameTopLeft, U'┌'),
    plain(kFrameTopRight, U'┐'),
    plain(kFrameBottomLeft, U'└'),
    plain(kFrameBottomRight, U'┘'),
    plain(kFrameTopOrBottom, U'─'),
    plain(kFrameSide, U'│'),
    plain(kFrameDividerTop, U'┬'),
    plain(kFrameDividerBottom, U'┴'),
    plain(kFrameInside, U' '),
};

// Where the terminal draws the sextants it draws the half-cell diagonals and the triangles
// that fill a cell too: the zigzag's teeth meet each other and the wire at the cell's middle;
// the arrow's tip is the quarter triangle on the cell's foot, which stands on the shaft, where
// a font's triangle stands on the baseline, a few pixels over it; the LED is larger, ◥█◤ in
// the row above, over the quarter triangle whose apex is the middle of the wire's cell, their
// flanks in one line.
constexpr SymbolGlyph kSextants[] = {
    plain(kNone, U' '),
    plain(kEmpty, U' '),
    plain(kWire, U'│'),
    plain(kZigzagOutRight, U'\U0001FBA5'),
    plain(kZigzagOutLeft, U'\U0001FBA4'),
    bold(kTerminal, U'o'),
    bold(kArrowTipUp, U'\U0001FB6F'),
    bold(kLightArrow, U'➚'),
    bold(kLightArrowHead, U' '),
    {kDiode, U'\U0001FB6D', true, true},
    underlined(kDiodeBarLeft, U' '),
    underlined(kDiodeBarRight, U' '),
    plain(kDiodeTopLeft, U'◥'),
    plain(kDiodeTop, U'█'),
    plain(kDiodeTopRight, U'◤'),
    plain(kGroundLongEndLeft, U' '),
    underlined(kGroundLongLeft, U' '),
    underlined(kGroundLongWire, U'│'),
    underlined(kGroundLongRight, U' '),
    plain(kGroundLongEndRight, U' '),
    plain(kGroundMiddleLeft, U'╺'),
    plain(kGroundMiddle, U'━'),
    plain(kGroundMiddleRight, U'╸'),
    plain(kGroundShort, U'▔'),
    plain(kFrameTopLeft, U'┌'),
    plain(kFrameTopRight, U'┐'),
    plain(kFrameBottomLeft, U'└'),
    plain(kFrameBottomRight, U'┘'),
    plain(kFrameTopOrBottom, U'─'),
    plain(kFrameSide, U'│'),
    plain(kFrameDividerTop, U'┬'),
    plain(kFrameDividerBottom, U'┴'),
    plain(kFrameInside, U' '),
};

// ASCII and the DEC lines. ASCII has no arrow: a slash, its head the apostrophe at the top of
// the next cell; the LED is the letter V on its bar (a diode's mark); the ground's long bar is
// five cells wide and the middle one a whole line, as there are no half-cell lines.
constexpr SymbolGlyph kSevenBit[] = {
    plain(kNone, U' '),
    plain(kEmpty, U' '),
    plain(kWire, U'│'),
    plain(kZigzagOutRight, U'/'),
    plain(kZigzagOutLeft, U'\\'),
    bold(kTerminal, U'o'),
    bold(kArrowTipUp, U'^'),
    bold(kLightArrow, U'/'),
    bold(kLightArrowHead, U'\''),
    {kDiode, U'V', true, true},
    underlined(kDiodeBarLeft, U' '),
    underlined(kDiodeBarRight, U' '),
    plain(kDiodeTopLeft, U' '),
    plain(kDiodeTop, U'│'),
    plain(kDiodeTopRight, U' '),
    underlined(kGroundLongEndLeft, U' '),
    underlined(kGroundLongLeft, U' '),
    underlined(kGroundLongWire, U'│'),
    underlined(kGroundLongRight, U' '),
    underlined(kGroundLongEndRight, U' '),
    plain(kGroundMiddleLeft, U'─'),
    plain(kGroundMiddle, U'─'),
    plain(kGroundMiddleRight, U'─'),
    plain(kGroundShort, U'\u23BA'),
    plain(kFrameTopLeft, U'┌'),
    plain(kFrameTopRight, U'┐'),
    plain(kFrameBottomLeft, U'└'),
    plain(kFrameBottomRight, U'┘'),
    plain(kFrameTopOrBottom, U'─'),
    plain(kFrameSide, U'│'),
    plain(kFrameDividerTop, U'┬'),
    plain(kFrameDividerBottom, U'┴'),
    plain(kFrameInside, U' '),
};

// Each table has one row per symbol, in the symbol's order, so a symbol is its row's index.
template <std::size_t N>
constexpr bool one_row_per_symbol(const SymbolGlyph (&rows)[N]) {
  if (N != kCellSymbols) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].symbol) != i) return false;
  return true;
}
static_assert(one_row_per_symbol(kBlocks));
static_assert(one_row_per_symbol(kSextants));
static_assert(one_row_per_symbol(kSevenBit));

}  // namespace

const SymbolGlyph& symbol_glyph(CellSymbol symbol, CellGlyphs glyphs) {
  const auto i = static_cast<std::size_t>(symbol);
  switch (glyphs) {
    case CellGlyphs::kSextants: return kSextants[i];
    case CellGlyphs::kSevenBit: return kSevenBit[i];
    case CellGlyphs::kBlocks: break;
  }
  return kBlocks[i];
}

}  // namespace lumenohm

#include "backends/terminal/graphics/glyph_catalogue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "pc/screen.h"

namespace lumenohm {
namespace {

// ---- masks ----

constexpr CellMask rect(int x0, int y0, int x1, int y1) {  // inclusive
  CellMask m;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.set(x, y);
  return m;
}

// Box drawing lines meet at the cell centre: light ones 1 px, heavy ones 2 px wide.
constexpr CellMask line_arms(unsigned which, bool heavy) {
  const int lo_x = 3, hi_x = heavy ? 4 : 3, lo_y = 7, hi_y = heavy ? 8 : 7;
  CellMask m;
  if (which & kLeft) m = m | rect(0, lo_y, hi_x, hi_y);
  if (which & kRight) m = m | rect(lo_x, lo_y, 7, hi_y);
  if (which & kUp) m = m | rect(lo_x, 0, hi_x, hi_y);
  if (which & kDown) m = m | rect(lo_x, lo_y, hi_x, 15);
  return m;
}

// Arcs: a quarter circle of radius 3 between the centre lines (its centre 3 px out from both,
// on the side the arms leave by), then the two arms to the cell's edges. The circle's pixels
// are those a radius of 3 sampled every 5 degrees rounds to, listed here: computed, they would
// be the terminal program's only use of libm's sine tables, some 220 KB paged in.
struct Pixel {
  int x, y;
};
constexpr CellMask arc(int sx, int sy, std::array<Pixel, 6> circle) {
  CellMask m;
  for (const Pixel& p : circle) m.set(p.x, p.y);
  if (sx > 0) m.set(7, 7);
  for (int y = sy > 0 ? 11 : 0; y < (sy > 0 ? kCellHeight : 4); ++y) m.set(3, y);
  return m;
}

// Corner to corner, two rows per column.
constexpr CellMask diagonal(bool rising) {
  CellMask m;
  for (int y = 0; y < kCellHeight; ++y) m.set(rising ? (15 - y) / 2 : y / 2, y);
  return m;
}

constexpr CellMask checkerboard() {
  CellMask m;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = (y & 1); x < kCellWidth; x += 2) m.set(x, y);
  return m;
}

// A zigzag's tooth: 1-px strokes from the top middle out to the side and back to the bottom.
constexpr CellMask tooth(bool right) {
  CellMask m;
  for (int y = 0; y < kCellHeight; ++y) {
    const int out = y < kCellHeight / 2 ? y : kCellHeight - 1 - y;  // 0 at the ends, 7 midway
    const int x = 4 + out / 2;
    m.set(right ? x : kCellWidth - 1 - x, y);
  }
  return m;
}

// The quarter of a cell above (below) its two diagonals.
constexpr CellMask quarter_triangle(bool upper) {
  CellMask m;
  for (int y = 0; y < kCellHeight / 2; ++y)
    for (int x = y / 2; x < kCellWidth - y / 2; ++x) m.set(x, upper ? y : kCellHeight - 1 - y);
  return m;
}

struct FontMask {
  char32_t ch;
  std::array<std::uint8_t, 16> rows;
};
constexpr FontMask kFontMasks[] = {
#include "backends/terminal/graphics/cell_font_masks.inc"
};

// As DejaVu Sans Mono draws it at 8x16.
constexpr CellMask font(char32_t ch) {
  CellMask m;
  for (const FontMask& f : kFontMasks) {
    if (f.ch != ch) continue;
    for (int y = 0; y < kCellHeight; ++y)
      (y < 8 ? m.top : m.bottom) |= std::uint64_t{f.rows[y]} << ((y % 8) * 8);
  }
  return m;
}

// ---- 7-bit stand-ins ----

constexpr SevenBitGlyph dec(char c) { return {c, true, false}; }         // a DEC line shape
constexpr SevenBitGlyph dec_inverse(char c) { return {c, true, true}; }  // in swapped colours
constexpr SevenBitGlyph ascii(char c) { return {c, false, false}; }
constexpr SevenBitGlyph kSolid = {' ', false, true};
constexpr SevenBitGlyph kShade = dec('a');  // ▒
constexpr SevenBitGlyph kNoStandIn = ascii('?');

// ---- rows ----

constexpr CatalogueGlyph light(char32_t ch, unsigned arms, GlyphSets sets, SevenBitGlyph seven) {
  return {ch,    GlyphKind::kLightLine,          sets, line_arms(arms, false),
          seven, static_cast<std::uint8_t>(arms)};
}
constexpr CatalogueGlyph heavy(char32_t ch, unsigned arms, SevenBitGlyph seven) {
  return {ch,    GlyphKind::kHeavyLine,          kUtf8Sets, line_arms(arms, true),
          seven, static_cast<std::uint8_t>(arms)};
}
constexpr CatalogueGlyph curve(char32_t ch, CellMask mask, SevenBitGlyph seven) {
  return {ch, GlyphKind::kCurve, kUtf8Sets, mask, seven};
}
constexpr CatalogueGlyph block(char32_t ch, CellMask mask, SevenBitGlyph seven) {
  return {ch, GlyphKind::kBlock, kUtf8Sets, mask, seven};
}
constexpr CatalogueGlyph strip(char32_t ch, CellMask mask, SevenBitGlyph seven) {
  return {ch, GlyphKind::kStrip, kUtf8Sets, mask, seven};
}
// Drawn with a known mask, but only as a drawing's symbol (or, the space and the full block,
// as the matcher's own first candidates).
constexpr CatalogueGlyph symbol(char32_t ch, CellMask mask, SevenBitGlyph seven) {
  return {ch, GlyphKind::kFontShape, 0, mask, seven};
}
constexpr CatalogueGlyph undrawn(char32_t ch, SevenBitGlyph seven) {
  return {ch, GlyphKind::kUnknown, 0, {}, seven};
}
constexpr CatalogueGlyph shape(char32_t ch, GlyphSets sets, SevenBitGlyph seven) {
  return {ch, GlyphKind::kFontShape, sets, font(ch), seven};
}
constexpr CatalogueGlyph scan_line(char32_t ch, CellMask mask, SevenBitGlyph seven) {
  return {ch, GlyphKind::kScanLine, glyph_set_bit(CellGlyphs::kSevenBit), mask, seven};
}
constexpr CatalogueGlyph ascii_shape(char c, GlyphSets sets) {
  return {static_cast<char32_t>(c), GlyphKind::kAscii, sets, font(static_cast<char32_t>(c)),
          ascii(c)};
}
constexpr GlyphSets kSevenBitSet = glyph_set_bit(CellGlyphs::kSevenBit);

// Box Drawing, U+2500-257F. The light lines are the ones DEC Special Graphics has too (but for
// the half lines); in 7-bit every light, heavy, dashed, double and rounded form is the one DEC
// line of the same shape, the diagonals plain ASCII.
constexpr CatalogueGlyph kBoxDrawing[] = {
    light(U'─', kLeft | kRight, kEverySet, dec('q')),
    heavy(U'━', kLeft | kRight, dec('q')),
    light(U'│', kUp | kDown, kEverySet, dec('x')),
    heavy(U'┃', kUp | kDown, dec('x')),
    undrawn(U'┄', dec('q')),
    undrawn(U'┅', dec('q')),
    undrawn(U'┆', dec('x')),
    undrawn(U'┇', dec('x')),
    undrawn(U'┈', dec('q')),
    undrawn(U'┉', dec('q')),
    undrawn(U'┊', dec('x')),
    undrawn(U'┋', dec('x')),
    light(U'┌', kRight | kDown, kEverySet, dec('l')),
    undrawn(U'┍', dec('l')),
    undrawn(U'┎', dec('l')),
    heavy(U'┏', kRight | kDown, dec('l')),
    light(U'┐', kLeft | kDown, kEverySet, dec('k')),
    undrawn(U'┑', dec('k')),
    undrawn(U'┒', dec('k')),
    heavy(U'┓', kLeft | kDown, dec('k')),
    light(U'└', kUp | kRight, kEverySet, dec('m')),
    undrawn(U'┕', dec('m')),
    undrawn(U'┖', dec('m')),
    heavy(U'┗', kUp | kRight, dec('m')),
    light(U'┘', kLeft | kUp, kEverySet, dec('j')),
    undrawn(U'┙', dec('j')),
    undrawn(U'┚', dec('j')),
    heavy(U'┛', kLeft | kUp, dec('j')),
    light(U'├', kUp | kRight | kDown, kEverySet, dec('t')),
    undrawn(U'┝', dec('t')),
    undrawn(U'┞', dec('t')),
    undrawn(U'┟', dec('t')),
    undrawn(U'┠', dec('t')),
    undrawn(U'┡', dec('t')),
    undrawn(U'┢', dec('t')),
    heavy(U'┣', kUp | kRight | kDown, dec('t')),
    light(U'┤', kLeft | kUp | kDown, kEverySet, dec('u')),
    undrawn(U'┥', dec('u')),
    undrawn(U'┦', dec('u')),
    undrawn(U'┧', dec('u')),
    undrawn(U'┨', dec('u')),
    undrawn(U'┩', dec('u')),
    undrawn(U'┪', dec('u')),
    heavy(U'┫', kLeft | kUp | kDown, dec('u')),
    light(U'┬', kLeft | kRight | kDown, kEverySet, dec('w')),
    undrawn(U'┭', dec('w')),
    undrawn(U'┮', dec('w')),
    undrawn(U'┯', dec('w')),
    undrawn(U'┰', dec('w')),
    undrawn(U'┱', dec('w')),
    undrawn(U'┲', dec('w')),
    heavy(U'┳', kLeft | kRight | kDown, dec('w')),
    light(U'┴', kLeft | kUp | kRight, kEverySet, dec('v')),
    undrawn(U'┵', dec('v')),
    undrawn(U'┶', dec('v')),
    undrawn(U'┷', dec('v')),
    undrawn(U'┸', dec('v')),
    undrawn(U'┹', dec('v')),
    undrawn(U'┺', dec('v')),
    heavy(U'┻', kLeft | kUp | kRight, dec('v')),
    light(U'┼', kLeft | kUp | kRight | kDown, kEverySet, dec('n')),
    undrawn(U'┽', dec('n')),
    undrawn(U'┾', dec('n')),
    undrawn(U'┿', dec('n')),
    undrawn(U'╀', dec('n')),
    undrawn(U'╁', dec('n')),
    undrawn(U'╂', dec('n')),
    undrawn(U'╃', dec('n')),
    undrawn(U'╄', dec('n')),
    undrawn(U'╅', dec('n')),
    undrawn(U'╆', dec('n')),
    undrawn(U'╇', dec('n')),
    undrawn(U'╈', dec('n')),
    undrawn(U'╉', dec('n')),
    undrawn(U'╊', dec('n')),
    heavy(U'╋', kLeft | kUp | kRight | kDown, dec('n')),
    undrawn(U'╌', dec('q')),
    undrawn(U'╍', dec('q')),
    undrawn(U'╎', dec('x')),
    undrawn(U'╏', dec('x')),
    undrawn(U'═', dec('q')),
    undrawn(U'║', dec('x')),
    undrawn(U'╒', dec('l')),
    undrawn(U'╓', dec('l')),
    undrawn(U'╔', dec('l')),
    undrawn(U'╕', dec('k')),
    undrawn(U'╖', dec('k')),
    undrawn(U'╗', dec('k')),
    undrawn(U'╘', dec('m')),
    undrawn(U'╙', dec('m')),
    undrawn(U'╚', dec('m')),
    undrawn(U'╛', dec('j')),
    undrawn(U'╜', dec('j')),
    undrawn(U'╝', dec('j')),
    undrawn(U'╞', dec('t')),
    undrawn(U'╟', dec('t')),
    undrawn(U'╠', dec('t')),
    undrawn(U'╡', dec('u')),
    undrawn(U'╢', dec('u')),
    undrawn(U'╣', dec('u')),
    undrawn(U'╤', dec('w')),
    undrawn(U'╥', dec('w')),
    undrawn(U'╦', dec('w')),
    undrawn(U'╧', dec('v')),
    undrawn(U'╨', dec('v')),
    undrawn(U'╩', dec('v')),
    undrawn(U'╪', dec('n')),
    undrawn(U'╫', dec('n')),
    undrawn(U'╬', dec('n')),
    curve(U'╭', arc(1, 1, {{{4, 7}, {5, 7}, {6, 7}, {4, 8}, {3, 9}, {3, 10}}}), dec('l')),
    curve(U'╮', arc(-1, 1, {{{0, 7}, {1, 7}, {2, 7}, {2, 8}, {3, 9}, {3, 10}}}), dec('k')),
    curve(U'╯', arc(-1, -1, {{{3, 4}, {3, 5}, {2, 6}, {0, 7}, {1, 7}, {2, 7}}}), dec('j')),
    curve(U'╰', arc(1, -1, {{{3, 4}, {3, 5}, {4, 6}, {4, 7}, {5, 7}, {6, 7}}}), dec('m')),
    curve(U'╱', diagonal(true), ascii('/')),
    curve(U'╲', diagonal(false), ascii('\\')),
    curve(U'╳', diagonal(true) | diagonal(false), ascii('X')),
    light(U'╴', kLeft, kUtf8Sets, dec('q')),
    light(U'╵', kUp, kUtf8Sets, dec('x')),
    light(U'╶', kRight, kUtf8Sets, dec('q')),
    light(U'╷', kDown, kUtf8Sets, dec('x')),
    heavy(U'╸', kLeft, dec('q')),
    heavy(U'╹', kUp, dec('x')),
    heavy(U'╺', kRight, dec('q')),
    heavy(U'╻', kDown, dec('x')),
    undrawn(U'╼', dec('q')),
    undrawn(U'╽', dec('x')),
    undrawn(U'╾', dec('q')),
    undrawn(U'╿', dec('x')),
};

// Block Elements, U+2580-259F, drawn by most terminals themselves as exact rectangles. In
// 7-bit, as the cell forms use them: a strip along an edge is a line there (drawn in the other
// colour when the strip is the background's), a quadrant the corner its two edges make,
// shades and even splits the shade.
constexpr CellMask kUpperLeft = rect(0, 0, 3, 7), kUpperRight = rect(4, 0, 7, 7);
constexpr CellMask kLowerLeft = rect(0, 8, 3, 15), kLowerRight = rect(4, 8, 7, 15);
constexpr CellMask lower_eighths(int k) { return rect(0, 16 - 2 * k, 7, 15); }
constexpr CellMask left_eighths(int k) { return rect(0, 0, k - 1, 15); }
constexpr CatalogueGlyph kBlockElements[] = {
    block(U'▀', rect(0, 0, 7, 7), kShade),
    block(U'▁', lower_eighths(1), dec('s')),
    block(U'▂', lower_eighths(2), dec('s')),
    block(U'▃', lower_eighths(3), dec('s')),
    block(U'▄', lower_eighths(4), kShade),
    block(U'▅', lower_eighths(5), dec_inverse('o')),
    block(U'▆', lower_eighths(6), dec_inverse('o')),
    block(U'▇', lower_eighths(7), dec_inverse('o')),
    symbol(U'█', ~CellMask{}, kSolid),
    strip(U'▉', left_eighths(7), dec_inverse('x')),
    strip(U'▊', left_eighths(6), dec_inverse('x')),
    strip(U'▋', left_eighths(5), dec_inverse('x')),
    strip(U'▌', left_eighths(4), dec('x')),
    strip(U'▍', left_eighths(3), dec('x')),
    strip(U'▎', left_eighths(2), dec('x')),
    strip(U'▏', left_eighths(1), dec('x')),
    strip(U'▐', rect(4, 0, 7, 15), dec('x')),
    undrawn(U'░', kShade),
    {U'▒', GlyphKind::kScanLine, kSevenBitSet, checkerboard(), kShade},
    undrawn(U'▓', kShade),
    block(U'▔', rect(0, 0, 7, 1), dec('o')),
    strip(U'▕', rect(7, 0, 7, 15), dec('x')),
    block(U'▖', kLowerLeft, dec('k')),   // ┐
    block(U'▗', kLowerRight, dec('l')),  // ┌
    block(U'▘', kUpperLeft, dec('j')),   // ┘: the top-left quadrant is where up and left meet
    block(U'▙', kUpperLeft | kLowerLeft | kLowerRight, dec_inverse('m')),
    block(U'▚', kUpperLeft | kLowerRight, kShade),
    block(U'▛', kUpperLeft | kUpperRight | kLowerLeft, dec_inverse('l')),
    block(U'▜', kUpperLeft | kUpperRight | kLowerRight, dec_inverse('k')),
    block(U'▝', kUpperRight, dec('m')),  // └
    block(U'▞', kUpperRight | kLowerLeft, kShade),
    block(U'▟', kUpperRight | kLowerLeft | kLowerRight, dec_inverse('j')),
};

// Sextants, U+1FB00-1FB3B: 2x3 sub-blocks, 5, 6 and 5 rows high, in pattern order (bit 0 the
// top left, bit 1 the top right, ... bit 5 the bottom right), leaving out the patterns older
// blocks have: empty, full, the left and right halves. In 7-bit a lit row alone is a scan line
// or the middle line, two of one column an upright; else blank for one or two lit, the shade
// for more: the sextant form lights a sub-block for any pixel in it, so a thin stroke lights
// several, and a shade, not a solid block, keeps a drawing's strokes from swelling.
constexpr unsigned kLeftColumn = 0b010101, kRightColumn = 0b101010;
constexpr SevenBitGlyph sextant_seven_bit(unsigned pattern) {
  switch (pattern) {
    case 0x03: return dec('o');
    case 0x0C: return dec('q');
    case 0x30: return dec('s');
    default: break;
  }
  const int lit = std::popcount(pattern);
  if (lit == 2 && ((pattern & kLeftColumn) == pattern || (pattern & kRightColumn) == pattern))
    return dec('x');
  return lit <= 2 ? ascii(' ') : kShade;
}
constexpr auto kSextants = [] {
  constexpr int kRowStart[] = {0, 5, 11, kCellHeight};
  std::array<CatalogueGlyph, 60> rows{};
  int n = 0;
  for (unsigned pattern = 1; pattern < 63; ++pattern) {
    if (pattern == kLeftColumn || pattern == kRightColumn) continue;
    CellMask m;
    for (int band = 0; band < 3; ++band)
      for (int half = 0; half < 2; ++half)
        if (pattern & (1u << (band * 2 + half)))
          m = m | rect(half * 4, kRowStart[band], half * 4 + 3, kRowStart[band + 1] - 1);
    rows[n] = {static_cast<char32_t>(0x1FB00 + n), GlyphKind::kSextant,
               glyph_set_bit(CellGlyphs::kSextants), m, sextant_seven_bit(pattern)};
    ++n;
  }
  return rows;
}();

// The other shapes, in the order of preference within their kind: the font's shapes that stand
// for the picture's small marks (arrow heads, the LED's triangle, the terminal's circle, the
// ground's bars); the DEC scan lines, 1 px at the rows of 1, 3, 7, 9 of a nine-line character
// cell (5 is the light horizontal line); the symbols' own characters; ASCII that can stand for
// a line or a mark (letters and digits would read as text).
constexpr CatalogueGlyph kShapes[] = {
    shape(U'▲', kUtf8Sets, ascii('^')),
    shape(U'▶', kUtf8Sets, ascii('>')),
    shape(U'▼', kUtf8Sets, ascii('v')),
    shape(U'◀', kUtf8Sets, ascii('<')),
    shape(U'◢', kUtf8Sets, ascii('/')),
    shape(U'◣', kUtf8Sets, ascii('\\')),
    shape(U'◤', kUtf8Sets, ascii('/')),
    shape(U'◥', kUtf8Sets, ascii('\\')),
    shape(U'●', kUtf8Sets, ascii('o')),
    shape(U'○', kUtf8Sets, ascii('o')),
    shape(U'◆', kEverySet, dec('`')),
    shape(U'≡', kUtf8Sets, ascii('=')),
    shape(U'←', kUtf8Sets, ascii('<')),
    shape(U'↑', kUtf8Sets, ascii('^')),
    shape(U'→', kUtf8Sets, ascii('>')),
    shape(U'↓', kUtf8Sets, ascii('v')),
    shape(U'↖', kUtf8Sets, ascii('\\')),
    shape(U'↗', kUtf8Sets, ascii('/')),
    shape(U'↘', kUtf8Sets, ascii('\\')),
    shape(U'↙', kUtf8Sets, ascii('/')),
    scan_line(U'⎺', rect(0, 1, 7, 1), dec('o')),
    scan_line(U'⎻', rect(0, 4, 7, 4), dec('p')),
    scan_line(U'⎼', rect(0, 11, 7, 11), dec('r')),
    scan_line(U'⎽', rect(0, 14, 7, 14), dec('s')),
    undrawn(U'■', kSolid),
    undrawn(U'▬', kSolid),
    // The heavy arrow, the zigzag's teeth, the LED's apex (measured as
    // tools/make_cell_font_masks.py does) and the arrow's tip with a stroke down through it.
    symbol(U'➚',
           rect(4, 5, 6, 5) | rect(5, 6, 6, 6) | rect(4, 7, 4, 7) | rect(6, 7, 6, 7) |
               rect(3, 8, 3, 8) | rect(2, 9, 2, 9) | rect(1, 10, 1, 10),
           kNoStandIn),
    symbol(U'\U0001FB6D', quarter_triangle(true), kNoStandIn),
    symbol(U'\U0001FB6F', quarter_triangle(false), kNoStandIn),
    symbol(U'\U0001FBA4', tooth(false), kNoStandIn),
    symbol(U'\U0001FBA5', tooth(true), kNoStandIn),
    symbol(U'⍋', font(U'⍋'), ascii('^')),
    symbol(U' ', {}, ascii(' ')),
    ascii_shape('/', kSevenBitSet),
    ascii_shape('\\', kSevenBitSet),
    ascii_shape('|', kSevenBitSet),
    ascii_shape('_', kSevenBitSet),
    ascii_shape('-', kSevenBitSet),
    ascii_shape('(', kSevenBitSet),
    ascii_shape(')', kSevenBitSet),
    ascii_shape('<', kSevenBitSet),
    ascii_shape('>', kSevenBitSet),
    ascii_shape('^', kSevenBitSet),
    ascii_shape('v', kSevenBitSet),
    ascii_shape('+', kSevenBitSet),
    ascii_shape('=', kSevenBitSet),
    ascii_shape('[', kSevenBitSet),
    ascii_shape(']', kSevenBitSet),
    // The letters the ring, the LED and the light arrow's head are drawn with in 7-bit.
    ascii_shape('o', 0),
    ascii_shape('V', 0),
    ascii_shape('\'', 0),
};

// A block's table holds every code point of the block, in order.
template <std::size_t N>
constexpr bool whole(const CatalogueGlyph (&rows)[N], char32_t first) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].ch != first + i) return false;
  return true;
}
static_assert(std::size(kBoxDrawing) == 128 && whole(kBoxDrawing, 0x2500));
static_assert(std::size(kBlockElements) == 32 && whole(kBlockElements, 0x2580));
static_assert(kSextants.back().ch == 0x1FB3B);

}  // namespace

std::span<const CatalogueGlyph> box_drawing_glyphs() { return kBoxDrawing; }
std::span<const CatalogueGlyph> block_element_glyphs() { return kBlockElements; }
std::span<const CatalogueGlyph> sextant_glyphs() { return kSextants; }
std::span<const CatalogueGlyph> shape_glyphs() { return kShapes; }

const CatalogueGlyph* catalogue_glyph(char32_t ch) {
  if (ch >= 0x2500 && ch < 0x2580) return &kBoxDrawing[ch - 0x2500];
  if (ch >= 0x2580 && ch < 0x25A0) return &kBlockElements[ch - 0x2580];
  if (ch >= 0x1FB00 && ch <= 0x1FB3B) return &kSextants[ch - 0x1FB00];
  for (const CatalogueGlyph& g : kShapes)
    if (g.ch == ch) return &g;
  return nullptr;
}

std::vector<const CatalogueGlyph*> glyph_set(CellGlyphs glyphs) {
  std::vector<const CatalogueGlyph*> out;
  for (std::span<const CatalogueGlyph> table :
       {block_element_glyphs(), sextant_glyphs(), box_drawing_glyphs(), shape_glyphs()})
    for (const CatalogueGlyph& g : table)
      if (g.sets & glyph_set_bit(glyphs)) out.push_back(&g);
  std::stable_sort(out.begin(), out.end(), [](const CatalogueGlyph* a, const CatalogueGlyph* b) {
    const auto rank = [](GlyphKind k) {  // a strip is as simple as any other block
      return k == GlyphKind::kStrip ? GlyphKind::kBlock : k;
    };
    return rank(a->kind) < rank(b->kind);
  });
  return out;
}

}  // namespace lumenohm

/*
 * A plain table lookup: every 8-bit code is a valid index into the 256 bitmaps, so no range check
 * is needed.
 */
#include "pc/glyphs.h"

namespace lumenohm {

namespace {
constexpr std::array<Glyph, 256> kGlyphs{{
#include "glyph_data.inc"
}};
}  // namespace

const Glyph& glyph(std::uint8_t code) { return kGlyphs[code]; }

}  // namespace lumenohm

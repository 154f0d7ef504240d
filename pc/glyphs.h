#pragma once
// 8x16 bitmaps for the 256 code-page-437 codes: 16 rows, top first, MSB = leftmost pixel.
// Glyphs derived from Terminus Font (see fonts/LICENSE-font.txt).
#include <array>
#include <cstdint>

namespace lumenohm {

using Glyph = std::array<std::uint8_t, 16>;

const Glyph& glyph(std::uint8_t code);

}  // namespace lumenohm

#include "backends/terminal/graphics/glyph_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace lumenohm {
namespace {

// A set's candidates are characters whose pixels are known, each once and each drawing pixels
// no other draws (a second character of the same mask would only ever lose the tie), in the
// order of preference: blocks before lines before font shapes.
TEST(GlyphCatalogue, EachSetDrawsKnownDistinctShapesSimplestFirst) {
  for (CellGlyphs glyphs : {CellGlyphs::kBlocks, CellGlyphs::kSextants, CellGlyphs::kSevenBit}) {
    SCOPED_TRACE(static_cast<int>(glyphs));
    std::set<char32_t> seen;
    std::set<std::pair<std::uint64_t, std::uint64_t>> masks;
    const auto rank = [](GlyphKind k) { return k == GlyphKind::kStrip ? GlyphKind::kBlock : k; };
    GlyphKind last = GlyphKind::kBlock;
    for (const CatalogueGlyph* g : glyph_set(glyphs)) {
      SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<unsigned>(g->ch));
      EXPECT_NE(g->kind, GlyphKind::kUnknown);
      EXPECT_NE(g->mask, CellMask{});
      EXPECT_TRUE(seen.insert(g->ch).second);
      EXPECT_TRUE(masks.insert({g->mask.top, g->mask.bottom}).second);
      EXPECT_GE(rank(g->kind), last);
      last = rank(g->kind);
      EXPECT_EQ(catalogue_glyph(g->ch), g);
    }
  }
}

}  // namespace
}  // namespace lumenohm

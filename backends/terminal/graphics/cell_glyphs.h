#pragma once
// The characters the cell form of the graphics screen may draw with, chosen per terminal.

namespace lumenohm {

enum class CellGlyphs {
  kBlocks,    // Block Elements and Box Drawing: what every common monospace font has
  kSextants,  // kBlocks plus the 2x3 sextants, where the terminal is known to draw them
  kSevenBit,  // a non-UTF-8 locale: ASCII and the DEC Special Graphics line characters
};

}  // namespace lumenohm

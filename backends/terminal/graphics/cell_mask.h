#pragma once
// The 8x16 pixels of one character cell as bits, and the few operations on them that the cell
// form's catalogue, colours and matcher share.
#include <cstdint>

namespace lumenohm {

// Row r is byte r % 8 of word r / 8, and within a byte bit 7 is the leftmost pixel (the layout
// of the glyph tables).
struct CellMask {
  std::uint64_t top = 0;     // rows 0-7
  std::uint64_t bottom = 0;  // rows 8-15
  constexpr bool at(int x, int y) const {
    const std::uint64_t word = y < 8 ? top : bottom;
    return (word >> ((y % 8) * 8 + (7 - x))) & 1;
  }
  constexpr void set(int x, int y) {
    (y < 8 ? top : bottom) |= std::uint64_t{1} << ((y % 8) * 8 + (7 - x));
  }
  bool operator==(const CellMask&) const = default;
};

constexpr CellMask operator|(CellMask a, CellMask b) {
  return {a.top | b.top, a.bottom | b.bottom};
}
constexpr CellMask operator~(CellMask a) { return {~a.top, ~a.bottom}; }

}  // namespace lumenohm

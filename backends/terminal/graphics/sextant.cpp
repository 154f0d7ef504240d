#include "backends/terminal/graphics/sextant.h"

namespace lumenohm {
namespace {

constexpr unsigned kLeftColumn = 0b010101;
constexpr unsigned kRightColumn = 0b101010;

}  // namespace

char32_t sextant_char(unsigned pattern) {
  pattern &= 63;
  // The block range holds the 60 patterns that older blocks do not, in pattern order.
  switch (pattern) {
    case 0: return U' ';
    case 63: return U'\u2588';
    case kLeftColumn: return U'\u258C';
    case kRightColumn: return U'\u2590';
    default: break;
  }
  unsigned skipped = 1;  // pattern 0
  if (pattern > kLeftColumn) ++skipped;
  if (pattern > kRightColumn) ++skipped;
  return static_cast<char32_t>(0x1FB00 + pattern - skipped);
}

}  // namespace lumenohm

/*
 * Decodes as a small state machine: the lead byte fixes how many continuation bytes follow and
 * narrows the range of the first one where needed.
 */
#include "pc/utf8.h"

namespace lumenohm {

Utf8Decoder::Step Utf8Decoder::feed(std::uint8_t b) {
  if (left_ > 0) {
    if (b < next_low_ || b > next_high_) {
      left_ = 0;
      return Step::kCutShort;
    }
    // Six more bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC. Only the first continuation byte
    // can have a narrowed range, so the full one returns here.
    code_point_ = (code_point_ << 6) | (b & 0x3Fu);
    next_low_ = 0x80;
    next_high_ = 0xBF;
    return --left_ > 0 ? Step::kMore : Step::kDone;
  }
  if (b < 0x80) {
    code_point_ = b;
    return Step::kDone;
  }
  if (b < 0xC2 || b > 0xF4) return Step::kDropped;
  next_low_ = 0x80;
  next_high_ = 0xBF;
  if (b < 0xE0) {
    left_ = 1;
    code_point_ = b & 0x1Fu;
  } else if (b < 0xF0) {
    left_ = 2;
    code_point_ = b & 0x0Fu;
    if (b == 0xE0) next_low_ = 0xA0;   // overlong
    if (b == 0xED) next_high_ = 0x9F;  // surrogates
  } else {
    left_ = 3;
    code_point_ = b & 0x07u;
    if (b == 0xF0) next_low_ = 0x90;   // overlong
    if (b == 0xF4) next_high_ = 0x8F;  // past U+10FFFF
  }
  return Step::kMore;
}

}  // namespace lumenohm

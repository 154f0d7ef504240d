#pragma once
// The sixteen PC colours by name; each value is the colour's index in the palette (kPalette).
// Text backgrounds show 0-7; 8-15 are the bright foregrounds.
#include <cstdint>

namespace lumenohm {

enum PcColour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

}  // namespace lumenohm

#pragma once
// A read-only view of a palette-index image, row-major, the input of the image encoders.
// Indices are taken modulo 16, so a stray value can never index past the palette.
#include <cstdint>
#include <span>

#include "pc/screen.h"

namespace lumenohm {

struct RasterView {
  std::span<const std::uint8_t> pixels;  // width * height entries
  int width = 0;
  int height = 0;

  std::uint8_t at(int x, int y) const {
    return static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(y) * width + x] & 15);
  }
};

inline RasterView raster_view(const Screen& screen) {
  return RasterView{screen.raster(), kWidth, kHeight};
}

}  // namespace lumenohm

#pragma once
// The window's picture of the emulated screen: the shared display picture in the window's
// 0xAARRGGBB pixels, and where it goes in the drawable. Pure: no SDL, so it is tested on
// its own.
#include <cstdint>
#include <span>

#include "pc/display_picture.h"

namespace lumenohm {

// Writes the picture (kWidth x picture_height) as 0xAARRGGBB, `pitch` pixels a row, with
// the cursor when the screen shows one and `cursor_lit`.
void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels,
                  int pitch);
inline std::uint32_t argb(int colour) { return kArgbColours[colour & 15]; }

// Where a picture goes in a drawable: the largest integer factor that fits (at least 1),
// centred.
struct PictureFit {
  int scale = 1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureFit&) const = default;
};
PictureFit fit_picture(int drawable_width, int drawable_height, int picture_width,
                       int picture_height);

// The factor a new window opens at: 2 where the desktop's usable area has room for the
// graphics screen at 2x, else 1.
int opening_scale(int usable_width, int usable_height);

}  // namespace lumenohm

/*
 * Draws the emulated screen through the shared drawing code with the window's colour table, and
 * works out in whole numbers how large and where it is shown.
 */
#include "backends/window/window_picture.h"

#include <algorithm>

namespace lumenohm {

void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels,
                  int pitch) {
  draw_picture(screen, cursor_lit, pixels, pitch, kArgbColours);
}

PictureFit fit_picture(int drawable_width, int drawable_height, int picture_width,
                       int picture_height) {
  PictureFit fit;
  // Division rounds down: 1920x1200 for 640x480 gives min(3, 2) = 2. Picture sides must not be
  // zero.
  fit.scale =
      std::max(1, std::min(drawable_width / picture_width, drawable_height / picture_height));
  fit.width = picture_width * fit.scale;
  fit.height = picture_height * fit.scale;
  // A drawable smaller than the picture crops it evenly on both sides.
  fit.x = (drawable_width - fit.width) / 2;
  fit.y = (drawable_height - fit.height) / 2;
  return fit;
}

int opening_scale(int usable_width, int usable_height) {
  return usable_width >= 2 * kWidth && usable_height >= 2 * kGraphicsPictureHeight ? 2 : 1;
}

}  // namespace lumenohm

#pragma once
// The graphics screen as a sixel image: the 16 palette colours as registers 0-15 and bands of
// six rows, run-length coded. Pure: returns the bytes to write.
#include <string>

#include "platform/terminal/graphics/raster_view.h"

namespace lumenohm {

// A whole-number scale: `up` > 1 enlarges, `down` > 1 shrinks, at most one of them is not 1.
struct SixelScale {
  int up = 1;
  int down = 1;
  bool operator==(const SixelScale&) const = default;
};

// The largest scale (up to 4x) at which a width x height image fits in avail_width x
// avail_height pixels, else the smallest shrink that fits. An unknown area (<= 0) gives 1.
// Leave the terminal's last row out of the area: a terminal puts the cursor below the image,
// and scrolls when that is past the bottom.
SixelScale sixel_scale_to_fit(int width, int height, int avail_width, int avail_height);

// A width or height at `scale`; a shrink rounds up, so the edge pixels are kept.
int sixel_scaled(int extent, SixelScale scale);

// The image at `scale`, shown with its top left at the cursor. Every pixel is painted.
// Enlarging repeats pixels. Shrinking shows each block of down x down pixels in the commonest
// of its colours that differ from the commonest colour of the 8x16 cell around it (else in
// that colour), so that one-pixel lines survive.
std::string sixel_image(RasterView image, SixelScale scale = {});

}  // namespace lumenohm

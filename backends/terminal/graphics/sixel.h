#pragma once
// A palette image as sixel: the 16 palette colours as registers 0-15 and bands of six rows,
// run-length coded. Pure: returns the bytes to write.
#include <string>

#include "backends/terminal/graphics/raster_view.h"

namespace lumenohm {

// The image as it stands, shown with its top left at the cursor; every pixel is painted.
// Scaling is the caller's (scale_picture), so that the size sent is the size chosen.
std::string sixel_image(RasterView image);

}  // namespace lumenohm

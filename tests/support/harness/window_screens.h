#pragma once
// What the window must show, from the model: the screens of the typical calculation and
// their pictures at a scale, for the in-process and the end-to-end tests.
#include <cstdint>
#include <vector>

#include "pc/screen.h"

namespace lumenohm::testing {

// The screens as the program presents them: the title, the form with the tolerance typed
// (before its Enter), the result. Runs the program in-process once, on the build's tables.
struct TypicalScreens {
  Screen title, form, result;
};
const TypicalScreens& typical_screens();

// The model's picture (the glyphs through the test support's renderer, or the raster) at
// `scale`, centred on black in a drawable of the given size, as 0xAARRGGBB.
std::vector<std::uint32_t> expected_pixels(const Screen& screen, int scale, int width, int height);

// Pixels that differ; -1 when the sizes do.
long mismatches(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

}  // namespace lumenohm::testing

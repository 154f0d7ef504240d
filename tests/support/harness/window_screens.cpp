/*
 * Makes the reference side of the picture comparisons. One in-process run with scripted keys
 * yields the screens, expected_pixels() lays one out as a drawable's pixels, and mismatches()
 * counts where two such arrays differ.
 */
#include "tests/support/harness/window_screens.h"

#include "app/program.h"
#include "backends/run_attached.h"
#include "pc/display_picture.h"
#include "pc/palette.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm::testing {

const TypicalScreens& typical_screens() {
  // The static is initialised by the first call alone; later calls share its screens.
  static const TypicalScreens shots = [] {
    TypicalScreens out;
    ScriptedDevice keys;
    std::vector<Screen> seen;
    keys.on_present = [&](const Screen& s) { seen.push_back(s); };
    keys.enter().enter().enter("12").enter().enter("5").type("n");
    start_attached(keys, {.program = run_program, .data_directory = LUMENOHM_BUILD_DATA_DIR});
    out.title = seen.front();
    // Later screens overwrite earlier ones, so the last of each mode stays.
    for (const Screen& s : seen) {
      if (s.mode() == kTextMode) out.form = s;  // the last text screen: tolerance typed
      if (s.mode() == kGraphicsMode) out.result = s;
    }
    return out;
  }();
  return shots;
}

std::vector<std::uint32_t> expected_pixels(const Screen& s, int scale, int width, int height) {
  const int ph = picture_height(s);
  const std::vector<std::uint8_t> indices = picture_indices(s);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0xFF000000u);
  const int x0 = (width - kWidth * scale) / 2;
  const int y0 = (height - ph * scale) / 2;
  for (int y = 0; y < ph * scale; ++y)
    for (int x = 0; x < kWidth * scale; ++x) {
      // Integer division repeats each model pixel: at scale 3, x of 0 to 2 reads column 0 and 3 to
      // 5 column 1.
      const Rgb& c = kPalette[indices[(y / scale) * kWidth + x / scale]];
      // Alpha is FF, as in VirtualDisplay::pixels(), so equal colours compare equal.
      out[(y0 + y) * width + x0 + x] = 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
    }
  return out;
}

long mismatches(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace lumenohm::testing

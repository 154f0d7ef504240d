// Small helpers for the real-terminal tests:
//   realterm_screen state SHOT.ppm     which screen a screenshot shows: title, form, result or
//                                      other (by the share of the screens' own colours)
//   realterm_screen blue SHOT.ppm      the most common blue, as R,G,B: the PC's 0,0,170 where
//                                      the terminal takes 24-bit colour, else its own
//   realterm_screen png SHOT.ppm OUT   the screenshot as an RGB PNG
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fakes/screen_dump.h"
#include "tests/support/harness/line_score.h"

using namespace lumenohm::testing;

namespace {

bool cyan(Colour c) { return c.r < 100 && c.g >= 120 && c.b >= 120 && std::abs(c.g - c.b) < 50; }
bool blue(Colour c) { return c.b >= 100 && c.b >= c.r + 60 && c.b >= c.g + 60; }
// The form's panel: light grey, not the white of a terminal's own background.
bool grey(Colour c) {
  auto mid = [](int v) { return v >= 140 && v <= 240; };
  return mid(c.r) && mid(c.g) && mid(c.b) && std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20;
}

const char* state(const Image& shot) {
  double n_cyan = 0, n_blue = 0, n_grey = 0;
  int x0 = shot.width, x1 = -1, y0 = shot.height, y1 = -1;  // where the cyan is
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const Colour c = shot.at(x, y);
      n_blue += blue(c);
      if (cyan(c)) {
        ++n_cyan;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  // Grey only among the cyan: a terminal's own scroll bar or background is no form.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n_grey += grey(shot.at(x, y));
  const double total = double(shot.pixels.size());
  // The title has no grey; the form's panel, even with only its first field, has plenty.
  if (n_cyan > 0.10 * total) return n_grey > 0.03 * n_cyan ? "form" : "title";
  if (n_blue > 0.20 * total && n_cyan < 0.01 * total) return "result";
  return "other";
}

std::string most_common_blue(const Image& shot) {
  std::map<std::tuple<int, int, int>, long> counts;
  for (const Colour& c : shot.pixels)
    if (blue(c)) ++counts[{c.r, c.g, c.b}];
  if (counts.empty()) return "none";
  const auto best =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto [r, g, b] = best->first;
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// Throws when the file cannot be written.
void write_png(const Image& image, const char* path) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const Colour& c : image.pixels) rgb.insert(rgb.end(), {c.r, c.g, c.b});
  write_rgb_png(image.width, image.height, rgb, path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (!(((verb == "state" || verb == "blue") && argc == 3) || (verb == "png" && argc == 4))) {
    std::fprintf(stderr,
                 "usage: realterm_screen state SHOT.ppm | blue SHOT.ppm | png SHOT.ppm OUT.png\n");
    return 2;
  }
  const Image shot = read_image(argv[2]);
  if (shot.width == 0) {
    std::fprintf(stderr, "realterm_screen: cannot read %s\n", argv[2]);
    return 2;
  }
  if (verb == "state") {
    std::puts(state(shot));
    return 0;
  }
  if (verb == "blue") {
    std::puts(most_common_blue(shot).c_str());
    return 0;
  }
  try {
    write_png(shot, argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "realterm_screen: %s\n", e.what());
    return 1;
  }
  return 0;
}

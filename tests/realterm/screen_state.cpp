// Small helpers for the real-terminal tests:
//   realterm_screen state SHOT.ppm     which screen a screenshot shows: title, form, result or
//                                      other (by the share of the screens' own colours)
//   realterm_screen blue SHOT.ppm      the most common blue, as R,G,B: the PC's 0,0,170 where
//                                      the terminal takes 24-bit colour, else its own
//   realterm_screen png SHOT.ppm OUT   the screenshot as an RGB PNG
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "tests/support/line_score.h"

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

void put_u32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  put_u32(png, std::uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put_u32(png,
          std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

bool write_png(const Image& image, const char* path) {
  std::string png = "\x89PNG\r\n\x1a\n", ihdr;
  put_u32(ihdr, std::uint32_t(image.width));
  put_u32(ihdr, std::uint32_t(image.height));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  put_chunk(png, "IHDR", ihdr);
  std::string raw;
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    for (int x = 0; x < image.width; ++x) {
      const Colour& c = image.at(x, y);
      raw += {char(c.r), char(c.g), char(c.b)};
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(size);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", "");
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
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
  return write_png(shot, argv[3]) ? 0 : 1;
}

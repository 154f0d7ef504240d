/*
 * Encodes a palette image as one sixel string. It copies the pixels, defines a register for each
 * colour in use, then goes down the image in bands of six rows. Within a band each colour present
 * is drawn in its own pass from the left edge, and the passes together paint every pixel once.
 */
#include "backends/terminal/graphics/sixel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/palette.h"
#include "pc/screen.h"

namespace lumenohm {
namespace {

constexpr int kBand = 6;

// Four repeats cost three bytes as "!4c"; three would cost the same either way.
void append_run(std::string& out, char c, int n) {
  if (n >= 4) {  // "!n" pays off from four repeats on
    out += '!';
    out += std::to_string(n);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(n), c);
  }
}

// Scales 0-255 to sixel's 0-100, rounded to nearest: 170 gives 17127 / 255 = 67.
int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

}  // namespace

std::string sixel_image(RasterView image) {
  const int w = image.width;
  const int h = image.height;
  // RasterView::at masks each index to 0-15, so the copy can index the 16-entry arrays below
  // unchecked.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = image.at(x, y);

  // P2 = 1: unpainted positions are left alone; raster attributes give square pixels.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(w) + ";" + std::to_string(h);
  std::array<bool, 16> used{};
  for (std::uint8_t c : px) used[c] = true;
  for (int c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    const Rgb& rgb = kPalette[c];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(percent(rgb.r)) + ";" +
           std::to_string(percent(rgb.g)) + ";" + std::to_string(percent(rgb.b));
  }

  std::vector<std::uint8_t> bits(static_cast<std::size_t>(w));
  for (int y0 = 0; y0 < h; y0 += kBand) {
    // The last band may be short: with 13 rows the third band holds one.
    const int rows = std::min(kBand, h - y0);
    std::array<bool, 16> in_band{};
    for (int y = y0; y < y0 + rows; ++y)
      for (int x = 0; x < w; ++x) in_band[px[static_cast<std::size_t>(y) * w + x]] = true;
    bool first_colour = true;
    for (int c = 0; c < 16; ++c) {
      if (!in_band[c]) continue;
      if (!first_colour) out += '$';  // back to the band's left edge for the next colour
      first_colour = false;
      std::fill(bits.begin(), bits.end(), std::uint8_t{0});
      for (int r = 0; r < rows; ++r) {
        const std::uint8_t* line = &px[static_cast<std::size_t>(y0 + r) * w];
        for (int x = 0; x < w; ++x)
          if (line[x] == c) bits[x] |= static_cast<std::uint8_t>(1 << r);
      }
      int end = w;
      while (end > 0 && bits[end - 1] == 0) --end;  // a trailing blank run paints nothing
      out += '#';
      out += std::to_string(c);
      for (int x = 0; x < end;) {
        int n = 1;
        while (x + n < end && bits[x + n] == bits[x]) ++n;
        // Bit 0 is the top row. Rows 0 and 2 lit give 1 + 4 = 5, sent as '?' + 5 = 'D'.
        append_run(out, static_cast<char>('?' + bits[x]), n);
        x += n;
      }
    }
    // Only between bands, so the cursor is not moved below the image.
    if (y0 + kBand < h) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace lumenohm

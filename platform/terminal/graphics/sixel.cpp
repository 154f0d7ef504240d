#include "platform/terminal/graphics/sixel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"

namespace lumenohm {
namespace {

constexpr int kMaxUp = 4;  // past this the data grows for no gain in legibility
constexpr int kBand = 6;

// Ties go to the lower index, so the result does not depend on pixel order.
int commonest(const std::array<int, 16>& count, int except = -1) {
  int best = -1;
  for (int c = 0; c < 16; ++c)
    if (c != except && count[c] > 0 && (best < 0 || count[c] > count[best])) best = c;
  return best;
}

// The commonest colour of each 8x16 cell of the image, row by row.
std::vector<std::uint8_t> cell_backgrounds(RasterView image, int columns, int rows) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(columns) * rows);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      std::array<int, 16> count{};
      for (int y = r * kCellHeight; y < std::min((r + 1) * kCellHeight, image.height); ++y)
        for (int x = k * kCellWidth; x < std::min((k + 1) * kCellWidth, image.width); ++x)
          ++count[image.at(x, y)];
      out[static_cast<std::size_t>(r) * columns + k] = static_cast<std::uint8_t>(commonest(count));
    }
  }
  return out;
}

std::vector<std::uint8_t> scaled_pixels(RasterView image, SixelScale scale, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  if (scale.down == 1) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out[static_cast<std::size_t>(y) * w + x] = image.at(x / scale.up, y / scale.up);
    return out;
  }
  // A block shows what stands out from its cell's background, as the sextant cells do, so a
  // one-pixel line survives wherever it falls in the block, crossings included.
  const int n = scale.down;
  const int columns = (image.width + kCellWidth - 1) / kCellWidth;
  const int rows = (image.height + kCellHeight - 1) / kCellHeight;
  const std::vector<std::uint8_t> cell_bg = cell_backgrounds(image, columns, rows);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int x0 = x * n, y0 = y * n;
      const int bg = cell_bg[static_cast<std::size_t>(y0 / kCellHeight) * columns +
                             x0 / kCellWidth];
      std::array<int, 16> count{};
      for (int yy = y0; yy < std::min(y0 + n, image.height); ++yy)
        for (int xx = x0; xx < std::min(x0 + n, image.width); ++xx) ++count[image.at(xx, yy)];
      const int other = commonest(count, bg);
      out[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(other < 0 ? bg : other);
    }
  }
  return out;
}

// Four times 'A' becomes "!4A", one byte shorter; at three, "!3A" would save nothing.
void append_run(std::string& out, char c, int n) {
  if (n >= 4) {  // "!n" pays off from four repeats on
    out += '!';
    out += std::to_string(n);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(n), c);
  }
}

// Sixel colours run from 0 to 100. Adding 127 rounds to the nearest: 254 gives 100, not 99.
int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

}  // namespace

SixelScale sixel_scale_to_fit(int width, int height, int avail_width, int avail_height) {
  if (avail_width <= 0 || avail_height <= 0 || width <= 0 || height <= 0) return {};
  const int up = std::min({avail_width / width, avail_height / height, kMaxUp});
  if (up >= 1) return {up, 1};
  int down = 2;
  while (sixel_scaled(width, {1, down}) > avail_width ||
         sixel_scaled(height, {1, down}) > avail_height)
    ++down;
  return {1, down};
}

int sixel_scaled(int extent, SixelScale scale) {
  return scale.down > 1 ? (extent + scale.down - 1) / scale.down : extent * scale.up;
}

std::string sixel_image(RasterView image, SixelScale scale) {
  scale.up = std::clamp(scale.up, 1, kMaxUp);
  scale.down = std::max(scale.down, 1);
  if (scale.down > 1) scale.up = 1;
  const int w = sixel_scaled(image.width, scale);
  const int h = sixel_scaled(image.height, scale);
  const std::vector<std::uint8_t> px = scaled_pixels(image, scale, w, h);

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
        append_run(out, static_cast<char>('?' + bits[x]), n);
        x += n;
      }
    }
    if (y0 + kBand < h) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace lumenohm

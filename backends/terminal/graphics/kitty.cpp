#include "backends/terminal/graphics/kitty.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "pc/palette.h"
#include "png/png_writer.h"

namespace lumenohm {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned byte(char c) { return static_cast<unsigned char>(c); }
unsigned byte(unsigned char c) { return c; }

template <typename Bytes>
std::string base64(const Bytes& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    const unsigned v = (byte(in[i]) << 16) | (byte(in[i + 1]) << 8) | byte(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  if (const std::size_t rest = in.size() - i; rest > 0) {
    const unsigned v = (byte(in[i]) << 16) | (rest == 2 ? byte(in[i + 1]) << 8 : 0);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<unsigned char> deflated_rgb(RasterView image) {
  // Written through a pointer: growing the vector pixel by pixel took as long as the
  // compression.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  unsigned char* out = rgb.data();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = kPalette[image.at(x, y)];
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
    }
  }
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(size);
  // Level 6 over 1: about 3 ms more for the picture, and under half the bytes, which count
  // on a remote terminal.
  if (compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK)
    throw std::bad_alloc();  // compress2 into a compressBound buffer fails only for memory
  packed.resize(size);
  return packed;
}

}  // namespace

std::string kitty_image(RasterView image, int columns, int rows, KittyFormat format) {
  std::string data;
  std::string keys;
  if (format == KittyFormat::kPng) {
    data =
        base64(palette_png(image.width, image.height, image.pixels, kPalette, PngPacking::kFast));
    keys = "a=T,f=100,i=" + std::to_string(kKittyImageId);
  } else {
    data = base64(deflated_rgb(image));
    keys = "a=T,f=24,o=z,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height) +
           ",i=" + std::to_string(kKittyImageId);
  }
  if (columns > 0) keys += ",c=" + std::to_string(columns);
  if (rows > 0) keys += ",r=" + std::to_string(rows);
  keys += ",C=1,";

  std::string out;
  out.reserve(data.size() + data.size() / kKittyChunkBytes * 16 + 96);
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min(kKittyChunkBytes, data.size() - pos);
    const bool last = pos + n == data.size();
    out += "\x1b_G";
    if (pos == 0) out += keys;
    // q=2 on every chunk: some terminals take it from the chunk it comes with.
    out += last ? "q=2,m=0;" : "q=2,m=1;";
    out.append(data, pos, n);
    out += "\x1b\\";
    pos += n;
  } while (pos < data.size());
  return out;
}

std::string kitty_erase() {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\";
}

}  // namespace lumenohm

/*
 * Round-trip tests for the PNG writer: pictures are encoded, taken apart by a small decoder
 * written here, and compared sample for sample with the input. The decoder walks the chunks and
 * checks their CRCs, joins the IDAT data, inflates it, undoes the row filters and unpacks the
 * pixels. The input comes from a computed pattern, so no image files are needed.
 */
#include "png/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace lumenohm {
namespace {

std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// A PNG decoder for what the writer may write (no filter, one or more IDATs): every chunk's
// CRC checked, the samples unpacked to one value per pixel (an index, or r, g, b).
struct Decoded {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::string palette;
  std::vector<std::uint8_t> samples;
  std::vector<std::string> chunks;
};

// The checks are EXPECTs because gtest's ASSERT returns without a value, which a function with a
// result cannot do.
Decoded decode(const std::string& png) {
  Decoded d;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::string packed;
  // Twelve bytes is the smallest chunk: length, type and CRC of 4 each round no data, as in IEND.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = u32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    const std::string body = png.substr(at + 4, 4 + length);
    EXPECT_EQ(u32(png, at + 8 + length),
              crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
        << type;
    d.chunks.push_back(type);
    if (type == "IHDR") {
      d.width = static_cast<int>(u32(data, 0));
      d.height = static_cast<int>(u32(data, 4));
      d.bit_depth = static_cast<unsigned char>(data[8]);
      d.colour_type = static_cast<unsigned char>(data[9]);
    }
    if (type == "PLTE") d.palette = data;
    if (type == "IDAT") packed += data;
    at += 12 + length;
  }
  const int per_pixel = d.colour_type == 2 ? 3 : 1;
  // Rounded up to whole bytes: 7 pixels of 4 bits are 28 bits, and (28 + 7) / 8 gives 4.
  const std::size_t row_bytes =
      (static_cast<std::size_t>(d.width) * per_pixel * d.bit_depth + 7) / 8;
  std::string raw(static_cast<std::size_t>(d.height) * (row_bytes + 1), '\0');
  // uncompress takes size as the room available and sets it to the bytes produced, so the check
  // after it catches a stream that is too short.
  uLongf size = static_cast<uLongf>(raw.size());
  EXPECT_EQ(
      uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
      Z_OK);
  EXPECT_EQ(size, raw.size());
  for (int y = 0; y < d.height; ++y) {
    char* row = raw.data() + y * (row_bytes + 1);
    EXPECT_TRUE(row[0] == 0 || row[0] == 2) << "filter of row " << y;
    // Rows are restored from the top down, so the row above already holds its samples. Row 0 needs
    // no change, as the row above it counts as zeros.
    if (row[0] == 2 && y > 0) {
      const char* above = row - (row_bytes + 1);
      for (std::size_t i = 1; i <= row_bytes; ++i) row[i] = static_cast<char>(row[i] + above[i]);
    }
    for (int i = 0; i < d.width * per_pixel; ++i) {
      // With 4 bits, pixel 5 is in row[1 + 20 / 8], which is row[3], and being odd takes the low
      // half.
      const auto byte = static_cast<unsigned char>(row[1 + i * d.bit_depth / 8]);
      d.samples.push_back(
          d.bit_depth == 8 ? byte : static_cast<std::uint8_t>(i % 2 ? byte & 15 : byte >> 4));
    }
  }
  return d;
}

std::vector<std::uint8_t> pattern(int width, int height, int colours) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
  // The i / 5 term shifts the sequence every five pixels, and the remainder keeps each value a
  // valid index. With 16 colours, pixel 5 gives (35 + 1) % 16 = 4.
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % colours);
  return px;
}

TEST(PalettePng, DecodesToTheSameIndicesAtEveryWidthAndLevel) {
  struct Case {
    int width, height, colours, bit_depth;
    PngPacking packing;
  };
  // 16 and 17 colours stand on either side of the limit for 4-bit pixels.
  const Case cases[] = {
      {640, 480, 16, 4, PngPacking::kFast},
      {7, 3, 16, 4, PngPacking::kSmallest},  // odd: a last half byte
      {7, 3, 16, 4, PngPacking::kFast},
      {1, 1, 2, 4, PngPacking::kFast},
      {33, 5, 256, 8, PngPacking::kFast},
      {6, 2, 17, 8, PngPacking::kSmallest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                 std::to_string(c.colours) + " colours");
    std::vector<Rgb> palette(static_cast<std::size_t>(c.colours));
    for (int i = 0; i < c.colours; ++i)
      palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 1, 2};
    const std::vector<std::uint8_t> px = pattern(c.width, c.height, c.colours);
    const Decoded d = decode(palette_png(c.width, c.height, px, palette, c.packing));
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.colour_type, 3);
    EXPECT_EQ(d.bit_depth, c.bit_depth);
    EXPECT_EQ(d.palette.size(), static_cast<std::size_t>(3 * c.colours));
    // Red carries the entry's own index, so the last three bytes show that the final entry is in
    // its place.
    EXPECT_EQ(d.palette.substr(3 * (c.colours - 1), 3),
              std::string({static_cast<char>(c.colours - 1), 1, 2}));
    EXPECT_EQ(d.samples, px);
  }
}

TEST(RgbPng, DecodesToTheSameSamples) {
  const std::vector<std::uint8_t> rgb = pattern(5, 3 * 3, 256);  // 5x3 pixels of 3 bytes
  for (const PngPacking packing : {PngPacking::kSmallest, PngPacking::kFast}) {
    const Decoded d = decode(rgb_png(5, 3, rgb, packing));
    EXPECT_EQ(d.colour_type, 2);
    EXPECT_EQ(d.bit_depth, 8);
    EXPECT_EQ(d.samples, rgb);
  }
}

}  // namespace
}  // namespace lumenohm

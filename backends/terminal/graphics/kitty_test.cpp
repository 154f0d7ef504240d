/*
 * Checks the kitty image encoder by undoing its output and comparing the result with the source
 * pixels. Each test makes a raster and hands it to expect_round_trip, which splits the escape
 * sequences into commands, checks the keys of each, and joins their payloads in order. The joined
 * base64 is then decoded: for RGB it is inflated and compared with the palette's colours, for PNG
 * it is compared byte for byte with a file made directly by the PNG writer. The helpers report
 * faults through EXPECT and carry on, so one run can show several.
 */
#include "backends/terminal/graphics/kitty.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "png/png_writer.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/fakes/kitty_commands.h"

namespace lumenohm {
namespace {

using Command = testing::KittyCommand;

// The image's commands, with nothing between them.
std::vector<Command> parse(const std::string& s) {
  std::string between;
  std::vector<Command> out = testing::kitty_commands(s, &between);
  EXPECT_EQ(between, "");
  // Both ends are checked on the raw string: it must open with the graphics introducer and close
  // with ESC backslash, which ends the last command.
  EXPECT_EQ(s.compare(0, 3, "\x1b_G"), 0);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  return out;
}

std::vector<unsigned char> base64_decode(const std::string& s) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  EXPECT_EQ(s.size() % 4, 0u);
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i + 4 <= s.size(); i += 4) {
    int v[4];
    int n = 0;
    // Padding counts as zero bits, and n counts the real characters, which yield n - 1 bytes.
    // "TQ==" gives 19 and 16, so bits is 19 << 18 | 16 << 12, n is 2, and the one byte out is 77.
    for (int k = 0; k < 4; ++k) {
      v[k] = s[i + k] == '=' ? 0 : value(s[i + k]);
      EXPECT_GE(v[k], 0) << "bad base64 byte " << s[i + k];
      if (s[i + k] != '=') ++n;
    }
    const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<unsigned char>(bits >> 16));
    if (n > 2) out.push_back(static_cast<unsigned char>(bits >> 8));
    if (n > 3) out.push_back(static_cast<unsigned char>(bits));
  }
  return out;
}

// Inflates one whole zlib stream; trailing bytes after it are a fault of the encoder.
std::vector<unsigned char> inflate_all(std::vector<unsigned char> in) {
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  std::vector<unsigned char> out;
  unsigned char buf[1 << 14];
  z.next_in = in.data();
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  // Each turn yields at most 16 KiB, so a large picture takes several. A stream cut short ends the
  // loop too: inflate then returns an error instead of Z_OK, and the check for Z_STREAM_END fails.
  while (rc == Z_OK) {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
  inflateEnd(&z);
  return out;
}

std::vector<unsigned char> rgb_of(RasterView v) {
  std::vector<unsigned char> out;
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) {
      const Rgb& c = kPalette[v.at(x, y)];
      out.insert(out.end(), {c.r, c.g, c.b});
    }
  return out;
}

// Decodes what kitty_image wrote and checks the protocol framing on the way: RGB as its
// pixels, PNG as the PNG writer's file of the image (the writer's own tests decode that).
void expect_round_trip(RasterView image, int columns, int rows,
                       KittyFormat format = KittyFormat::kRgb) {
  SCOPED_TRACE(format == KittyFormat::kPng ? "PNG" : "RGB");
  const std::vector<Command> cmds = parse(kitty_image(image, columns, rows, format));
  // ASSERT, not EXPECT: it leaves the function, since front() below needs at least one command.
  ASSERT_FALSE(cmds.empty());
  const auto& first = cmds.front().keys;
  EXPECT_EQ(first.at("a"), "T");
  if (format == KittyFormat::kPng) {
    EXPECT_EQ(first.at("f"), "100");
    EXPECT_EQ(first.count("o") + first.count("s") + first.count("v"), 0u);  // in the PNG
  } else {
    EXPECT_EQ(first.at("f"), "24");
    EXPECT_EQ(first.at("o"), "z");
    EXPECT_EQ(first.at("s"), std::to_string(image.width));
    EXPECT_EQ(first.at("v"), std::to_string(image.height));
  }
  EXPECT_EQ(first.at("i"), std::to_string(kKittyImageId));
  EXPECT_EQ(first.at("C"), "1");
  // An extent of 0 must leave its key out altogether, not send it as 0.
  const auto key_or_none = [&](const char* k) {
    return first.count(k) ? first.at(k) : std::string("none");
  };
  EXPECT_EQ(key_or_none("c"), columns > 0 ? std::to_string(columns) : "none");
  EXPECT_EQ(key_or_none("r"), rows > 0 ? std::to_string(rows) : "none");

  std::string data;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const bool last = i + 1 == cmds.size();
    EXPECT_EQ(cmds[i].keys.at("m"), last ? "0" : "1") << "chunk " << i;
    EXPECT_EQ(cmds[i].keys.at("q"), "2") << "chunk " << i;
    // Chunks after the first carry only q and m; the picture's own keys are sent once.
    EXPECT_EQ(cmds[i].keys.size(), i == 0 ? first.size() : 2u) << "chunk " << i;
    EXPECT_LE(cmds[i].payload.size(), kKittyChunkBytes);
    EXPECT_TRUE(last || cmds[i].payload.size() % 4 == 0) << "chunk " << i;
    data += cmds[i].payload;
  }
  if (format == KittyFormat::kPng) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) indices.push_back(image.at(x, y));
    const std::string png =
        palette_png(image.width, image.height, indices, kPalette, PngPacking::kFast);
    EXPECT_EQ(base64_decode(data), std::vector<unsigned char>(png.begin(), png.end()));
  } else {
    EXPECT_EQ(inflate_all(base64_decode(data)), rgb_of(image));
  }
}

TEST(KittyImage, ThePictureDecodesToItsPixels) {
  Screen s;
  s = testing::circuit_screen();
  expect_round_trip(raster_view(s), 80, 30);
  expect_round_trip(raster_view(s), 80, 30, KittyFormat::kPng);
}

TEST(KittyImage, NoisyImageSpansManyChunks) {
  std::mt19937 rng(5);
  std::vector<std::uint8_t> px(197 * 101);  // odd sizes; random pixels barely compress
  // Values stay within the palette's 16 entries, and the fixed seed gives the same pixels on every
  // run.
  for (auto& p : px) p = static_cast<std::uint8_t>(rng() % 16);
  const RasterView v{px, 197, 101};
  // Three chunks or more means at least one is neither first nor last, so continuation chunks are
  // covered.
  EXPECT_GE(parse(kitty_image(v, 10, 5, KittyFormat::kRgb)).size(), 3u);
  expect_round_trip(v, 10, 5);
  expect_round_trip(v, 10, 5, KittyFormat::kPng);
}

TEST(KittyImage, SmallImagesAreOneFinalChunkWithoutCellSize) {
  // Several sizes, so the compressed length meets every base64 remainder.
  std::vector<std::uint8_t> px;
  for (int w = 1; w <= 8; ++w) {
    // The row grows by one pixel a turn, so its length matches the width w, and neighbours differ
    // in colour: 5, 10, 15, 4 and so on.
    px.push_back(static_cast<std::uint8_t>(w * 5 % 16));
    const RasterView v{px, w, 1};
    EXPECT_EQ(parse(kitty_image(v, 0, 0, KittyFormat::kPng)).size(), 1u);
    expect_round_trip(v, 0, 0);
    expect_round_trip(v, 0, 0, KittyFormat::kPng);
  }
}

}  // namespace
}  // namespace lumenohm

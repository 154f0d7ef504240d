/*
 * Tests the sixel encoder by decoding its output and comparing the pixels with the source. The
 * decoder is strict about what it accepts: it reports undefined registers, bytes outside the sixel
 * range and paint beyond the image. One test uses a full screen picture, the other a small random
 * image with a short last band.
 */
#include "backends/terminal/graphics/sixel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "tests/support/fakes/circuit_picture.h"

namespace lumenohm {
namespace {

// A decoder for the sixel subset a 16-colour image needs. Pixels never painted stay -1.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<int> px;
  std::map<int, std::array<int, 3>> colours;  // register -> percent RGB
  int at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

// Moves i past the digits it reads. With no digit at i it returns 0 and leaves i where it was.
int read_number(const std::string& s, std::size_t& i) {
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return v;
}

// Uses EXPECT throughout, since gtest's ASSERT macros work only in functions returning void.
Decoded decode(const std::string& s) {
  Decoded d;
  std::size_t i = 0;
  EXPECT_EQ(s.compare(0, 2, "\x1bP"), 0);
  i = s.find('q');
  EXPECT_NE(i, std::string::npos);
  ++i;
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  const std::size_t end = s.size() - 2;
  // No register is numbered -1, so data sent before a colour is selected fails the check below.
  int colour = -1, x = 0, band = 0;
  while (i < end) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      std::array<int, 4> attr{};
      for (std::size_t k = 0; k < attr.size(); ++k) {
        if (k > 0) {
          EXPECT_EQ(s[i], ';');
          ++i;
        }
        attr[k] = read_number(s, i);
      }
      EXPECT_EQ(attr[0], 1) << "square pixels";
      EXPECT_EQ(attr[1], 1) << "square pixels";
      d.width = attr[2];
      d.height = attr[3];
      d.px.assign(static_cast<std::size_t>(d.width) * d.height, -1);
    } else if (c == '#') {
      ++i;
      colour = read_number(s, i);
      // "#9;2;r;g;b" defines register 9, and a bare "#9" only selects it; both leave it as the
      // current colour.
      if (i < end && s[i] == ';') {
        ++i;
        EXPECT_EQ(read_number(s, i), 2) << "colours are given as RGB";
        std::array<int, 3> rgb{};
        for (int& v : rgb) {
          EXPECT_EQ(s[i], ';');
          ++i;
          v = read_number(s, i);
        }
        d.colours[colour] = rgb;
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      EXPECT_LT(band * 6, d.height) << "a band below the image moves the cursor for nothing";
      ++i;
    } else {
      int n = 1;
      if (c == '!') {
        ++i;
        n = read_number(s, i);
      }
      const int bits = s[i] - '?';
      EXPECT_TRUE(bits >= 0 && bits < 64) << "byte " << int(s[i]) << " at " << i;
      EXPECT_TRUE(d.colours.count(colour)) << "register " << colour << " used undefined";
      // x advances for blank columns too, as they still move the position to the right.
      for (int k = 0; k < n; ++k, ++x) {
        for (int r = 0; r < 6; ++r) {
          if (!(bits & (1 << r))) continue;
          const int y = band * 6 + r;
          // Skips the write after reporting, as the index would fall outside px or land in another
          // row.
          if (x >= d.width || y >= d.height) {
            ADD_FAILURE() << "paints outside the image at " << x << "," << y;
            continue;
          }
          d.px[static_cast<std::size_t>(y) * d.width + x] = colour;
        }
      }
      ++i;
    }
  }
  return d;
}

// The encoder's rounding repeated here, as its own function is local to sixel.cpp. The two must
// stay equal, or the registers will not match.
int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// Every pixel painted with the register of its palette index, registers holding the palette.
void expect_image(const Decoded& d, int w, int h, auto&& want) {
  // Stops here on a wrong size, because the pixel loop reads d by the expected width and height.
  ASSERT_EQ(d.width, w);
  ASSERT_EQ(d.height, h);
  for (const auto& [reg, rgb] : d.colours) {
    ASSERT_TRUE(reg >= 0 && reg < 16);
    const Rgb& p = kPalette[reg];
    EXPECT_EQ(rgb, (std::array<int, 3>{percent(p.r), percent(p.g), percent(p.b)})) << reg;
  }
  // Counts every wrong pixel but reports just the first five, so a broken image does not flood the
  // log.
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d.at(x, y) != want(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << d.at(x, y) << " not " << want(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST(SixelImage, ThePictureDecodesPixelExact) {
  Screen s;
  s = testing::circuit_screen();
  const RasterView v = raster_view(s);
  const std::string out = sixel_image(v);
  EXPECT_NE(out.find("\"1;1;640;480"), std::string::npos);
  expect_image(decode(out), 640, 480, [&](int x, int y) { return int(v.at(x, y)); });
}

TEST(SixelImage, EveryColourAndAPartialBandDecode) {
  // A fixed seed, and the standard fixes this generator's sequence, so each run tests the same
  // image.
  std::mt19937 rng(11);
  std::vector<std::uint8_t> px(37 * 13);  // 13 rows: the last band holds one row
  // The first 40 pixels count through 0-15, which guarantees all 16 colours whatever the generator
  // gives.
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = static_cast<std::uint8_t>(i < 40 ? i % 16 : rng() % 16);
  for (int x = 5; x < 30; ++x) px[2 * 37 + x] = 9;  // a long run for "!n"
  const RasterView v{px, 37, 13};
  const std::string out = sixel_image(v);
  EXPECT_NE(out.find('!'), std::string::npos);
  const Decoded d = decode(out);
  // Registers are defined only for colours in use, so 16 shows that each colour was found.
  EXPECT_EQ(d.colours.size(), 16u);
  expect_image(d, 37, 13, [&](int x, int y) { return int(v.at(x, y)); });
}

}  // namespace
}  // namespace lumenohm

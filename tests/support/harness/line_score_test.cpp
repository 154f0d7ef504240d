#include "tests/support/harness/line_score.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lumenohm::testing {
namespace {

constexpr Colour kBlue{0, 0, 0xAA}, kWhite{0xFF, 0xFF, 0xFF};

Image golden() {
  return read_image(std::string(LUMENOHM_SOURCE_DIR) + "/present/testdata/circuit_diagram.png");
}

Image shifted(const Image& in, int dx, int dy) {
  Image out(in.width, in.height, kBlue);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      if (x - dx >= 0 && y - dy >= 0 && x - dx < in.width && y - dy < in.height)
        out.at(x, y) = in.at(x - dx, y - dy);
  return out;
}

const RegionScore& region(const std::vector<RegionScore>& scores, std::string_view name) {
  for (const RegionScore& s : scores)
    if (s.name == name) return s;
  throw std::out_of_range(std::string(name));
}

TEST(LineScore, EveryRegionHoldsItsShapeAndScoresFullAgainstItself) {
  const Image picture = golden();
  ASSERT_EQ(picture.width, 640);
  const auto scores = score_circuit(picture, picture);
  ASSERT_EQ(scores.size(), 6u);
  for (const RegionScore& s : scores) {
    EXPECT_GE(s.within3.picture_pixels, 12) << s.name;
    EXPECT_EQ(s.within2.recall, 1.0) << s.name;
    EXPECT_EQ(s.within2.precision, 1.0) << s.name;
  }
  // Lines only, not the blue around them.
  EXPECT_LT(region(scores, "zigzag").within3.picture_pixels, 100);
  // The stroke tables still follow the drawing: every end point is on a line.
  const LineMask lines = line_pixels(picture, 0);
  for (const Region& r : circuit_regions())
    for (const Segment& s : r.strokes) {
      EXPECT_TRUE(lines.at(s.x0, s.y0)) << r.name << " " << s.x0 << "," << s.y0;
      EXPECT_TRUE(lines.at(s.x1, s.y1)) << r.name << " " << s.x1 << "," << s.y1;
    }
}

// The current arrow's shaft without its head: the shaft through the head's area must not
// stand in for the head.
TEST(LineScore, ShaftAloneIsNoArrowHead) {
  const Image picture = golden();
  Image drawn = picture;
  for (int i = 1; i <= 5; ++i) drawn.at(280 - i, 80 + i) = drawn.at(280 + i, 80 + i) = kBlue;
  const Score head = region(score_circuit(picture, drawn, Recall::kStrokes), "arrow_head").within3;
  EXPECT_LT(head.recall, 0.7);
  EXPECT_EQ(head.precision, 1.0);
  // Counted over the whole area, the shaft's pixels there make up for much of the head.
  EXPECT_GT(region(score_circuit(picture, drawn), "arrow_head").within3.recall, head.recall + 0.1);
}

// A vertical 1-px line and the same line moved sideways: matched within d px or not at all.
TEST(LineScore, ShiftedLineCountsOnlyWithinTheDistance) {
  struct Case {
    int shift;
    double within2, within3;
  };
  for (const Case c :
       {Case{1, 1.0, 1.0}, Case{2, 1.0, 1.0}, Case{3, 0.0, 1.0}, Case{4, 0.0, 0.0}}) {
    Image a(64, 64, kBlue), b(64, 64, kBlue);
    for (int y = 10; y < 54; ++y) a.at(30, y) = b.at(30 + c.shift, y) = kWhite;
    const LineMask pa = line_pixels(a, 0), pb = line_pixels(b, kDrawnContrast);
    const Rect all{0, 0, 64, 64};
    const Score s2 = score(pa, pb, all, 2), s3 = score(pa, pb, all, 3);
    EXPECT_EQ(s2.recall, c.within2) << c.shift;
    EXPECT_EQ(s2.precision, c.within2) << c.shift;
    EXPECT_EQ(s3.recall, c.within3) << c.shift;
    EXPECT_EQ(s3.precision, c.within3) << c.shift;
    EXPECT_EQ(s3.picture_pixels, 44);
    EXPECT_EQ(s3.drawn_pixels, 44);
  }
}

TEST(LineScore, WholePictureShiftedByFourFailsTheSmallShapes) {
  const Image picture = golden();
  const auto scores = score_circuit(picture, shifted(picture, 4, 0));
  // Not the ground or the LED: their bars run sideways and meet themselves.
  for (std::string_view name : {"circuit", "zigzag", "arrow_head"})
    EXPECT_LT(region(scores, name).within3.recall, 0.85) << name;
  const auto near = score_circuit(picture, shifted(picture, 1, 1));
  for (const RegionScore& s : near) {
    EXPECT_EQ(s.within2.recall, 1.0) << s.name;
    EXPECT_EQ(s.within2.precision, 1.0) << s.name;
  }
}

TEST(LineScore, MissingShapeLosesRecallAndExtraBlobLosesPrecision) {
  const Image picture = golden();
  Image drawn = picture;
  for (int y = 208; y < 227; ++y)  // the LED gone, wire and all
    for (int x = 296; x < 325; ++x) drawn.at(x, y) = kBlue;
  for (int y = 245; y < 260; ++y)  // a blob in the empty space right of the wire
    for (int x = 325; x < 340; ++x) drawn.at(x, y) = kWhite;
  const auto scores = score_circuit(picture, drawn);
  // Only the strokes' ends at the region's edges still meet the wire outside it.
  EXPECT_LT(region(scores, "led").within3.recall, 0.15);
  EXPECT_EQ(region(scores, "led").within3.drawn_pixels, 0);
  EXPECT_EQ(region(scores, "led").within3.precision, 1.0);
  EXPECT_EQ(region(scores, "zigzag").within2.recall, 1.0);
  const Score whole = region(scores, "circuit").within3;
  EXPECT_LT(whole.recall, 0.98);
  EXPECT_LT(whole.precision, 0.85);
  EXPECT_EQ(whole.drawn_pixels, 847 - 68 + 15 * 15);
}

// A screenshot of an image form: the picture enlarged by a fraction in another terminal's
// colours, somewhere in a larger window; found, shrunk back and still matching.
TEST(LineScore, ScaledPictureInAScreenshotIsFoundAndScoresHigh) {
  Image picture = golden(), recoloured = picture;
  for (Colour& c : recoloured.pixels)
    if (c == kBlue) c = {0, 0, 205};
  Image shot(1000, 800, {0, 0, 0});
  const Image big = resample(recoloured, {0, 0, 640, 480}, 800, 600);  // 1.25x
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) shot.at(x + 37, y + 21) = big.at(x, y);
  const auto area = find_picture(shot);
  ASSERT_TRUE(area);
  EXPECT_NEAR(area->x, 37, 1.0);
  EXPECT_NEAR(area->y, 21, 1.0);
  EXPECT_NEAR(area->width, 800, 2.0);
  EXPECT_NEAR(area->height, 600, 2.0);
  const auto scores = score_circuit(picture, resample(shot, *area, 640, 480));
  for (const RegionScore& s : scores) {
    EXPECT_GE(s.within2.recall, 0.95) << s.name;
    EXPECT_GE(s.within2.precision, 0.9) << s.name;
  }
  EXPECT_FALSE(find_picture(Image(300, 200, {0, 0, 0})));
}

TEST(LineScore, ResampleAveragesWhatEachPixelCovers) {
  Image in(4, 1);
  in.at(0, 0) = {0, 0, 0};
  in.at(1, 0) = {200, 100, 50};
  in.at(2, 0) = in.at(3, 0) = kWhite;
  const Image half = resample(in, {0, 0, 4, 1}, 2, 1);
  EXPECT_EQ(half.at(0, 0), (Colour{100, 50, 25}));
  EXPECT_EQ(half.at(1, 0), kWhite);
  const Image shifted_half = resample(in, {0.5, 0, 2, 1}, 1, 1);  // half, all, half
  EXPECT_EQ(shifted_half.at(0, 0), (Colour{164, 114, 89}));
}

TEST(LineScore, PpmRoundTripAndUnreadableFiles) {
  Image image(3, 2, kBlue);
  image.at(2, 1) = {1, 2, 3};
  const std::string path = ::testing::TempDir() + "line_score_test.ppm";
  write_ppm(image, path);
  const Image back = read_image(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.pixels, image.pixels);
  std::remove(path.c_str());
  EXPECT_EQ(read_image(path).width, 0);
}

}  // namespace
}  // namespace lumenohm::testing

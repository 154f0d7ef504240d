#include "pc/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "pc/console.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/machine_fixture.h"

namespace lumenohm {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of colour c.
Pixels pixels_of(int c) {
  Pixels out;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (screen().pixel(x, y) == c) out.insert({x, y});
  return out;
}

// The midpoint circle walked step by step, octant by octant: what a circle is.
Pixels walked_circle(Point c, int r) {
  Pixels out;
  auto plot = [&](long long x, long long y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
      out.insert({static_cast<int>(x), static_cast<int>(y)});
  };
  for (long long x = 0, y = r, d = 1 - r; x <= y; ++x) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        plot(c.x + sx * x, c.y + sy * y);
        plot(c.x + sx * y, c.y + sy * x);
      }
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
  }
  return out;
}

class GraphicsTest : public testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    set_screen_mode(kGraphicsMode);
  }
  // A fresh graphics screen, for a test that draws several cases.
  void start_afresh() {
    reset_everything();
    set_screen_mode(kGraphicsMode);
  }
  Screen& s = screen();
};

TEST_F(GraphicsTest, ModeChangeClearsAndHomes) {
  reset_machine();
  set_color(kRed, kGreen);
  locate(5, 5);
  print_text("x", false);
  set_screen_mode(kGraphicsMode);
  EXPECT_EQ(s.mode(), kGraphicsMode);
  EXPECT_EQ(s.foreground(), 15);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.rows(), 30);
  plot_point({3, 3});
  set_color(kGreen);
  set_screen_mode(kGraphicsMode);  // the mode in force: nothing happens
  EXPECT_EQ(s.pixel(3, 3), 15);
  EXPECT_EQ(s.foreground(), 2);
  set_screen_mode(kTextMode);
  EXPECT_EQ(s.mode(), kTextMode);
  EXPECT_EQ(s.cell(5, 5).ch, ' ');
  EXPECT_EQ(s.pixel(3, 3), 0);
  EXPECT_THROW(set_screen_mode(7), FatalError);
}

TEST_F(GraphicsTest, BoxIsAOnePixelOutlineWithCorners) {
  draw_box({10, 20}, {13, 22});
  EXPECT_EQ(pixels_of(15), (Pixels{{10, 20},
                                   {11, 20},
                                   {12, 20},
                                   {13, 20},
                                   {10, 21},
                                   {13, 21},
                                   {10, 22},
                                   {11, 22},
                                   {12, 22},
                                   {13, 22}}));
}

TEST_F(GraphicsTest, PathDirectionsAndThePenCarryOver) {
  struct Case {
    const char* path;
    Point end;
  };
  const Case cases[] = {{"U3", {50, 47}}, {"D3", {50, 53}}, {"L3", {47, 50}}, {"R3", {53, 50}},
                        {"E3", {53, 47}}, {"F3", {53, 53}}, {"G3", {47, 53}}, {"H3", {47, 47}}};
  for (const Case& c : cases) {
    start_afresh();
    plot_point({50, 50});
    draw_path(c.path);
    Pixels line;
    const int dx = (c.end.x - 50) / 3, dy = (c.end.y - 50) / 3;
    for (int i = 0; i <= 3; ++i) line.insert({50 + i * dx, 50 + i * dy});
    EXPECT_EQ(pixels_of(15), line) << c.path;
    draw_path("R1");  // continues from where the path ended
    EXPECT_EQ(s.pixel(c.end.x + 1, c.end.y), 15) << c.path;
  }
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderAndRecoloursEverythingInside) {
  draw_box({10, 10}, {20, 20});
  set_color(kRed);
  plot_point({15, 15});  // another colour inside is filled over
  flood_fill({11, 11}, 1, 15);
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(s.pixel(x, y), 1) << x << "," << y;
  EXPECT_EQ(s.pixel(10, 10), 15);
  EXPECT_EQ(s.pixel(9, 15), 0);
  EXPECT_EQ(s.pixel(21, 15), 0);
  flood_fill({12, 12}, 1, 15);  // a region already of the fill colour: no endless loop
  EXPECT_EQ(s.pixel(12, 12), 1);
  flood_fill({10, 10}, 2, 15);  // a seed on the border fills nothing
  EXPECT_EQ(s.pixel(10, 10), 15);
}

TEST_F(GraphicsTest, CircleOfRadiusThree) {
  draw_circle({310, 68}, 3.0);
  const Pixels expected{{310, 65}, {310, 71}, {307, 68}, {313, 68}, {309, 65}, {311, 65},
                        {309, 71}, {311, 71}, {307, 67}, {307, 69}, {313, 67}, {313, 69},
                        {308, 66}, {312, 66}, {308, 70}, {312, 70}};
  EXPECT_EQ(pixels_of(15), expected);
}

TEST_F(GraphicsTest, PixelsOffTheScreenAreNotDrawn) {
  plot_point({-5, 10});
  draw_path("R10");  // from off the screen onto it
  draw_circle({0, 0}, 3.0);
  draw_box({630, 470}, {700, 500});
  EXPECT_EQ(s.pixel(4, 10), 15);
  EXPECT_EQ(s.pixel(3, 0), 15);
  EXPECT_EQ(s.pixel(639, 479), 0);
  EXPECT_EQ(s.pixel(630, 479), 15);
}

TEST_F(GraphicsTest, PathsFromAnywhereAreClippedAndThePenSaturates) {
  struct Case {
    Point start;
    const char* path;
    Pixels drawn;
    Point end;
  };
  const Case cases[] = {
      {{-999'996, 100}, "R999999", {{0, 100}, {1, 100}, {2, 100}, {3, 100}}, {3, 100}},
      {{-999'996, -999'996}, "F999999", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {3, 3}},
      {{637, 477}, "F999999", {{637, 477}, {638, 478}, {639, 479}}, {1'000'636, 1'000'476}},
      {{-3, -3}, "F5", {{0, 0}, {1, 1}, {2, 2}}, {2, 2}},
      {{5, 482}, "U4", {{5, 479}, {5, 478}}, {5, 478}},
      {{INT_MAX - 5, 0}, "R999999", {}, {INT_MAX, 0}},
      {{INT_MIN + 5, 0}, "L999999", {}, {INT_MIN, 0}},
      {{0, INT_MAX}, "F999999D999999", {}, {999'999, INT_MAX}},
      {{INT_MIN, INT_MIN}, "H999999E10", {}, {INT_MIN + 10, INT_MIN}},
      {{INT_MAX, 0}, "R999999L999999", {}, {INT_MAX - 999'999, 0}},
  };
  for (const Case& c : cases) {
    start_afresh();
    plot_point(c.start);
    draw_path(c.path);
    EXPECT_EQ(pixels_of(15), c.drawn) << c.path;
    EXPECT_EQ(machine().pen().x, c.end.x) << c.path;
    EXPECT_EQ(machine().pen().y, c.end.y) << c.path;
  }
  // Edge to edge across the whole int range: the two long sides, in no time.
  start_afresh();
  draw_box({INT_MIN, 10}, {INT_MAX, 20});
  const Pixels drawn = pixels_of(15);
  EXPECT_EQ(drawn.size(), 2u * kWidth);
  EXPECT_TRUE(drawn.count({0, 10}) && drawn.count({639, 20}));
}

TEST_F(GraphicsTest, CirclesOfAnyRadiusOrCentre) {
  struct Case {
    Point centre;
    double radius;
    std::size_t pixels;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{320, 240}, 1e300, 0},       {{320, 240}, inf, 0},
      {{320, 240}, -inf, 0},        {{320, 240}, std::nan(""), 0},
      {{320, 240}, -3, 0},          {{320, 240}, 0.4, 1},  // rounds to 0: the centre alone
      {{INT_MAX, INT_MIN}, 2e9, 0}, {{INT_MIN, 240}, 1e6, 0},
  };
  for (const Case& c : cases) {
    start_afresh();
    draw_circle(c.centre, c.radius);
    EXPECT_EQ(pixels_of(15).size(), c.pixels)
        << c.centre.x << "," << c.centre.y << " r " << c.radius;
    EXPECT_EQ(machine().pen().x, c.centre.x);
    EXPECT_EQ(machine().pen().y, c.centre.y);
  }
}

TEST_F(GraphicsTest, CirclesAreTheMidpointWalkWhereverTheyMeetTheScreen) {
  struct Case {
    Point centre;
    int first_radius, last_radius, step;
  };
  const Case cases[] = {
      {{320, 240}, 0, 64, 1},     // every small size
      {{320, 240}, 65, 420, 11},  // up to past the corners
      {{-100, 240}, 95, 110, 1},  // left of the screen, reaching in
      {{700, -50}, 60, 120, 4},   // beyond a corner
      {{320, 900}, 415, 430, 1},  // below, a flat arc across the bottom
      {{2000, 2000}, 2550, 2560, 1},
      // Far off, where only one of the mirrored runs reaches the screen.
      {{-100, 2000}, 1800, 1803, 1},
      {{700, 2000}, 1800, 1803, 1},
      {{2000, -100}, 1800, 1803, 1},
      {{2000, 580}, 1800, 1803, 1},
  };
  for (const Case& c : cases)
    for (int r = c.first_radius; r <= c.last_radius; r += c.step) {
      start_afresh();
      draw_circle(c.centre, r);
      // The same set of pixels, without collecting the whole raster each time.
      const Pixels walked = walked_circle(c.centre, r);
      const auto lit = std::count(s.raster().begin(), s.raster().end(), kWhite);
      ASSERT_EQ(static_cast<std::size_t>(lit), walked.size())
          << c.centre.x << "," << c.centre.y << " r " << r;
      for (auto [x, y] : walked) ASSERT_EQ(s.pixel(x, y), kWhite) << x << "," << y << " r " << r;
    }
  // A billion pixels off to the left: the walk would take seconds, the screen's column
  // 100 is all there is to draw.
  start_afresh();
  draw_circle({-1'000'000'000, 240}, 1'000'000'100.0);
  Pixels column;
  for (int y = 0; y < kHeight; ++y) column.insert({100, y});
  EXPECT_EQ(pixels_of(15), column);
}

TEST_F(GraphicsTest, ClearScreenBlanksTheWholeRaster) {
  draw_box({0, 0}, {639, 479});
  clear_screen();
  EXPECT_TRUE(pixels_of(15).empty());
}

}  // namespace
}  // namespace lumenohm

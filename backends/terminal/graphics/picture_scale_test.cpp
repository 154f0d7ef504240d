#include "backends/terminal/graphics/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/support/fakes/circuit_picture.h"

namespace lumenohm {
namespace {

constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kWhite = 15;

struct Image {
  int width, height;
  std::vector<std::uint8_t> px;
  Image(int w, int h, std::uint8_t fill)
      : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}
  std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  RasterView view() const { return {px, width, height}; }
};

// Strokes `width` px wide, across rows [y0, y1) at each x, and down columns [x0, x1) at each y.
void vertical_strokes(Image& im, const std::vector<int>& xs, int width, int y0, int y1,
                      std::uint8_t colour = kWhite) {
  for (int x : xs)
    for (int y = y0; y < y1; ++y)
      for (int k = 0; k < width; ++k) im.at(x + k, y) = colour;
}
void horizontal_strokes(Image& im, const std::vector<int>& ys, int width, int x0, int x1,
                        std::uint8_t colour = kWhite) {
  for (int y : ys)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < width; ++k) im.at(x, y + k) = colour;
}

std::vector<int> every(int first, int step, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(first + step * i);
  return out;
}

// The white (or `colour`) runs (start, length) along row `index` (across) or column `index`
// (down) of a result, from `begin` on.
using Runs = std::vector<std::pair<int, int>>;
Runs white_runs(const std::vector<std::uint8_t>& px, int width, int height, int index, bool across,
                int begin = 0, std::uint8_t colour = kWhite) {
  Runs runs;
  const int n = across ? width : height;
  const auto at = [&](int i) {
    return across ? px[static_cast<std::size_t>(index) * width + i]
                  : px[static_cast<std::size_t>(i) * width + index];
  };
  for (int i = begin; i < n;) {
    if (at(i) != colour) {
      ++i;
      continue;
    }
    int e = i;
    while (e < n && at(e) == colour) ++e;
    runs.emplace_back(i, e - i);
    i = e;
  }
  return runs;
}

// Target lines whose source span lies wholly within [from, to) of n source lines, onto m.
std::vector<int> lines_inside(int from, int to, int n, int m) {
  std::vector<int> out;
  for (int t = 0; t < m; ++t) {
    const long long lo = static_cast<long long>(t) * n / m;
    const long long hi = (static_cast<long long>(t + 1) * n + m - 1) / m;
    if (lo >= from && hi <= to) out.push_back(t);
  }
  return out;
}

TEST(ScalePicture, WholeFactorsRepeatPixelsAndTheSameSizeCopies) {
  std::mt19937 rng(3);
  Image im(24, 32, 0);
  for (auto& p : im.px) p = static_cast<std::uint8_t>(rng() % 16);
  for (int k = 1; k <= 3; ++k) {
    const std::vector<std::uint8_t> out = scale_picture(im.view(), 24 * k, 32 * k);
    ASSERT_EQ(out.size(), im.px.size() * k * k);
    int wrong = 0;
    for (int y = 0; y < 32 * k; ++y)
      for (int x = 0; x < 24 * k; ++x)
        wrong += out[static_cast<std::size_t>(y) * 24 * k + x] != im.at(x / k, y / k);
    EXPECT_EQ(wrong, 0) << k << "x";
  }
}

TEST(ScalePicture, ShrinkingKeepsEveryOnePixelLineOnePixelWide) {
  // Lines 7 px apart: plain sampling at any of these sizes drops some of them.
  Image im(kWidth, kHeight, kBlue);
  const std::vector<int> xs = every(5, 7, 60), ys = every(260, 7, 25);
  vertical_strokes(im, xs, 1, 40, 200);
  horizontal_strokes(im, ys, 1, 100, 500);
  const std::pair<int, int> sizes[] = {{616, 462}, {600, 450}, {512, 384}, {320, 240}, {213, 160}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h);
    for (int y : lines_inside(56, 184, kHeight, h)) {  // a cell clear of the ends
      const Runs runs = white_runs(out, w, h, y, true);
      ASSERT_EQ(runs.size(), xs.size()) << "row " << y;
      for (const auto& r : runs) EXPECT_EQ(r.second, 1) << "row " << y << " at " << r.first;
    }
    for (int x : lines_inside(110, 490, kWidth, w)) {
      const Runs runs = white_runs(out, w, h, x, false, 230 * h / kHeight);
      ASSERT_EQ(runs.size(), ys.size()) << "column " << x;
      for (const auto& r : runs) EXPECT_EQ(r.second, 1) << "column " << x << " at " << r.first;
    }
  }
}

TEST(ScalePicture, ShrinkingKeepsALineBetweenTwoOtherColours) {
  // A panel's white bottom edge with black above it (the cell's commonest colour) and the
  // blue field below: where a block holds the line and the field, the line must win.
  Image im(kWidth, kHeight, kBlue);
  for (int y = 100; y < 140; ++y)
    for (int x = 40; x < 300; ++x) im.at(x, y) = 0;
  horizontal_strokes(im, {140}, 1, 40, 300);
  const std::pair<int, int> sizes[] = {{616, 462}, {600, 450}, {512, 384}, {320, 240}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    for (int x : lines_inside(50, 290, kWidth, w))
      EXPECT_EQ(white_runs(out, w, h, x, false).size(), 1u) << "column " << x;
  }
}

TEST(ScalePicture, ShrinkingKeepsALineBesideAStrokeOfAnotherColour) {
  // A frame's one-pixel edges beside the black border round the picture, on all four sides,
  // and inside, a white and a yellow stroke side by side, down and across: all stand out
  // from the blue field, and a block that takes in two of them shows one colour only.
  constexpr std::uint8_t kYellow = 14;
  Image im(kWidth, kHeight, kBlue);
  vertical_strokes(im, {0, kWidth - 1}, 1, 0, kHeight, 0);
  horizontal_strokes(im, {0, kHeight - 1}, 1, 0, kWidth, 0);
  vertical_strokes(im, {1, kWidth - 2}, 1, 1, kHeight - 1);
  horizontal_strokes(im, {1, kHeight - 2}, 1, 1, kWidth - 1);
  vertical_strokes(im, {300}, 1, 100, 380);
  vertical_strokes(im, {301}, 1, 100, 380, kYellow);
  horizontal_strokes(im, {400}, 1, 100, 250);
  horizontal_strokes(im, {401}, 1, 100, 250, kYellow);
  const std::pair<int, int> sizes[] = {{616, 462}, {600, 450}, {512, 384}, {480, 360},
                                       {400, 300}, {360, 270}, {341, 256}, {320, 240}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    const auto one_wide = [](const Runs& runs, std::size_t count) {
      return runs.size() == count &&
             std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r.second == 1; });
    };
    for (int y : lines_inside(112, 368, kHeight, h)) {
      EXPECT_TRUE(one_wide(white_runs(out, w, h, y, true), 3)) << "row " << y;
      EXPECT_TRUE(one_wide(white_runs(out, w, h, y, true, 0, kYellow), 1)) << "row " << y;
    }
    for (int x : lines_inside(112, 240, kWidth, w)) {
      EXPECT_TRUE(one_wide(white_runs(out, w, h, x, false), 3)) << "column " << x;
      EXPECT_TRUE(one_wide(white_runs(out, w, h, x, false, 0, kYellow), 1)) << "column " << x;
    }
  }
}

TEST(ScalePicture, ShrinkingALittleGivesUpTheBlankAroundGlyphsFirst) {
  // A row of 20 text cells, each a 7x12 checkerboard (the finest a glyph can be) in the
  // rows and columns a glyph of the 8x16 font uses, on black, in the blue field with a
  // line beside: merging any two of its rows or columns would spoil it, and there is blank
  // enough around each for a small shrink.
  Image im(kWidth, kHeight, kBlue);
  for (int k = 10; k < 30; ++k)
    for (int y = 48; y < 64; ++y)
      for (int x = 8 * k; x < 8 * k + 8; ++x) {
        const int r = y - 50, c = x - 8 * k;
        im.at(x, y) = r >= 0 && r < 12 && c < 7 && (r + c) % 2 == 0 ? 14 : 0;
      }
  vertical_strokes(im, {300}, 1, 0, kHeight);
  const auto glyphs_intact = [](const std::vector<std::uint8_t>& px, int w, int h) {
    int found = 0;
    for (int y = 0; y + 12 <= h; ++y)
      for (int x = 0; x + 7 <= w; ++x) {
        bool match = true;
        for (int r = 0; r < 12 && match; ++r)
          for (int c = 0; c < 7 && match; ++c)
            match = px[static_cast<std::size_t>(y + r) * w + x + c] == ((r + c) % 2 == 0 ? 14 : 0);
        found += match;
      }
    return found;
  };
  const std::pair<int, int> sizes[] = {{616, 462}, {600, 450}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    EXPECT_EQ(glyphs_intact(out, w, h), 20);
    for (int y = 0; y < h; ++y)
      ASSERT_EQ(white_runs(out, w, h, y, true).size(), 1u) << "the line, row " << y;
  }
}

TEST(ScalePicture, EnlargingGivesStrokesOfOneWidthOneWidth) {
  // 1-px and 2-px strokes 11 px apart; nearest-neighbour at 1.25x or 1.5625x would make
  // some of each one pixel wider than the others.
  Image im(kWidth, kHeight, kBlue);
  const std::vector<int> thin_x = every(5, 11, 25), thick_x = every(300, 11, 25);
  const std::vector<int> thin_y = every(250, 11, 10), thick_y = every(370, 11, 9);
  vertical_strokes(im, thin_x, 1, 40, 200);
  vertical_strokes(im, thick_x, 2, 40, 200);
  horizontal_strokes(im, thin_y, 1, 100, 500);
  horizontal_strokes(im, thick_y, 2, 100, 500);
  const std::pair<int, int> sizes[] = {
      {800, 600}, {1000, 750}, {1060, 795}, {1280, 960}, {1500, 1125}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h);
    // The ceiling of 1 and 2 times the factor.
    const int thin = (w + kWidth - 1) / kWidth, thick = (2 * w + kWidth - 1) / kWidth;
    const auto expect_strokes = [&](const Runs& runs, std::size_t n_thin, std::size_t n_thick,
                                    const char* what, int index) {
      ASSERT_EQ(runs.size(), n_thin + n_thick) << what << " " << index;
      for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].second, i < n_thin ? thin : thick)
            << what << " " << index << " stroke " << i << " at " << runs[i].first;
    };
    const std::vector<int> rows = lines_inside(50, 190, kHeight, h);  // clear of the ends
    const Runs first_row = white_runs(out, w, h, rows.front(), true);
    for (int y : rows) {
      const Runs runs = white_runs(out, w, h, y, true);
      expect_strokes(runs, thin_x.size(), thick_x.size(), "row", y);
      EXPECT_EQ(runs, first_row) << "vertical strokes stay straight, row " << y;
    }
    for (int x : lines_inside(110, 490, kWidth, w))
      expect_strokes(white_runs(out, w, h, x, false, 230 * h / kHeight), thin_y.size(),
                     thick_y.size(), "column", x);
  }
}

// 8-connected regions of white: a line broken into dots counts once per dot.
int white_regions(std::vector<std::uint8_t> px, int width, int height) {
  int regions = 0;
  std::vector<std::pair<int, int>> todo;
  for (int y0 = 0; y0 < height; ++y0) {
    for (int x0 = 0; x0 < width; ++x0) {
      if (px[static_cast<std::size_t>(y0) * width + x0] != kWhite) continue;
      ++regions;
      todo.assign(1, {x0, y0});
      px[static_cast<std::size_t>(y0) * width + x0] = 0;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            std::uint8_t& p = px[static_cast<std::size_t>(ny) * width + nx];
            if (p != kWhite) continue;
            p = 0;
            todo.emplace_back(nx, ny);
          }
      }
    }
  }
  return regions;
}

TEST(ScalePicture, EnlargingKeepsDiagonalsJoinedAndNarrowGapsOpen) {
  // A steep and a shallow diagonal, one pixel wide, and a comb of 1-px strokes 1 px apart
  // (as in the letter m): thinning strokes to keep them even would break the diagonals into
  // dots, widening them carelessly would close the comb.
  Image im(kWidth, kHeight, kBlue);
  for (int i = 0; i <= 100; ++i) im.at(100 + i, 40 + i) = kWhite;
  for (int i = 0; i <= 150; ++i) im.at(300 + i, 40 + i / 3) = kWhite;
  const std::vector<int> comb = every(300, 2, 12);
  vertical_strokes(im, comb, 1, 300, 340);
  const std::pair<int, int> sizes[] = {{800, 600}, {1000, 750}, {1060, 795}, {1500, 1125}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    EXPECT_EQ(white_regions(out, w, h), static_cast<int>(2 + comb.size()));
    for (int y : lines_inside(302, 338, kHeight, h))
      EXPECT_EQ(white_runs(out, w, h, y, true).size(), comb.size()) << "row " << y;
  }
}

TEST(ScalePicture, EnlargingKeepsFieldEdgesStraightAndLinesEvenAcrossCells) {
  // A black label cell with a ragged white mark in it, on the blue field: the label's
  // edges must not follow the mark. And a white frame around a black panel, its edges
  // crossing cells whose commonest colour is black in some and blue in others.
  Image im(kWidth, kHeight, kBlue);
  for (int y = 32; y < 48; ++y)
    for (int x = 40; x < 48; ++x) im.at(x, y) = 0;
  for (int y = 34; y < 46; ++y) im.at(41 + (y % 5), y) = kWhite;
  for (int y = 101; y < 181; ++y)
    for (int x = 101; x < 301; ++x) im.at(x, y) = 0;
  horizontal_strokes(im, {100, 181}, 1, 100, 302);
  vertical_strokes(im, {100, 301}, 1, 100, 182);
  const std::pair<int, int> sizes[] = {{800, 600}, {1000, 750}, {1060, 795}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im.view(), w, h);
    const auto px = [&](int x, int y) { return out[static_cast<std::size_t>(y) * w + x]; };
    std::set<std::pair<int, int>> label_edges;
    for (int y : lines_inside(32, 48, kHeight, h)) {
      int left = 0, right = w - 1;
      while (px(left, y) == kBlue) ++left;
      while (right > left && px(right, y) == kBlue) --right;
      label_edges.insert({left, right});
    }
    EXPECT_EQ(label_edges.size(), 1u) << "the label's sides step";
    const int thin = (w + kWidth - 1) / kWidth;
    for (int x : lines_inside(103, 299, kWidth, w)) {
      int top = 0, bottom = 0;
      for (int y = 0; y < 140 * h / kHeight; ++y) top += px(x, y) == kWhite;
      for (int y = 140 * h / kHeight; y < h; ++y) bottom += px(x, y) == kWhite;
      EXPECT_EQ(top, thin) << "top edge, column " << x;
      EXPECT_EQ(bottom, thin) << "bottom edge, column " << x;
    }
    for (int y : lines_inside(103, 179, kHeight, h)) {
      int left = 0, right = 0;
      for (int x = 60 * w / kWidth; x < 200 * w / kWidth; ++x) left += px(x, y) == kWhite;
      for (int x = 200 * w / kWidth; x < w; ++x) right += px(x, y) == kWhite;
      EXPECT_EQ(left, thin) << "left edge, row " << y;
      EXPECT_EQ(right, thin) << "right edge, row " << y;
    }
  }
}

// The picture's one-pixel lines: runs of at least 12 pixels of one colour that differs from
// the pixels on both sides of it and from its 8x16 cell's commonest colour.
struct OnePixelLine {
  bool across;  // a row's line, else a column's
  int at, from, to;
  std::uint8_t colour;
};
std::vector<OnePixelLine> one_pixel_lines(RasterView im) {
  const auto ground = [&](int x, int y) {
    std::array<int, 16> count{};
    for (int yy = y - y % kCellHeight; yy < y - y % kCellHeight + kCellHeight; ++yy)
      for (int xx = x - x % kCellWidth; xx < x - x % kCellWidth + kCellWidth; ++xx)
        ++count[im.at(xx, yy)];
    return std::max_element(count.begin(), count.end()) - count.begin();
  };
  std::vector<OnePixelLine> lines;
  for (const bool across : {true, false}) {
    const int along = across ? im.width : im.height, side = across ? im.height : im.width;
    const auto px = [&](int a, int b) { return across ? im.at(a, b) : im.at(b, a); };
    const auto stroke = [&](int a, int b) {
      return px(a, b) != px(a, b - 1) && px(a, b) != px(a, b + 1) &&
             px(a, b) != (across ? ground(a, b) : ground(b, a));
    };
    for (int b = 1; b + 1 < side; ++b)
      for (int a = 0; a < along;) {
        int e = a;
        while (e < along && stroke(e, b) && px(e, b) == px(a, b)) ++e;
        if (e - a >= 12) lines.push_back({across, b, a, e, px(a, b)});
        a = std::max(e, a + 1);
      }
  }
  return lines;
}

TEST(ScalePicture, EveryOnePixelLineOfTheDrawingIsKeptInOneWidthFromHalfSizeUp) {
  // The circuit drawing at the sizes terminals and the page give it. Shrunk, a line may move
  // within its cell, as the scaler chooses which of the cell's pixels to merge; enlarged it
  // lies on its own span. Measured across each line at a few points along it.
  const Screen screen = testing::circuit_screen();
  const RasterView im = raster_view(screen);
  const std::vector<OnePixelLine> lines = one_pixel_lines(im);
  ASSERT_GT(lines.size(), 10u);
  const std::pair<int, int> sizes[] = {{320, 240}, {341, 256},  {360, 270}, {400, 300},
                                       {427, 320}, {512, 384},  {600, 450}, {616, 462},
                                       {800, 600}, {1000, 750}, {1170, 878}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<std::uint8_t> out = scale_picture(im, w, h);
    std::set<int> widths;
    for (const OnePixelLine& line : lines) {
      const double along = line.across ? double(w) / kWidth : double(h) / kHeight;
      const double side = line.across ? double(h) / kHeight : double(w) / kWidth;
      const int cell = line.across ? kCellHeight : kCellWidth, c0 = line.at - line.at % cell;
      const int m = line.across ? h : w;
      const double lo = side < 1 ? c0 : line.at, hi = side < 1 ? c0 + cell : line.at + 1;
      for (const double f : {0.25, 0.5, 0.75}) {
        const int p = line.from + static_cast<int>(f * (line.to - line.from));
        const int a = static_cast<int>(p * along);
        const auto is = [&](int t) {
          return t >= 0 && t < m &&
                 out[line.across ? static_cast<std::size_t>(t) * w + a
                                 : static_cast<std::size_t>(a) * w + t] == line.colour;
        };
        // Of the runs of the line's colour that reach into where it may lie, the nearest.
        const int first = static_cast<int>(lo * side);
        const int last = std::min(m, static_cast<int>(std::ceil(hi * side)));
        int best = -1, best_width = 0;
        for (int t = first; t < last; ++t) {
          if (!is(t) || (t > first && is(t - 1))) continue;
          int s = t, e = t;
          while (is(s - 1)) --s;
          while (is(e)) ++e;
          const auto off = [&](int from, int n) {
            return std::abs(from + n / 2.0 - (line.at + 0.5) * side);
          };
          if (best < 0 || off(s, e - s) < off(best, best_width)) best = s, best_width = e - s;
        }
        if (best < 0) {
          ADD_FAILURE() << (line.across ? "row " : "column ") << line.at << " (" << line.from << "-"
                        << line.to << ") lost at " << p;
          break;
        }
        widths.insert(best_width);
      }
    }
    EXPECT_EQ(widths.size(), 1u) << "lines from " << *widths.begin() << " to " << *widths.rbegin()
                                 << " pixels wide";
  }
}

TEST(OnCanvas, PicturePutTopLeftOnBlackAndCutToTheCanvas) {
  const std::vector<std::uint8_t> px{1, 2, 3, 4, 5, 6};
  const RasterView v{px, 3, 2};
  EXPECT_EQ(on_canvas(v, 4, 3), (std::vector<std::uint8_t>{1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}));
  EXPECT_EQ(on_canvas(v, 2, 1), (std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
}  // namespace lumenohm

/*
 * Measures how closely the lines of one raster image follow those of another. An image is read or
 * built from palette indices, if need be cropped and scaled by find_picture and resample, and
 * turned by line_pixels into a mask of the pixels that stand out from their surroundings. The
 * score functions then compare two masks in both directions, asking for each line pixel whether
 * the other mask has one within a small disc. score_circuit runs this over the fixed table of
 * regions, whose coordinates assume a 640x480 picture, so scaling must come before scoring. The
 * functions share no mutable state; the tables are constant.
 */
#include "tests/support/harness/line_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "pc/palette.h"
#include "pc/screen.h"
#include "tests/support/fakes/screen_dump.h"

namespace lumenohm::testing {

namespace {

// The strokes as present/circuit_diagram.cpp draws them.
constexpr Segment kZigzag[] = {{310, 172, 315, 167}, {315, 167, 305, 157}, {305, 157, 315, 147},
                               {315, 147, 305, 137}, {305, 137, 315, 127}, {315, 127, 305, 117},
                               {305, 117, 310, 112}};
// The bar comes first, then the three sides of a triangle whose apex (310,222) touches the middle
// of the bar.
constexpr Segment kLed[] = {
    {300, 222, 320, 222}, {310, 222, 300, 212}, {300, 212, 320, 212}, {320, 212, 310, 222}};
constexpr Segment kArrows[] = {{330, 210, 340, 200}, {340, 200, 335, 200}, {340, 200, 340, 205},
                               {330, 225, 340, 215}, {340, 215, 335, 215}, {340, 215, 340, 220}};
constexpr Segment kGround[] = {{300, 272, 320, 272}, {303, 277, 317, 277}, {306, 282, 314, 282}};
constexpr Segment kArrowHead[] = {{280, 80, 275, 85}, {280, 80, 285, 85}};

// Each shape with a few pixels of margin; the wire runs through most of them.
constexpr Region kRegions[] = {
    {"circuit", {260, 44, 348, 290}},                // from the V terminal to ground
    {"zigzag", {301, 110, 320, 175}, kZigzag},       // resistor
    {"led", {296, 208, 325, 227}, kLed},             // triangle and bar
    {"arrows", {327, 197, 345, 229}, kArrows},       // the two light arrows
    {"ground", {296, 268, 325, 286}, kGround},       // three bars
    {"arrow_head", {271, 76, 290, 90}, kArrowHead},  // current arrow's head
};

// Within a pixel of the segment: on the stroke as any line algorithm draws it.
bool on_stroke(int x, int y, const Segment& s) {
  // Projects the pixel onto the segment and measures to the nearest point. For (312,171) and the
  // stroke (310,172)-(315,167), t = 15/50 = 0.3, the nearest point is (311.5,170.5) and the
  // squared distance is 0.5, so the pixel counts.
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length2 = dx * dx + dy * dy;
  // A segment of no length would divide by zero; t = 0 measures to its single point instead.
  double t = length2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / length2 : 0;
  // Without the clamp, pixels on the line's extension beyond either end would count as part of the
  // stroke.
  t = std::clamp(t, 0.0, 1.0);
  const double ex = s.x0 + t * dx - x, ey = s.y0 + t * dy - y;
  return ex * ex + ey * ey <= 1.0;
}

// Every failure returns an empty Image, so callers test for width 0 rather than catch an
// exception.
Image read_ppm(std::istream& in) {
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  // Header comments may stand before each number, and several in a row; whitespace is skipped
  // first so that peek sees the '#'.
  auto skip_comments = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string line;
      std::getline(in, line);
      in >> std::ws;
    }
  };
  in >> magic;
  if (magic != "P6") return {};
  skip_comments();
  in >> w;
  skip_comments();
  in >> h;
  skip_comments();
  in >> maxval;
  in.get();  // the one whitespace byte before the samples
  if (!in || w <= 0 || h <= 0 || maxval != 255) return {};
  Image image(w, h);
  std::vector<char> raw(std::size_t(w) * h * 3);
  in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
  // A file cut short is rejected whole rather than padded; bytes after the samples are ignored.
  if (in.gcount() != static_cast<std::streamsize>(raw.size())) return {};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = {static_cast<std::uint8_t>(raw[3 * i]),
                       static_cast<std::uint8_t>(raw[3 * i + 1]),
                       static_cast<std::uint8_t>(raw[3 * i + 2])};
  return image;
}

// Left squared to spare a root, so callers must compare it with a squared limit. The channels
// promote to int, so differences may be negative, and the largest sum, 3 * 255 * 255, fits.
int distance_sq(Colour a, Colour b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Pixels within `distance` of the origin, nearest first.
std::vector<std::pair<int, int>> disc(int distance) {
  // Distance 2 gives 13 offsets and distance 3 gives 29. matched_share only asks whether any
  // offset hits, so their order affects speed but not the result.
  std::vector<std::pair<int, int>> out;
  for (int dy = -distance; dy <= distance; ++dy)
    for (int dx = -distance; dx <= distance; ++dx)
      if (dx * dx + dy * dy <= distance * distance) out.emplace_back(dx, dy);
  return out;
}

// The share of `from`'s pixels inside `area` that have a pixel of `to` within the disc.
std::pair<double, int> matched_share(const LineMask& from, const LineMask& to, Rect area,
                                     const std::vector<std::pair<int, int>>& offsets) {
  int total = 0, matched = 0;
  for (int y = std::max(area.y0, 0); y < std::min(area.y1, from.height); ++y)
    for (int x = std::max(area.x0, 0); x < std::min(area.x1, from.width); ++x) {
      if (!from.at(x, y)) continue;
      ++total;
      for (auto [dx, dy] : offsets) {
        const int u = x + dx, v = y + dy;
        // The bounds are those of `to`, not of `area`: a line just across the region's edge may
        // still match.
        if (u >= 0 && v >= 0 && u < to.width && v < to.height && to.at(u, v)) {
          ++matched;
          break;
        }
      }
    }
  // The count goes back with the share, so that a 1.0 from an empty area can be told from a full
  // match.
  return {total ? double(matched) / total : 1.0, total};
}

}  // namespace

std::span<const Region> circuit_regions() { return kRegions; }

Image read_image(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // A PNG begins with byte 0x89, so a first 'P' is enough to tell the two formats apart.
  if (in.peek() == 'P') return read_ppm(in);
  in.close();
  const std::vector<std::uint8_t> indices = read_png_indices(path);
  // The PNG route accepts only a full model screen; any other number of indices yields the empty
  // image.
  if (indices.size() != std::size_t(kWidth) * kHeight) return {};
  return from_palette(kWidth, kHeight, indices);
}

void write_ppm(const Image& image, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (const Colour& c : image.pixels) out.put(char(c.r)).put(char(c.g)).put(char(c.b));
}

Image from_palette(int width, int height, const std::vector<std::uint8_t>& indices) {
  Image image(width, height);
  // Stops at the shorter of the two, so pixels without an index stay black.
  for (std::size_t i = 0; i < image.pixels.size() && i < indices.size(); ++i) {
    // The mask keeps any byte within the first 16 palette entries.
    const Rgb& c = kPalette[indices[i] & 15];
    image.pixels[i] = {c.r, c.g, c.b};
  }
  return image;
}

// The weights are worked out per axis and multiplied per pixel. One output column over x 0.5 to
// 2.5 gets weights 0.5, 1, 0.5; reds of 0, 200 and 255 then give 327.5 / 2, rounded to 164.
Image resample(const Image& image, Area area, int out_w, int out_h) {
  // Per output column (row): the source columns it covers and by how much.
  struct Span {
    int from;
    std::vector<double> weights;
  };
  auto spans = [](double start, double size, int count, int limit) {
    std::vector<Span> out;
    const double step = size / count;
    for (int i = 0; i < count; ++i) {
      const double a = start + i * step, b = a + step;
      // floor, not a plain cast, since an area may start left of or above the image and a cast
      // would round a negative start towards zero.
      Span s{static_cast<int>(std::floor(a)), {}};
      for (int p = s.from; p < b; ++p) {
        const double w = std::min<double>(b, p + 1) - std::max<double>(a, p);
        // Source pixels outside the image keep their slot, so the index stays from + offset, but
        // weigh 0 and are never read.
        s.weights.push_back(p >= 0 && p < limit ? std::max(w, 0.0) : 0.0);
      }
      out.push_back(std::move(s));
    }
    return out;
  };
  const std::vector<Span> xs = spans(area.x, area.width, out_w, image.width);
  const std::vector<Span> ys = spans(area.y, area.height, out_h, image.height);
  Image out(out_w, out_h);
  for (int j = 0; j < out_h; ++j)
    for (int i = 0; i < out_w; ++i) {
      double r = 0, g = 0, b = 0, total = 0;
      for (std::size_t v = 0; v < ys[j].weights.size(); ++v)
        for (std::size_t u = 0; u < xs[i].weights.size(); ++u) {
          const double w = ys[j].weights[v] * xs[i].weights[u];
          if (w <= 0) continue;
          const Colour& c = image.at(xs[i].from + int(u), ys[j].from + int(v));
          r += w * c.r;
          g += w * c.g;
          b += w * c.b;
          total += w;
        }
      // Dividing by the weight actually gathered keeps edge pixels from darkening; an output pixel
      // wholly outside the image stays black.
      if (total > 0)
        out.at(i, j) = {static_cast<std::uint8_t>(std::lround(r / total)),
                        static_cast<std::uint8_t>(std::lround(g / total)),
                        static_cast<std::uint8_t>(std::lround(b / total))};
    }
  return out;
}

std::optional<Area> find_picture(const Image& shot) {
  // Blue must lead both red and green by 60, which rules out white and grey however bright they
  // are.
  auto blue = [](Colour c) { return c.b >= 100 && c.b >= c.r + 60 && c.b >= c.g + 60; };
  std::vector<int> rows(shot.height), columns(shot.width);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (blue(shot.at(x, y))) ++rows[y], ++columns[x];
  // The frame's inside: the rows and columns mostly blue (the result box, the panel and the
  // prompt take less than half of any of them).
  auto extent = [](const std::vector<int>& counts) -> std::optional<std::pair<int, int>> {
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // Fewer than 20 blue pixels in the fullest row or column is taken as no frame at all. Past
    // this check the fullest entry itself qualifies, so first and last are always set.
    if (most < 20) return std::nullopt;
    int first = -1, last = -1;
    for (int i = 0; i < int(counts.size()); ++i)
      if (2 * counts[i] >= most) {
        if (first < 0) first = i;
        last = i;
      }
    return std::pair{first, last};
  };
  const auto xs = extent(columns), ys = extent(rows);
  if (!xs || !ys) return std::nullopt;
  // Blue spans x 2..637 and y 19..462 of the 640x480 picture.
  const double sx = (xs->second + 1 - xs->first) / 636.0;
  // 636 and 444 are the inclusive lengths of those spans. A blue extent 795 px wide gives sx =
  // 1.25, and the picture's left edge then lies 2.5 px before the first blue column.
  const double sy = (ys->second + 1 - ys->first) / 444.0;
  return Area{xs->first - 2 * sx, ys->first - 19 * sy, 640 * sx, 480 * sy};
}

// Relies on lines being thin: the background must outnumber any single line shade in the window
// around each tile.
LineMask line_pixels(const Image& image, int min_distance) {
  // The background of each 8x8 tile: the most common colour (to 4 bits a channel) in the
  // 32x32 around it, as the mean of the pixels of that shade.
  constexpr int kTile = 8, kReach = 12;
  LineMask mask{image.width, image.height, std::vector<std::uint8_t>(image.pixels.size())};
  std::vector<int> counts(4096);
  std::vector<std::array<long, 3>> sums(4096);
  std::vector<int> touched;
  const int threshold = min_distance * min_distance;
  for (int ty = 0; ty < image.height; ty += kTile)
    for (int tx = 0; tx < image.width; tx += kTile) {
      // Clears only the buckets the previous tile used, not all 4096 for every tile.
      for (int key : touched) counts[key] = 0, sums[key] = {0, 0, 0};
      touched.clear();
      int best = -1;
      for (int y = std::max(ty - kReach, 0); y < std::min(ty + kTile + kReach, image.height); ++y)
        for (int x = std::max(tx - kReach, 0); x < std::min(tx + kTile + kReach, image.width);
             ++x) {
          const Colour& c = image.at(x, y);
          // Four bits a channel make a 12-bit key: (0,0,170) falls in bucket 10 and white in 4095.
          const int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4;
          if (counts[key]++ == 0) touched.push_back(key);
          sums[key][0] += c.r, sums[key][1] += c.g, sums[key][2] += c.b;
          if (best < 0 || counts[key] > counts[best]) best = key;
        }
      // n is at least 1, because the window always includes the tile's own pixels.
      const long n = counts[best];
      const Colour background{static_cast<std::uint8_t>(sums[best][0] / n),
                              static_cast<std::uint8_t>(sums[best][1] / n),
                              static_cast<std::uint8_t>(sums[best][2] / n)};
      // The comparison is strict, so at min_distance 0 a pixel equal to the background stays off
      // and any other colour is on. This needs the winning bucket to hold a single colour, or the
      // mean would match none of them exactly.
      for (int y = ty; y < std::min(ty + kTile, image.height); ++y)
        for (int x = tx; x < std::min(tx + kTile, image.width); ++x)
          mask.on[std::size_t(y) * image.width + x] =
              distance_sq(image.at(x, y), background) > threshold;
    }
  return mask;
}

// Recall walks the picture's pixels and precision the drawn ones. For a vertical line drawn 3 px
// to the side, both are 0 at distance 2 and 1 at distance 3.
Score score(const LineMask& picture, const LineMask& drawn, Rect area, int distance) {
  const auto offsets = disc(distance);
  const auto [recall, picture_pixels] = matched_share(picture, drawn, area, offsets);
  const auto [precision, drawn_pixels] = matched_share(drawn, picture, area, offsets);
  return {recall, precision, picture_pixels, drawn_pixels};
}

Score score(const LineMask& picture, const LineMask& drawn, const Region& shape, int distance) {
  if (shape.strokes.empty()) return score(picture, drawn, shape.area, distance);
  // Filters a copy, since precision below still needs the whole picture: a drawn wire through the
  // area is correct and must not count as a stray line.
  LineMask strokes = picture;
  for (int y = 0; y < strokes.height; ++y)
    for (int x = 0; x < strokes.width; ++x) {
      std::uint8_t& on = strokes.on[std::size_t(y) * strokes.width + x];
      if (on)
        on = std::any_of(shape.strokes.begin(), shape.strokes.end(),
                         [&](const Segment& s) { return on_stroke(x, y, s); });
    }
  const auto offsets = disc(distance);
  const auto [recall, picture_pixels] = matched_share(strokes, drawn, shape.area, offsets);
  const auto [precision, drawn_pixels] = matched_share(drawn, picture, shape.area, offsets);
  return {recall, precision, picture_pixels, drawn_pixels};
}

std::vector<RegionScore> score_circuit(const Image& picture, const Image& drawn, Recall recall) {
  // Both masks are built once and shared by all regions. The picture needs exact palette colours
  // for its threshold of 0, while the drawn side tolerates blended edges.
  const LineMask p = line_pixels(picture, 0), d = line_pixels(drawn, kDrawnContrast);
  std::vector<RegionScore> out;
  for (const Region& r : kRegions) {
    // Passing r picks the overload that filters by strokes; passing r.area picks the one that
    // counts every line pixel.
    if (recall == Recall::kStrokes) out.push_back({r.name, score(p, d, r, 3), score(p, d, r, 2)});
    else out.push_back({r.name, score(p, d, r.area, 3), score(p, d, r.area, 2)});
  }
  return out;
}

std::string format_scores(const std::vector<RegionScore>& scores) {
  std::string out =
      "shape       recall@3 precision@3 recall@2 precision@2  pixels(picture/drawn)\n";
  char line[160];
  for (const RegionScore& s : scores) {
    // The names are string_views, so their length is passed explicitly. The pixel counts come from
    // within3 alone, as they do not depend on the distance.
    std::snprintf(line, sizeof line, "%-11.*s %8.3f %11.3f %8.3f %11.3f  %d/%d\n",
                  int(s.name.size()), s.name.data(), s.within3.recall, s.within3.precision,
                  s.within2.recall, s.within2.precision, s.within3.picture_pixels,
                  s.within3.drawn_pixels);
    out += line;
  }
  return out;
}

}  // namespace lumenohm::testing

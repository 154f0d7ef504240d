#pragma once
// How well a drawn picture (a terminal's screenshot scaled back to 640x480, or any other
// rendering) keeps the lines of the model's picture: per region, the share of the picture's
// line pixels that have a drawn line pixel nearby (recall) and the share of drawn line pixels
// that have a picture line pixel nearby (precision).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenohm::testing {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Colour> pixels;  // row by row

  Image() = default;
  Image(int w, int h, Colour fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  Colour& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Colour& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Half-open pixel rectangle.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// A fractional area of an image, for resampling.
struct Area {
  double x = 0, y = 0, width = 0, height = 0;
};

// A straight stroke of the drawing, end points included.
struct Segment {
  int x0, y0, x1, y1;
};

// A shape's area and the strokes it is made of; recall counts only the picture's line pixels
// on those strokes, not the wire passing through the area. No strokes: every line pixel.
struct Region {
  std::string_view name;
  Rect area;
  std::span<const Segment> strokes = {};
};

// The circuit as a whole and each of its small shapes, in 640x480 coordinates.
std::span<const Region> circuit_regions();

// A binary P6 PPM (maxval 255) or a palette PNG as the screen dumps write it; empty image
// when the file cannot be read.
Image read_image(const std::string& path);
void write_ppm(const Image& image, const std::string& path);
// Palette indices (as the screen model's raster) to colours.
Image from_palette(int width, int height, const std::vector<std::uint8_t>& indices);

// `area` of `image` resampled to out_w x out_h, each output pixel the area-weighted mean of
// what it covers, so thin lines survive shrinking as fainter pixels.
Image resample(const Image& image, Area area, int out_w, int out_h);

// Where the 640x480 picture lies in a screenshot of an image form: found from the extent of
// the frame's blue inside (x 2..637, y 19..462 of the picture). Not for cell forms, whose
// blue reaches to cell edges; their picture is the 80x30 cell grid.
std::optional<Area> find_picture(const Image& screenshot);

struct LineMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> on;
  bool at(int x, int y) const { return on[std::size_t(y) * width + x] != 0; }
};

// Line pixels: those whose colour differs from the local background (the most common colour
// around them) by more than `min_distance` (Euclidean RGB). 0 suits the model's exact
// palette picture; kDrawnContrast suits a scaled screenshot with blended edges.
inline constexpr int kDrawnContrast = 72;
LineMask line_pixels(const Image& image, int min_distance);

struct Score {
  double recall = 0, precision = 0;
  int picture_pixels = 0, drawn_pixels = 0;
};

// Recall and precision within `distance` px (Euclidean) over the line pixels inside `area`;
// matches may lie just outside it. A side with no line pixels scores 1 (nothing to miss).
Score score(const LineMask& picture, const LineMask& drawn, Rect area, int distance);
// The same for a shape: recall over the picture's pixels on its strokes only, precision over
// every drawn pixel in its area against any picture line.
Score score(const LineMask& picture, const LineMask& drawn, const Region& shape, int distance);

struct RegionScore {
  std::string_view name;
  Score within3, within2;
};
// Every circuit region at 3 and 2 px. Both images 640x480.
// What a shape's recall counts: every picture line pixel in its area (the wire through it
// too), or only those on the shape's own strokes, where a drawn wire cannot stand in for a
// missing arrow head.
enum class Recall { kArea, kStrokes };
std::vector<RegionScore> score_circuit(const Image& picture, const Image& drawn,
                                       Recall recall = Recall::kArea);

// The scores as a table, one region a line.
std::string format_scores(const std::vector<RegionScore>& scores);

}  // namespace lumenohm::testing

#include "platform/terminal/graphics/picture_scale.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lumenohm {
namespace {

// Ties go to the lower index, so the result does not depend on pixel order.
int commonest(const std::array<int, 16>& count, int except = -1) {
  int best = -1;
  for (int c = 0; c < 16; ++c)
    if (c != except && count[c] > 0 && (best < 0 || count[c] > count[best])) best = c;
  return best;
}

// Each 8x16 cell's count of every colour, and its commonest colour: what a pixel is measured
// against to tell a line from the ground it is drawn on.
struct CellGround {
  int columns = 0;
  std::vector<std::array<int, 16>> count;
  std::vector<std::uint8_t> colour;

  explicit CellGround(RasterView image)
      : columns((image.width + kCellWidth - 1) / kCellWidth) {
    const int rows = (image.height + kCellHeight - 1) / kCellHeight;
    count.resize(static_cast<std::size_t>(columns) * rows);
    colour.resize(count.size());
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) ++count[index(x, y)][image.at(x, y)];
    for (std::size_t i = 0; i < count.size(); ++i)
      colour[i] = static_cast<std::uint8_t>(commonest(count[i]));
  }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y / kCellHeight) * columns + x / kCellWidth;
  }
  int at(int x, int y) const { return colour[index(x, y)]; }
};

// Where source pixel i of n starts on an axis of m target pixels.
int span_start(int i, int n, int m) {
  return static_cast<int>(static_cast<long long>(i) * m / n);
}

// The source pixels [first, last) that target pixel t of m stands for on an axis of n.
// Enlarging, that is the one pixel whose span holds t.
void source_block(int t, int n, int m, int& first, int& last) {
  if (m <= n) {
    first = span_start(t, m, n);
    last = span_start(t + 1, m, n);
  } else {
    first = static_cast<int>(static_cast<long long>(t) * n / m);
    while (first + 1 < n && span_start(first + 1, n, m) <= t) ++first;
    last = first + 1;
  }
}

std::vector<std::uint8_t> shrink(RasterView image, int width, int height) {
  const CellGround ground(image);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  std::vector<int> x_first(width), x_last(width);
  for (int x = 0; x < width; ++x) source_block(x, image.width, width, x_first[x], x_last[x]);
  for (int y = 0; y < height; ++y) {
    int y0 = 0, y1 = 0;
    source_block(y, image.height, height, y0, y1);
    for (int x = 0; x < width; ++x) {
      const std::size_t cell = ground.index(x_first[x], y0);
      const int bg = ground.colour[cell];
      unsigned present = 0;  // one bit per colour
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x_first[x]; xx < x_last[x]; ++xx) present |= 1u << image.at(xx, yy);
      present &= ~(1u << bg);
      // Of the colours that stand out, the rarest in the cell: a line is rare where it runs,
      // and the field beside it loses no more than an edge pixel.
      int pick = -1;
      for (; present != 0; present &= present - 1) {
        const int c = std::countr_zero(present);
        if (pick < 0 || ground.count[cell][c] < ground.count[cell][pick]) pick = c;
      }
      out[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(pick < 0 ? bg : pick);
    }
  }
  return out;
}

// A strided line of pixels and, beside each, whether it stands out from its 8x16 cell.
struct Line {
  std::uint8_t* colour;
  std::uint8_t* stands_out;
  std::ptrdiff_t stride;
  std::uint8_t& c(int i) const { return colour[i * stride]; }
  std::uint8_t& f(int i) const { return stands_out[i * stride]; }
};

struct Run {
  int first, last;  // source pixels [first, last)
  int from, to;     // target pixels [from, to)
};

// n pixels onto m >= n. Runs of one colour are laid on their spans. A run of k pixels that
// stands out from its cell is made ceil(k * m / n) long wherever it lies, which is its span
// or one more: the pixel more comes from a neighbouring run (the next one first) of a colour
// commoner in the picture, which keeps at least one pixel of its own. So strokes of one
// width come out of one width, a diagonal's steps still touch, and a gap between two
// strokes never closes, while fields (a cell's own colour) keep straight edges. The lender
// is judged by the whole picture, not the cell, so a line takes from the same side on both
// sides of a cell boundary and does not step there.
void enlarge_line(Line in, int n, Line out, int m, const std::array<int, 16>& count,
                  std::vector<Run>& runs) {
  runs.clear();
  for (int i = 0; i < n;) {
    int e = i + 1;
    while (e < n && in.c(e) == in.c(i) && in.f(e) == in.f(i)) ++e;
    runs.push_back({i, e, span_start(i, n, m), span_start(e, n, m)});
    i = e;
  }
  const auto can_lend = [&](const Run& lender, const Run& to) {
    return count[in.c(lender.first)] > count[in.c(to.first)] && lender.to - lender.from >= 2;
  };
  for (std::size_t k = 0; k < runs.size(); ++k) {
    Run& r = runs[k];
    if (!in.f(r.first)) continue;
    const long long want = (static_cast<long long>(r.last - r.first) * m + n - 1) / n;
    if (r.to - r.from >= want) continue;
    if (k + 1 < runs.size() && can_lend(runs[k + 1], r)) {
      ++r.to;
      ++runs[k + 1].from;
    } else if (k > 0 && can_lend(runs[k - 1], r)) {
      --r.from;
      --runs[k - 1].to;
    }
  }
  for (const Run& r : runs) {
    for (int t = r.from; t < r.to; ++t) {
      out.c(t) = in.c(r.first);
      out.f(t) = in.f(r.first);
    }
  }
}

std::vector<std::uint8_t> enlarge(RasterView image, int width, int height) {
  const CellGround ground(image);
  const int w0 = image.width, h0 = image.height;
  std::vector<std::uint8_t> src(static_cast<std::size_t>(w0) * h0);
  std::vector<std::uint8_t> src_out(src.size());
  std::array<int, 16> count{};
  for (int y = 0; y < h0; ++y) {
    for (int x = 0; x < w0; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w0 + x;
      src[i] = image.at(x, y);
      src_out[i] = src[i] != ground.at(x, y);
      ++count[src[i]];
    }
  }
  // Across first, then down what that gave.
  std::vector<Run> runs;
  std::vector<std::uint8_t> mid(static_cast<std::size_t>(width) * h0);
  std::vector<std::uint8_t> mid_out(mid.size());
  for (int y = 0; y < h0; ++y) {
    const std::size_t a = static_cast<std::size_t>(y) * w0;
    const std::size_t b = static_cast<std::size_t>(y) * width;
    enlarge_line({&src[a], &src_out[a], 1}, w0, {&mid[b], &mid_out[b], 1}, width, count, runs);
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  std::vector<std::uint8_t> out_out(out.size());
  for (int x = 0; x < width; ++x)
    enlarge_line({&mid[x], &mid_out[x], width}, h0, {&out[x], &out_out[x], width}, height,
                 count, runs);
  return out;
}

}  // namespace

std::vector<std::uint8_t> scale_picture(RasterView image, int width, int height) {
  if (image.width <= 0 || image.height <= 0)
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0);
  if (width % image.width == 0 && height % image.height == 0) {
    // A whole factor: the runs come out as plain repetition, so repeat, at a fraction of
    // the cost.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
    const int kx = width / image.width, ky = height / image.height;
    std::uint8_t* o = out.data();
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y / ky) * image.width];
      if (kx == 1) {
        for (int x = 0; x < image.width; ++x) *o++ = static_cast<std::uint8_t>(row[x] & 15);
      } else {
        for (int x = 0; x < image.width; ++x)
          for (int k = 0; k < kx; ++k) *o++ = static_cast<std::uint8_t>(row[x] & 15);
      }
    }
    return out;
  }
  if (width >= image.width && height >= image.height) return enlarge(image, width, height);
  return shrink(image, width, height);
}

std::vector<std::uint8_t> on_canvas(RasterView image, int canvas_width, int canvas_height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(canvas_width) * canvas_height, 0);
  for (int y = 0; y < std::min(image.height, canvas_height); ++y)
    for (int x = 0; x < std::min(image.width, canvas_width); ++x)
      out[static_cast<std::size_t>(y) * canvas_width + x] = image.at(x, y);
  return out;
}

}  // namespace lumenohm

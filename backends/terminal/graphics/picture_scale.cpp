#include "backends/terminal/graphics/picture_scale.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lumenohm {
namespace {

// Ties go to the lower index, so the result does not depend on pixel order.
int commonest(const std::array<int, 16>& count) {
  int best = 0;
  for (int c = 1; c < 16; ++c)
    if (count[c] > count[best]) best = c;
  return best;
}

// Each 8x16 cell's count of every colour, and its commonest colour: what a pixel is measured
// against to tell a line from the ground it is drawn on.
struct CellGround {
  int columns = 0;
  std::vector<std::array<int, 16>> count;
  std::vector<std::uint8_t> colour;

  explicit CellGround(RasterView image) : columns((image.width + kCellWidth - 1) / kCellWidth) {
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
int span_start(int i, int n, int m) { return static_cast<int>(static_cast<long long>(i) * m / n); }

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

// What a block of pixels shows on one line of a row or column of cells, for weighing merges:
// 0 where none of its pixels stands out from its cell, the colour + 1 where those that do are
// of one colour, kMixed where they are of more. Strokes of two colours side by side are two
// lines (a frame's edge beside the black border), not one stroke two pixels wide.
constexpr std::uint8_t kMixed = 17;
std::uint8_t joined(std::uint8_t a, std::uint8_t b) {
  return a == 0 || a == b ? b : b == 0 ? a : kMixed;
}

// One row or column of cells, line by line: each block's value on every line (block-major),
// and beside it the value of the block before the cell (already cut) and of the pixel after it.
struct CellLines {
  int lines = 0;
  std::vector<std::uint8_t> value;
  std::vector<std::uint8_t> before, after;
  const std::uint8_t* block(std::size_t g) const { return &value[g * width()]; }
  std::uint8_t* block(std::size_t g) { return &value[g * width()]; }
  std::size_t width() const { return static_cast<std::size_t>(lines); }
};

// What merging blocks g and g + 1 of a cell loses: most, the lines on which two strokes,
// apart before, would touch or become one pixel; less, those on which the two blocks differ,
// whose ground pixel or second colour goes.
int merge_loss(const CellLines& cells, std::size_t blocks, std::size_t g) {
  const std::uint8_t* a = cells.block(g);
  const std::uint8_t* b = cells.block(g + 1);
  const std::uint8_t* before = g > 0 ? cells.block(g - 1) : cells.before.data();
  const std::uint8_t* after = g + 2 < blocks ? cells.block(g + 2) : cells.after.data();
  int loss = 0;
  for (int l = 0; l < cells.lines; ++l) {
    const std::uint8_t p = before[l], u = a[l], v = b[l], q = after[l];
    const std::uint8_t uv = joined(u, v);
    // Runs of strokes among these blocks, before and after the merge.
    const int runs = (u != 0 && u != p) + (v != 0 && v != u) + (q != 0 && q != v);
    const int merged = (uv != 0 && uv != p) + (q != 0 && q != uv);
    loss += 4 * (runs - merged) + (u != v);
  }
  return loss;
}

// Where each target pixel's block of source pixels starts along an axis of n source pixels
// onto m <= n, and n at the end. Every 8- or 16-pixel cell gets its share of the target and
// makes it by merging neighbouring blocks one pair at a time, the pair that loses least over
// the whole row or column of cells first, nearest the cell's edges first among equals: a
// glyph gives up the blank rows and columns around it before its strokes, two lines are
// not made one while blank can go instead, and all cells of a row or column of cells are
// cut alike, so lines stay straight. Even blocks below half size.
std::vector<int> axis_blocks(RasterView image, const CellGround& ground, bool across, int m) {
  const int n = across ? image.width : image.height;
  const int lines = across ? image.height : image.width;
  const int cell = across ? kCellWidth : kCellHeight;
  std::vector<int> starts;
  starts.reserve(static_cast<std::size_t>(m) + 1);
  const auto even = [&] {
    starts.clear();
    for (int t = 0; t < m; ++t) {
      int first = 0, last = 0;
      source_block(t, n, m, first, last);
      starts.push_back(first);
    }
    starts.push_back(n);
    return starts;
  };
  // Under half size a cell has too few pixels left to choose which to give up, and even
  // blocks keep lines that are close together apart better.
  if (m > n || 2 * m < n) return even();
  CellLines cells;
  cells.lines = lines;
  cells.value.resize(static_cast<std::size_t>(cell) * lines);
  cells.before.assign(static_cast<std::size_t>(lines), 0);
  cells.after.resize(static_cast<std::size_t>(lines));
  const auto pixel = [&](int i, int l) { return across ? image.at(i, l) : image.at(l, i); };
  const auto ground_at = [&](int i, int l) { return across ? ground.at(i, l) : ground.at(l, i); };
  std::vector<int> bounds;  // each block's first pixel within the cell, then its size
  std::vector<int> losses;  // of merging each block with the next
  for (int s = 0; s < n; s += cell) {
    const int e = std::min(n, s + cell);
    const int share = span_start(e, n, m) - span_start(s, n, m);
    if (share <= 0) return even();
    for (int l = 0; l < lines; ++l) {
      const int bg = ground_at(s, l);  // one cell along the line
      for (int i = s; i < e; ++i) {
        const int c = pixel(i, l);
        cells.block(static_cast<std::size_t>(i - s))[l] =
            static_cast<std::uint8_t>(c != bg ? c + 1 : 0);
      }
      const int next = e < n ? pixel(e, l) : 0;
      cells.after[l] = static_cast<std::uint8_t>(e < n && next != ground_at(e, l) ? next + 1 : 0);
    }
    bounds.clear();
    for (int i = 0; i <= e - s; ++i) bounds.push_back(i);
    // A merge changes the loss of only the pairs whose blocks it touches: the rest are kept.
    losses.clear();
    if (e - s > share)
      for (std::size_t g = 0; g + 1 < static_cast<std::size_t>(e - s); ++g)
        losses.push_back(merge_loss(cells, static_cast<std::size_t>(e - s), g));
    while (static_cast<int>(bounds.size()) - 1 > share) {
      std::size_t best = 0;
      int best_edge = 0;
      for (std::size_t g = 0; g < losses.size(); ++g) {
        const int edge = std::min(bounds[g + 1], e - s - bounds[g + 1]);
        if (g == 0 || losses[g] < losses[best] || (losses[g] == losses[best] && edge < best_edge)) {
          best = g;
          best_edge = edge;
        }
      }
      std::uint8_t* into = cells.block(best);
      const std::uint8_t* from = cells.block(best + 1);
      for (int l = 0; l < lines; ++l) into[l] = joined(into[l], from[l]);
      const auto row = [&](std::size_t g) {
        return cells.value.begin() + static_cast<std::ptrdiff_t>(g * cells.width());
      };
      cells.value.erase(row(best + 1), row(best + 2));
      bounds.erase(bounds.begin() + static_cast<std::ptrdiff_t>(best) + 1);
      losses.erase(losses.begin() + static_cast<std::ptrdiff_t>(best));
      const std::size_t blocks = bounds.size() - 1;
      if (static_cast<int>(blocks) == share) break;
      for (std::size_t g = best < 2 ? 0 : best - 2; g <= best + 1 && g < losses.size(); ++g)
        losses[g] = merge_loss(cells, blocks, g);
    }
    const std::uint8_t* last = cells.block(bounds.size() - 2);
    std::copy(last, last + lines, cells.before.begin());
    cells.value.resize(static_cast<std::size_t>(cell) * lines);
    bounds.pop_back();
    for (const int g : bounds) starts.push_back(s + g);
  }
  starts.push_back(n);
  return starts;
}

std::vector<std::uint8_t> shrink(RasterView image, int width, int height) {
  const CellGround ground(image);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  const std::vector<int> xs = axis_blocks(image, ground, true, width);
  const std::vector<int> ys = axis_blocks(image, ground, false, height);
  for (int y = 0; y < height; ++y) {
    const int y0 = ys[y], y1 = std::max(ys[y + 1], y0 + 1);
    for (int x = 0; x < width; ++x) {
      const int x0 = xs[x], x1 = std::max(xs[x + 1], x0 + 1);
      const std::size_t cell = ground.index(x0, y0);
      const int bg = ground.colour[cell];
      unsigned present = 0;  // one bit per colour
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) present |= 1u << image.at(xx, yy);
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
    enlarge_line({&mid[x], &mid_out[x], width}, h0, {&out[x], &out_out[x], width}, height, count,
                 runs);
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

#include "pc/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// Pen and line arithmetic in 64 bits: a count of up to 999,999 on a pen anywhere in int
// cannot overflow there; the pen itself saturates at the int range.
int saturate(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Steps i of [lo, hi] where start + i * step lies in [0, size): clips a run to one axis.
void clip_axis(long long start, int step, int size, long long& lo, long long& hi) {
  if (step == 0) {
    if (start < 0 || start >= size) hi = lo - 1;
    return;
  }
  const long long first = step > 0 ? -start : start - (size - 1);
  const long long last = step > 0 ? size - 1 - start : start;
  lo = std::max(lo, first);
  hi = std::min(hi, last);
}

// A run of n + 1 pixels from (x, y) in the direction (sx, sy): every line the drawing
// commands make is horizontal, vertical or diagonal. Only the part on the screen is drawn.
void draw_run(long long x, long long y, int sx, int sy, long long n) {
  Screen& s = screen();
  const int colour = s.foreground();
  long long lo = 0, hi = n;
  clip_axis(x, sx, kWidth, lo, hi);
  clip_axis(y, sy, kHeight, lo, hi);
  for (long long i = lo; i <= hi; ++i)
    s.set_pixel(static_cast<int>(x + i * sx), static_cast<int>(y + i * sy), colour);
}

int direction(long long from, long long to) { return from < to ? 1 : from > to ? -1 : 0; }

// From a to b, both ends included; b lies on a row, column or diagonal through a.
void draw_line(Point a, Point b) {
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  draw_run(a.x, a.y, direction(a.x, b.x), direction(a.y, b.y),
           std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy));
}

// The y of the midpoint circle of radius r > 0 at x in its first octant. The walk's
// decision value at x is (x+1)^2 + y^2 - y - r^2, which makes y the largest with
// x^2 + y^2 - y < r^2. Unsigned: r^2 for r up to about 3e9 fits.
long long octant_y(long long r, long long x) {
  using U = unsigned long long;
  const U t = static_cast<U>(r) * static_cast<U>(r) - static_cast<U>(x) * static_cast<U>(x);
  // The rounded root is that y; the loops only mend a root off by rounding.
  auto y = static_cast<U>(std::sqrt(static_cast<long double>(t)) + 0.5L);
  while (y > 0 && y * (y - 1) >= t) --y;
  while ((y + 1) * y < t) ++y;
  return static_cast<long long>(y);
}

[[noreturn]] void illegal_function_call(const std::string& what) {
  throw FatalError("Illegal function call (" + what + ")");
}

}  // namespace

void set_screen_mode(int mode) {
  if (mode != kTextMode && mode != kGraphicsMode)
    illegal_function_call("screen mode " + std::to_string(mode));
  if (mode == screen().mode()) return;
  screen().reset(mode);
}

void draw_box(Point p1, Point p2) {
  draw_line(p1, {p2.x, p1.y});
  draw_line({p2.x, p1.y}, p2);
  draw_line(p2, {p1.x, p2.y});
  draw_line({p1.x, p2.y}, p1);
}

void flood_fill(Point seed, int fill, int border) {
  Screen& s = screen();
  auto inside = [](int x, int y) { return Screen::on_raster(x, y); };
  if (!inside(seed.x, seed.y) || s.pixel(seed.x, seed.y) == (border & 15)) return;
  // Scanline fill over everything not of the border colour; `seen` keeps it from going
  // round in circles where the region already holds the fill colour.
  std::vector<bool> seen(static_cast<std::size_t>(kWidth) * kHeight);
  auto open = [&](int x, int y) {
    return inside(x, y) && !seen[y * kWidth + x] && s.pixel(x, y) != (border & 15);
  };
  std::vector<Point> stack{seed};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (!open(x, y)) continue;
    int left = x, right = x;
    while (open(left - 1, y)) --left;
    while (open(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[y * kWidth + i] = true;
      s.set_pixel(i, y, fill);
    }
    for (int ny : {y - 1, y + 1}) {
      for (int i = left; i <= right; ++i) {
        if (!open(i, ny)) continue;
        stack.push_back({i, ny});
        while (i <= right && open(i, ny)) ++i;  // one seed per run
      }
    }
  }
}

void plot_point(Point p) {
  screen().set_pixel(p.x, p.y, screen().foreground());
  machine().pen() = p;
}

void draw_path(std::string_view commands) {
  Point& pen = machine().pen();
  std::size_t i = 0;
  while (i < commands.size()) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    if (letter == ' ' || letter == ';') continue;
    std::size_t digits_end = i;
    while (digits_end < commands.size() &&
           std::isdigit(static_cast<unsigned char>(commands[digits_end])))
      ++digits_end;
    if (digits_end - i > 6)
      illegal_function_call("path count in \"" + std::string(commands) + "\"");
    const int n = digits_end == i ? 1 : std::stoi(std::string(commands.substr(i, digits_end - i)));
    i = digits_end;
    int dx = 0, dy = 0;
    switch (letter) {
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1, dy = -1; break;
      case 'F': dx = 1, dy = 1; break;
      case 'G': dx = -1, dy = 1; break;
      case 'H': dx = -1, dy = -1; break;
      default: illegal_function_call("path \"" + std::string(commands) + "\"");
    }
    draw_run(pen.x, pen.y, dx, dy, n);
    pen = {saturate(static_cast<long long>(pen.x) + dx * n),
           saturate(static_cast<long long>(pen.y) + dy * n)};
  }
}

void draw_circle(Point centre, double radius) {
  machine().pen() = centre;
  if (!(radius >= -0.5)) return;  // no pixel for a negative radius, nor for NaN
  // A circle that cannot reach the screen is not drawn at all; that also keeps the radius
  // (at most the farthest corner, about 3e9) within the arithmetic below. The distances are
  // square roots, not hypot, which would page in libm code for a bound 2 px wide anyway.
  const double far_x = std::max(std::abs(centre.x + 0.0), std::abs(centre.x - (kWidth - 1.0)));
  const double far_y = std::max(std::abs(centre.y + 0.0), std::abs(centre.y - (kHeight - 1.0)));
  if (radius > std::sqrt(far_x * far_x + far_y * far_y) + 2) return;
  const double near_x = std::max({0.0, -(centre.x + 0.0), centre.x - (kWidth - 1.0)});
  const double near_y = std::max({0.0, -(centre.y + 0.0), centre.y - (kHeight - 1.0)});
  if (radius < std::sqrt(near_x * near_x + near_y * near_y) - 2) return;

  Screen& s = screen();
  const int colour = s.foreground();
  const long long r = std::llround(radius);
  const long long cx = centre.x, cy = centre.y;
  auto plot = [&](long long x, long long y) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
      s.set_pixel(static_cast<int>(x), static_cast<int>(y), colour);
  };
  if (r <= 0) {
    if (r == 0) plot(cx, cy);
    return;
  }
  // The midpoint circle, one octant (x from 0 while x <= y) mirrored eight ways. Its y at
  // each x has a closed form, so only the columns that can land on the screen are visited.
  auto plot8 = [&](long long x) {
    const long long y = octant_y(r, x);
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        plot(cx + sx * x, cy + sy * y);
        plot(cx + sx * y, cy + sy * x);
      }
  };
  long long last = 0;  // the octant's last x: the largest with x <= y
  for (long long lo = 0, hi = r; lo <= hi;) {
    const long long mid = lo + (hi - lo) / 2;
    if (mid <= octant_y(r, mid)) {
      last = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Every point's x (or, mirrored, its y) is cx +- x (cy +- x): on the screen only for
  // these runs of x.
  auto visit = [&](long long from, long long to) {
    for (long long x = std::max(from, 0LL); x <= std::min(to, last); ++x) plot8(x);
  };
  visit(-cx, kWidth - 1 - cx);
  visit(cx - (kWidth - 1), cx);
  visit(-cy, kHeight - 1 - cy);
  visit(cy - (kHeight - 1), cy);
}

int cell_row(Point p) { return (p.y >= 0 ? p.y : p.y - (kCellHeight - 1)) / kCellHeight + 1; }
int cell_column(Point p) { return (p.x >= 0 ? p.x : p.x - (kCellWidth - 1)) / kCellWidth + 1; }

void mark_cell(int row, int column, CellSymbol symbol) { screen().mark_cell(row, column, symbol); }

}  // namespace lumenohm

/*
 * Draws on the one shared screen, pixel by pixel. Lines, boxes, paths, circles and points take the
 * screen's current foreground colour, while a fill is given its own. Paths start at the shared
 * graphics pen and leave it where they end; points and circles also move it, but boxes and fills
 * do not, so the order of calls decides where a path begins. Unknown modes and malformed paths end
 * in a FatalError.
 */
#include "platform/graphics.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics_state.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace lumenohm {

namespace {

// Bresenham's line in any direction, both ends included. dy is kept negative so that one error
// term serves both axes, and a step may move along both: (0,0) to (2,1) sets (0,0), (1,1) and
// (2,1).
void draw_line(Point a, Point b) {
  Screen& s = screen();
  const int colour = s.foreground();
  const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  for (int err = dx + dy;;) {
    s.set_pixel(a.x, a.y, colour);
    if (a.x == b.x && a.y == b.y) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, a.x += sx;
    if (e2 <= dx) err += dx, a.y += sy;
  }
}

[[noreturn]] void illegal_function_call(const std::string& what) {
  throw FatalError("Illegal function call (" + what + ")");
}

}  // namespace

Point& graphics_pen() {
  static Point pen;
  return pen;
}

void set_screen_mode(int mode) {
  if (mode != kTextMode && mode != kGraphicsMode)
    illegal_function_call("screen mode " + std::to_string(mode));
  // Asking for the current mode does not reset the screen.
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
  auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; };
  // A seed off the screen or on the border colour fills nothing. The border is cut to its low four
  // bits before comparing.
  if (!inside(seed.x, seed.y) || s.pixel(seed.x, seed.y) == (border & 15)) return;
  // Scanline fill over everything not of the border colour; `seen` keeps it from going
  // round in circles where the region already holds the fill colour.
  std::vector<bool> seen(static_cast<std::size_t>(kWidth) * kHeight);
  // The bounds test comes first, so neither `seen` nor the screen is read outside the picture.
  auto open = [&](int x, int y) {
    return inside(x, y) && !seen[y * kWidth + x] && s.pixel(x, y) != (border & 15);
  };
  std::vector<Point> stack{seed};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    // A run reached from several neighbours can be stacked more than once; the later copies are
    // dropped here.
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
  graphics_pen() = p;
}

void draw_path(std::string_view commands) {
  Point& pen = graphics_pen();
  std::size_t i = 0;
  while (i < commands.size()) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    if (letter == ' ' || letter == ';') continue;
    std::size_t digits_end = i;
    while (digits_end < commands.size() && std::isdigit(static_cast<unsigned char>(commands[digits_end])))
      ++digits_end;
    // At most six digits, so that std::stoi cannot overflow an int.
    if (digits_end - i > 6) illegal_function_call("path count in \"" + std::string(commands) + "\"");
    // A letter without a number moves one pixel. From (20,20), "R10E5" goes to (30,20) and then
    // (35,15): a diagonal's count applies to both axes.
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
    const Point to{pen.x + dx * n, pen.y + dy * n};
    draw_line(pen, to);
    // The pen moves after each stroke, so when a later command is illegal the earlier strokes stay
    // drawn and the pen stays at their end.
    pen = to;
  }
}

void draw_circle(Point centre, double radius) {
  Screen& s = screen();
  const int colour = s.foreground();
  const int r = static_cast<int>(std::lround(radius));
  auto plot8 = [&](int x, int y) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        s.set_pixel(centre.x + sx * x, centre.y + sy * y, colour);
        s.set_pixel(centre.x + sx * y, centre.y + sy * x, colour);
      }
  };
  // Midpoint circle: the eight octants from one.
  for (int x = 0, y = r, d = 1 - r; x <= y; ++x) {
    // The sign of d tells whether y stays or steps inwards for the next x. Radius 3 plots (0,3),
    // (1,3) and (2,2), each mirrored eight ways.
    plot8(x, y);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
  }
  // The pen ends at the centre, even when a negative radius has drawn nothing.
  graphics_pen() = centre;
}

}  // namespace lumenohm

#include "tests/support/harness/circuit_structure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace lumenohm::testing {

namespace {

// Where each part is looked for: its own pixels and a cell's margin on the side its cell
// rendition may stand, clear of the labels and of the other parts.
constexpr Rect kTerminal{298, 64, 322, 81};
constexpr Rect kZigzag{296, 104, 324, 182};
constexpr Rect kLed{294, 204, 326, 246};
constexpr Rect kArrows{324, 190, 352, 238};
constexpr Rect kGround{290, 264, 330, 324};
constexpr Rect kArrowHead{266, 70, 296, 104};

bool on(const LineMask& m, int x, int y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.at(x, y);
}

struct Run {
  int x0, x1;  // inclusive
  int width() const { return x1 - x0 + 1; }
};

std::vector<Run> runs(const LineMask& m, Rect r, int y) {
  std::vector<Run> out;
  for (int x = r.x0; x < r.x1; ++x) {
    if (!on(m, x, y)) continue;
    if (!out.empty() && out.back().x1 == x - 1) out.back().x1 = x;
    else out.push_back({x, x});
  }
  return out;
}

// From the leftmost line pixel to the rightmost on row y; 0 for none.
int extent(const LineMask& m, Rect r, int y) {
  const std::vector<Run> rs = runs(m, r, y);
  return rs.empty() ? 0 : rs.back().x1 - rs.front().x0 + 1;
}

int longest_run(const LineMask& m, Rect r, int y) {
  int best = 0;
  for (const Run& run : runs(m, r, y)) best = std::max(best, run.width());
  return best;
}

std::string text(const char* format, auto... values) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

PartShape terminal(const LineMask& m) {
  // Flood the background from the area's edge; what it cannot reach is enclosed.
  const Rect r = kTerminal;
  const int w = r.width(), h = r.height();
  std::vector<std::uint8_t> reached(static_cast<std::size_t>(w) * h);
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < r.x0 || y < r.y0 || x >= r.x1 || y >= r.y1 || on(m, x, y)) return;
    std::uint8_t& seen = reached[static_cast<std::size_t>(y - r.y0) * w + (x - r.x0)];
    if (seen) return;
    seen = 1;
    todo.emplace_back(x, y);
  };
  for (int x = r.x0; x < r.x1; ++x) visit(x, r.y0), visit(x, r.y1 - 1);
  for (int y = r.y0; y < r.y1; ++y) visit(r.x0, y), visit(r.x1 - 1, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  int hole = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (!on(m, x, y) && !reached[static_cast<std::size_t>(y - r.y0) * w + (x - r.x0)]) ++hole;
  return {"terminal", hole > 0, text("a hole of %d px", hole)};
}

PartShape zigzag(const LineMask& m) {
  // Follow one thin line down, row by row; a row of two lines or of a wide piece ends the
  // stretch, and so does a jump sideways or a break of more than a few rows (the ASCII
  // strokes of a 7-bit terminal leave one between cells). A turn is a swing of more than
  // 3 px back from the farthest point the line reached in its last direction.
  constexpr int kThin = 5, kStep = 3, kSwing = 3, kBreak = 6;
  int best = 0, best_height = 0;
  int turns = 0, height = 0, direction = 0, gap = 0;
  double last = 0, extreme = 0, lowest = 0, highest = 0;
  for (int y = kZigzag.y0; y < kZigzag.y1; ++y) {
    const std::vector<Run> rs = runs(m, kZigzag, y);
    if (rs.empty() && height > 0 && ++gap <= kBreak) continue;
    const bool thin = rs.size() == 1 && rs[0].width() <= kThin;
    const double centre = thin ? (rs[0].x0 + rs[0].x1) / 2.0 : 0;
    if (!thin || (height > 0 && std::abs(centre - last) > kStep + gap)) height = 0;
    gap = 0;
    if (!thin) continue;
    if (height == 0) turns = 0, direction = 0, lowest = highest = centre;
    ++height;
    last = centre;
    if (direction == 0) {  // until the line has gone one way by more than a swing
      lowest = std::min(lowest, centre), highest = std::max(highest, centre);
      if (centre > lowest + kSwing) direction = 1, extreme = centre;
      if (centre < highest - kSwing) direction = -1, extreme = centre;
    } else if ((centre - extreme) * direction > 0) {
      extreme = centre;
    } else if ((extreme - centre) * direction > kSwing) {
      ++turns, direction = -direction, extreme = centre;
    }
    if (turns > best || (turns == best && height > best_height)) best = turns, best_height = height;
  }
  return {"zigzag", best >= 3, text("%d turns along a thin line %d px long", best, best_height)};
}

PartShape led(const LineMask& m) {
  // The bar: a row with a run of 12 px or more. Above it, within 18 rows: an apex (a row at
  // most 6 px across: a scaled picture blurs it into the bar) that rows at least twice as
  // wide, and 6 px or more, narrow down to row by row.
  for (int bar = kLed.y0 + 4; bar < kLed.y1; ++bar) {
    if (longest_run(m, kLed, bar) < 12) continue;
    for (int apex = bar - 1; apex >= std::max(kLed.y0, bar - 18); --apex) {
      const int at_apex = extent(m, kLed, apex);
      if (at_apex == 0 || at_apex > 6) continue;
      int widest = at_apex;
      for (int y = apex - 1; y >= std::max(kLed.y0, apex - 14); --y) {
        const int e = extent(m, kLed, y);
        if (e < extent(m, kLed, y + 1) || e == 0) break;
        widest = e;
      }
      if (widest >= 6 && widest >= 2 * at_apex)
        return {"led", true,
                text("narrows from %d px to %d at y %d, bar of %d px at y %d", widest, at_apex,
                     apex, longest_run(m, kLed, bar), bar)};
    }
  }
  return {"led", false, "no shape narrowing to an apex above a bar"};
}

PartShape arrows(const LineMask& m) {
  // Strokes: the 8-connected pieces of line of 4 px or more. A stroke rises to the right
  // when its top rows lie right of its bottom rows.
  const Rect r = kArrows;
  const int w = r.width();
  std::vector<int> label(static_cast<std::size_t>(w) * r.height(), 0);
  int rising = 0, pieces = 0;
  for (int y0 = r.y0; y0 < r.y1; ++y0)
    for (int x0 = r.x0; x0 < r.x1; ++x0) {
      if (!on(m, x0, y0) || label[static_cast<std::size_t>(y0 - r.y0) * w + (x0 - r.x0)]) continue;
      ++pieces;
      std::vector<std::pair<int, int>> piece{{x0, y0}}, todo{{x0, y0}};
      label[static_cast<std::size_t>(y0 - r.y0) * w + (x0 - r.x0)] = pieces;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < r.x0 || v < r.y0 || u >= r.x1 || v >= r.y1 || !on(m, u, v)) continue;
            int& l = label[static_cast<std::size_t>(v - r.y0) * w + (u - r.x0)];
            if (l) continue;
            l = pieces;
            piece.emplace_back(u, v);
            todo.emplace_back(u, v);
          }
      }
      if (piece.size() < 4) continue;
      int top = r.y1, bottom = r.y0, left = r.x1, right = r.x0;
      for (auto [x, y] : piece)
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
        right = std::max(right, x);
      if (bottom - top < 2 || right - left < 2) continue;
      // The mean x of the top third against that of the bottom third.
      const int third = std::max(1, (bottom - top + 1) / 3);
      double top_x = 0, bottom_x = 0;
      int top_n = 0, bottom_n = 0;
      for (auto [x, y] : piece) {
        if (y < top + third) top_x += x, ++top_n;
        if (y > bottom - third) bottom_x += x, ++bottom_n;
      }
      if (top_x / top_n > bottom_x / bottom_n + 1) ++rising;
    }
  return {"arrows", rising >= 2, text("%d strokes rising to the right", rising)};
}

PartShape ground(const LineMask& m) {
  // A bar: consecutive rows with a run of 5 px or more; its length the longest run.
  std::vector<int> bars;
  bool in_bar = false;
  for (int y = kGround.y0; y < kGround.y1; ++y) {
    const int run = longest_run(m, kGround, y);
    if (run >= 5) {
      if (!in_bar) bars.push_back(0);
      bars.back() = std::max(bars.back(), run);
    }
    in_bar = run >= 5;
  }
  bool narrowing = bars.size() >= 3;
  for (std::size_t i = 1; i < bars.size(); ++i) narrowing = narrowing && bars[i] < bars[i - 1];
  std::string found = text("%zu bars:", bars.size());
  for (int b : bars) found += text(" %d", b);
  return {"ground", narrowing, found};
}

PartShape arrow_head(const LineMask& m) {
  // The top row of the arrow at most 4 px across, 6 px or more within 10 rows under it, and a
  // thin shaft going on down out of the area.
  const Rect r = kArrowHead;
  int top = r.y0;
  while (top < r.y1 && extent(m, r, top) == 0) ++top;
  if (top >= r.y1) return {"arrow_head", false, "no arrow"};
  int widest = 0;
  for (int y = top; y < std::min(r.y1, top + 10); ++y) widest = std::max(widest, extent(m, r, y));
  const int at_top = extent(m, r, top), shaft = extent(m, r, r.y1 - 1);
  const bool ok = at_top <= 4 && widest >= 6 && shaft > 0 && shaft <= 3;
  return {
      "arrow_head", ok,
      text("%d px at its top (y %d), %d px below, a shaft of %d px", at_top, top, widest, shaft)};
}

}  // namespace

std::vector<PartShape> circuit_shapes(const LineMask& lines) {
  return {terminal(lines), zigzag(lines), led(lines),
          arrows(lines),   ground(lines), arrow_head(lines)};
}

std::string format_shapes(const std::vector<PartShape>& shapes) {
  std::string out;
  for (const PartShape& s : shapes)
    out += text("%-11.*s %-4s %s\n", int(s.part.size()), s.part.data(), s.ok ? "yes" : "NO",
                s.found.c_str());
  return out;
}

}  // namespace lumenohm::testing

#include "present/circuit_diagram.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cycle/cycle_state.h"
#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "pc/pc_colours.h"
#include "pc/screen.h"

namespace lumenohm {

namespace {

// ---- the circuit's parts ----
// Each part is a few pixels across, smaller than a text cell, so displays that show this
// screen as characters get each part drawn by hand for the cell grid, as a small icon is: a
// zigzag of alternating strokes, a triangle on its bar, arrows, a ring, bars narrowing down.
// A part is placed once, at its origin: its pen strokes and its cells both hang from it, and a
// test finds each symbol's shape in the pixels of its cell, so a part moved without its cells
// (or the cells without the part) does not pass. The circuit's vertical line, x 310, lies in
// one cell column; every part on it is centred on that column's middle, where the wire's
// character draws it, so the parts and the wire meet.

using enum CellSymbol;

// What the pen draws: from a point given from the part's origin, through pen commands
// separated by spaces. A lead is a wire from the part; its cells are the wire's.
struct Stroke {
  Point from;
  std::string_view path;
  bool lead = false;
};

// A cell the part stands for, `rows` down and `columns` across from its origin's cell. The
// part's other cells, as far as its strokes (but its leads) reach, show background: its
// pixels spill into cells its symbols leave to a neighbour.
struct Mark {
  int rows, columns;
  CellSymbol symbol;
};

struct Part {
  Point origin;
  std::vector<Stroke> strokes;
  double circle_radius = 0;  // a circle round the origin, as well
  std::vector<Mark> marks;
};

Point offset(Point origin, Point by) { return {origin.x + by.x, origin.y + by.y}; }

const std::vector<Part>& circuit_parts() {
  static const std::vector<Part> parts = {
      // Resistor: four teeth down from its top, alternating, one a row as the rows allow; the
      // wire up to the terminal and down to the LED.
      {{310, 112},
       {{{0, 0}, "U40", true}, {{0, 60}, "E5 H10 E10 H10 E10 H10 E5"}, {{0, 60}, "D40", true}},
       0,
       {{0, 0, kZigzagOutRight},
        {1, 0, kZigzagOutLeft},
        {2, 0, kZigzagOutRight},
        {3, 0, kZigzagOutLeft}}},
      // LED, at its triangle's apex: the bar, the triangle tip down on it, the wire on to
      // ground. In cells the triangle is on the wire, its apex on its bar, which its flanks
      // carry on; its top half in the row above, where the display can draw it so.
      {{310, 222},
       {{{-10, 0}, "R20"}, {{0, 0}, "H10 R20 G10"}, {{0, 0}, "D50", true}},
       0,
       {{-1, -1, kDiodeTopLeft},
        {-1, 0, kDiodeTop},
        {-1, 1, kDiodeTopRight},
        {0, -1, kDiodeBarLeft},
        {0, 0, kDiode},
        {0, 1, kDiodeBarRight}}},
      // Light arrows, from the middle of the upper one's shaft: each shaft, then its head's two
      // strokes from the tip; in cells each at the middle of its shaft, the head right of it.
      {{335, 205},
       {{{-5, 5}, "E10"},
        {{5, -5}, "L5"},
        {{5, -5}, "D5"},
        {{-5, 20}, "E10"},
        {{5, 10}, "L5"},
        {{5, 10}, "D5"}},
       0,
       {{0, 0, kLightArrow},
        {0, 1, kLightArrowHead},
        {1, 0, kLightArrow},
        {1, 1, kLightArrowHead}}},
      // Ground, from the middle of its long bar: three bars narrowing down. In cells the long
      // bar along the foot of the row above, the wire arriving in its middle, the shorter two
      // under it.
      {{310, 272},
       {{{-10, 0}, "R20"}, {{-7, 5}, "R14"}, {{-4, 10}, "R8"}},
       0,
       {{-1, -2, kGroundLongEndLeft},
        {-1, -1, kGroundLongLeft},
        {-1, 0, kGroundLongWire},
        {-1, 1, kGroundLongRight},
        {-1, 2, kGroundLongEndRight},
        {0, -1, kGroundMiddleLeft},
        {0, 0, kGroundMiddle},
        {0, 1, kGroundMiddleRight},
        {1, 0, kGroundShort}}},
      // Current arrow, at its tip: the head, and the shaft down from it.
      {{280, 80},
       {{{0, 0}, "G5"}, {{0, 0}, "F5"}, {{0, 0}, "D100", true}},
       0,
       {{0, 0, kArrowTipUp}}},
      // The supply terminal: the ring at the circle's centre (drawn last, as ever: the pen
      // stays at its centre).
      {{310, 68}, {}, 3.0, {{0, 0, kTerminal}}},
  };
  return parts;
}

// The result box: a frame, black inside, and its divider; in cells its frame's lines on the
// cells along its edge.
struct FramedBox {
  Point top_left, bottom_right;
  Stroke divider;  // from the top left
};
constexpr FramedBox kResultBox{{8, 65}, {170, 133}, {{52, 0}, "D67"}};

// The pixels a set of points spans, corners included.
struct Extent {
  Point top_left{kWidth, kHeight}, bottom_right{-1, -1};
  void add(Point p) {
    top_left = {std::min(top_left.x, p.x), std::min(top_left.y, p.y)};
    bottom_right = {std::max(bottom_right.x, p.x), std::max(bottom_right.y, p.y)};
  }
};

// Draws the stroke, command by command, and gives the points it passes.
Extent draw_stroke(Point origin, const Stroke& stroke) {
  Extent e;
  plot_point(offset(origin, stroke.from));
  e.add(machine().pen());
  std::string_view rest = stroke.path;
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    draw_path(rest.substr(0, end));
    e.add(machine().pen());
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return e;
}

// ---- the circuit in character cells ----

class CellRendition {
 public:
  // The cells the part's body spans show background unless one of its marks draws them.
  void part(const Extent& body, Point origin, const std::vector<Mark>& marks) {
    for (int r = cell_row(body.top_left); r <= cell_row(body.bottom_right); ++r)
      for (int k = cell_column(body.top_left); k <= cell_column(body.bottom_right); ++k)
        take(r, k, kEmpty);
    for (const Mark& m : marks)
      take(cell_row(origin) + m.rows, cell_column(origin) + m.columns, m.symbol);
  }
  // A vertical wire along `lead`, in the cells no part took.
  void wire(const Extent& lead) {
    const int column = cell_column(lead.top_left);
    for (int r = cell_row(lead.top_left); r <= cell_row(lead.bottom_right); ++r)
      if (taken(r, column) == kNone) take(r, column, kWire);
  }
  // A box with a divider down it at `divider_x`: its frame on the cells of its edges and the
  // inside in the cells within, so that neither stands off the other by the part of a cell the
  // box's lines lie in.
  void framed_box(Point top_left, Point bottom_right, int divider_x) {
    const int top = cell_row(top_left), bottom = cell_row(bottom_right);
    const int left = cell_column(top_left), right = cell_column(bottom_right);
    const int divider = cell_column({divider_x, top_left.y});
    for (int r = top; r <= bottom; ++r) {
      for (int k = left; k <= right; ++k) {
        const bool edge_row = r == top || r == bottom;
        CellSymbol s = kFrameInside;
        if (edge_row && (k == left || k == right))
          s = r == top ? (k == left ? kFrameTopLeft : kFrameTopRight)
                       : (k == left ? kFrameBottomLeft : kFrameBottomRight);
        else if (edge_row)
          s = k == divider ? (r == top ? kFrameDividerTop : kFrameDividerBottom)
                           : kFrameTopOrBottom;
        else if (k == left || k == right || k == divider) s = kFrameSide;
        take(r, k, s);
      }
    }
  }
  // In white, on black as the result box's inside, whatever colours the screen had.
  void mark() const {
    const int fg = screen().foreground(), bg = screen().background();
    set_color(kWhite, kBlack);
    for (int r = 1; r <= kGraphicsRows; ++r)
      for (int k = 1; k <= kColumns; ++k)
        if (taken(r, k) != kNone) mark_cell(r, k, taken(r, k));
    set_color(fg, bg);
  }

 private:
  static bool inside(int r, int k) {
    return r >= 1 && r <= kGraphicsRows && k >= 1 && k <= kColumns;
  }
  CellSymbol taken(int r, int k) const { return inside(r, k) ? cells_[index(r, k)] : kNone; }
  void take(int r, int k, CellSymbol s) {
    if (inside(r, k)) cells_[index(r, k)] = s;
  }
  static std::size_t index(int r, int k) {
    return static_cast<std::size_t>((r - 1) * kColumns + k - 1);
  }
  std::array<CellSymbol, static_cast<std::size_t>(kColumns) * kGraphicsRows> cells_{};
};

void draw_result_box(CellRendition& cells) {
  const FramedBox& box = kResultBox;
  draw_box(box.top_left, box.bottom_right);
  flood_fill(offset(box.top_left, {1, 1}), kBlack, kWhite);
  draw_stroke(box.top_left, box.divider);
  cells.framed_box(box.top_left, box.bottom_right, box.top_left.x + box.divider.from.x);
}

// Each part's strokes, then its cells; the wires' cells last, in the cells the parts left.
void draw_parts(CellRendition& cells) {
  std::vector<Extent> leads;
  for (const Part& part : circuit_parts()) {
    Extent body;
    for (const Stroke& stroke : part.strokes) {
      const Extent e = draw_stroke(part.origin, stroke);
      if (stroke.lead) {
        leads.push_back(e);
      } else {
        body.add(e.top_left);
        body.add(e.bottom_right);
      }
    }
    if (part.circle_radius > 0) {
      draw_circle(part.origin, part.circle_radius);
      const int r = static_cast<int>(part.circle_radius);
      body.add(offset(part.origin, {-r, -r}));
      body.add(offset(part.origin, {r, r}));
    }
    cells.part(body, part.origin, part.marks);
  }
  for (const Extent& lead : leads) cells.wire(lead);
}

}  // namespace

void draw_circuit_diagram() {
  if (cycle_state().start_over) return;
  set_screen_mode(kGraphicsMode);
  set_color(kWhite);

  draw_box({1, 18}, {638, 463});  // outer frame, filled blue
  flood_fill({2, 19}, kBlue, kWhite);
  CellRendition cells;
  draw_result_box(cells);
  draw_parts(cells);
  cells.mark();  // after the last pixel: drawing in a cell takes its mark back

  print_at(9, 42, "R");
  print_at(4, 39, "V");
  print_at(9, 34, "I");
}

}  // namespace lumenohm

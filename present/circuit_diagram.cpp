#include "present/circuit_diagram.h"

#include <array>
#include <initializer_list>

#include "cycle/cycle_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/pc_colours.h"
#include "platform/screen.h"

namespace lumenohm {

namespace {

void path_from(Point start, std::initializer_list<const char*> commands) {
  plot_point(start);
  for (const char* c : commands) draw_path(c);
}

// ---- the circuit in character cells ----
// Each part is a few pixels across, smaller than a text cell, so displays that show this
// screen as characters get each part drawn by hand for the cell grid, as a small icon is: a
// zigzag of alternating strokes, a triangle on its bar, arrows, a ring, bars narrowing down.
// Every rendition hangs from a point of its part, given in the drawing's own coordinates, and
// a test finds each symbol's shape in the pixels of its cell: a part moved without its cells
// (or the cells without the part) does not pass. The circuit's vertical line, x 310, lies in
// one cell column; every part on it is centred on that column's middle, where the wire's
// character draws it, so the parts and the wire meet.

using enum CellSymbol;

// A symbol `rows` down and `columns` across from the cell of the part's anchor point.
struct Mark {
  int rows, columns;
  CellSymbol symbol;
};

class CellRendition {
 public:
  // The part's cells from `top_left` to `bottom_right` (pixels) show background unless a
  // mark draws them: the part's pixels spill into cells its symbols leave to a neighbour.
  void part(Point top_left, Point bottom_right, Point anchor, std::initializer_list<Mark> marks) {
    for (int r = cell_row(top_left); r <= cell_row(bottom_right); ++r)
      for (int k = cell_column(top_left); k <= cell_column(bottom_right); ++k) take(r, k, kEmpty);
    for (const Mark& m : marks)
      take(cell_row(anchor) + m.rows, cell_column(anchor) + m.columns, m.symbol);
  }
  // A vertical wire from `top` down to `bottom`, in the cells no part took.
  void wire(Point top, Point bottom) {
    for (int r = cell_row(top); r <= cell_row(bottom); ++r)
      if (taken(r, cell_column(top)) == kNone) take(r, cell_column(top), kWire);
  }
  // A box from `top_left` to `bottom_right` with a divider down it at `divider_x`: its frame
  // on the cells of its edges and the inside in the cells within, so that neither stands off
  // the other by the part of a cell the box's lines lie in.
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
          s = k == divider ? (r == top ? kFrameDividerTop : kFrameDividerBottom) : kFrameTopOrBottom;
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

void mark_circuit_cells() {
  CellRendition c;
  // The result box: white frame, black inside, its divider.
  c.framed_box({8, 65}, {170, 133}, 60);
  // Terminal: the ring at the circle's centre.
  c.part({307, 65}, {313, 71}, {310, 68}, {{0, 0, kTerminal}});
  // Resistor: four teeth down from its top, alternating, one a row as the rows allow.
  c.part({305, 112}, {315, 172}, {310, 112},
         {{0, 0, kZigzagOutRight}, {1, 0, kZigzagOutLeft}, {2, 0, kZigzagOutRight}, {3, 0, kZigzagOutLeft}});
  // LED: the triangle on the wire, its apex on its bar, which its flanks carry on; its top
  // half in the row above, where the display can draw it so.
  c.part({300, 212}, {320, 222}, {310, 222},
         {{-1, -1, kDiodeTopLeft},
          {-1, 0, kDiodeTop},
          {-1, 1, kDiodeTopRight},
          {0, -1, kDiodeBarLeft},
          {0, 0, kDiode},
          {0, 1, kDiodeBarRight}});
  // Light arrows: each at the middle of its shaft, the head right of it.
  c.part({330, 200}, {340, 225}, {335, 205},
         {{0, 0, kLightArrow},
          {0, 1, kLightArrowHead},
          {1, 0, kLightArrow},
          {1, 1, kLightArrowHead}});
  // Ground: the long bar along the foot of the row above, the wire arriving in its middle,
  // the shorter two under it.
  c.part({300, 272}, {320, 282}, {310, 272},
         {{-1, -2, kGroundLongEndLeft},
          {-1, -1, kGroundLongLeft},
          {-1, 0, kGroundLongWire},
          {-1, 1, kGroundLongRight},
          {-1, 2, kGroundLongEndRight},
          {0, -1, kGroundMiddleLeft},
          {0, 0, kGroundMiddle},
          {0, 1, kGroundMiddleRight},
          {1, 0, kGroundShort}});
  // Current arrow: the head at its tip.
  c.part({275, 80}, {285, 85}, {280, 80}, {{0, 0, kArrowTipUp}});
  c.wire({310, 72}, {310, 271});
  c.wire({280, 80}, {280, 180});
  c.mark();
}

}  // namespace

void draw_circuit_diagram() {
  if (cycle_state().start_over) return;
  set_screen_mode(kGraphicsMode);
  set_color(kWhite);

  draw_box({1, 18}, {638, 463});  // outer frame, filled blue
  flood_fill({2, 19}, kBlue, kWhite);
  draw_box({8, 65}, {170, 133});  // result box, black inside
  flood_fill({9, 66}, kBlack, kWhite);
  path_from({60, 65}, {"D67"});  // its divider

  // Wire from the LED up through the resistor's zigzag to the terminal.
  path_from({310, 212}, {"U40", "E5", "H10", "E10", "H10", "E10", "H10", "E5", "U40"});
  path_from({300, 222}, {"R20"});                // LED bar
  path_from({310, 222}, {"H10", "R20", "G10"});  // LED triangle, tip down on the bar
  path_from({330, 210}, {"E10"});                // light arrows: shaft, then the head's
  path_from({340, 200}, {"L5"});                 // two strokes from the tip
  path_from({340, 200}, {"D5"});
  path_from({330, 225}, {"E10"});
  path_from({340, 215}, {"L5"});
  path_from({340, 215}, {"D5"});
  path_from({310, 222}, {"D50"});  // wire to ground
  path_from({300, 272}, {"R20"});  // ground bars
  path_from({303, 277}, {"R14"});
  path_from({306, 282}, {"R8"});
  path_from({280, 180}, {"U100"});  // current arrow and its head
  path_from({280, 80}, {"G5"});
  path_from({280, 80}, {"F5"});
  draw_circle({310, 68}, 3.0);  // supply terminal
  mark_circuit_cells();         // after the last pixel: drawing in a cell takes its mark back

  print_at(9, 42, "R");
  print_at(4, 39, "V");
  print_at(9, 34, "I");
}

}  // namespace lumenohm

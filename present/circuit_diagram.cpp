#include "present/circuit_diagram.h"

#include "cycle/cycle_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pc_colours.h"
#include "platform/screen.h"

namespace lumenohm {

namespace {

void path_from(Point start, std::initializer_list<const char*> commands) {
  plot_point(start);
  for (const char* c : commands) draw_path(c);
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
  path_from({300, 222}, {"R20"});               // LED bar
  path_from({310, 222}, {"H10", "R20", "G10"});  // LED triangle, tip down on the bar
  path_from({330, 210}, {"E10"});               // light arrows: shaft, then the head's
  path_from({340, 200}, {"L5"});                // two strokes from the tip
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

  print_at(9, 42, "R");
  print_at(4, 39, "V");
  print_at(9, 34, "I");
}

}  // namespace lumenohm

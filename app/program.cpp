/*
 * Runs the interactive program: the title screen once, then one calculation cycle after another
 * until an exception from inside a cycle leaves the loop. The steps of a cycle hand their values
 * on through the shared cycle_state(), so their order matters: entry form, optional clear,
 * computation, diagram, results. Completed calculations gather in a file-wide list that callers
 * can read, and an optional hook is told of each one.
 */
#include "app/program.h"

#include <utility>

#include "app/entry_form.h"
#include "calc/resistance.h"
#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"
#include "pc/console.h"
#include "pc/pc_colours.h"
#include "pc/screen_text.h"
#include "present/circuit_diagram.h"
#include "present/result_panel.h"

namespace lumenohm {

namespace {

std::vector<Calculation> g_finished;
std::function<void()> g_on_finished;

// A double-line frame from (top, 20) to (bottom, 62), drawn in this order: top run, top
// corners, sides, bottom run and corners (bottom_run_last: the corners first).
void draw_frame(int top, int bottom, bool bottom_run_last) {
  // 41 cells fill columns 21 to 61, between the corners at 20 and 62.
  const std::string run(41, static_cast<char>(205));
  print_at(top, 21, run);
  print_at(top, 20, "\xC9");
  print_at(top, 62, "\xBB");
  for (int row = top + 1; row < bottom; ++row) {
    print_at(row, 20, "\xBA");
    print_at(row, 62, "\xBA");
  }
  if (!bottom_run_last) print_at(bottom, 21, run);
  print_at(bottom, 20, "\xC8");
  print_at(bottom, 62, "\xBC");
  if (bottom_run_last) print_at(bottom, 21, run);
}

// Two columns down the frame's right side from its second row, one row under it.
void draw_shadow(int first_row, int last_row, int under_row) {
  for (int row = first_row; row <= last_row; ++row) print_at(row, 63, blanks(2));
  // 43 blanks from column 22 end at column 64, the outer edge of the strip at columns 63 and 64.
  print_at(under_row, 22, blanks(43));
}

}  // namespace

void show_title_screen() {
  set_color(kBlue, kCyan);
  clear_screen();
  set_color(kWhite, kBlue);
  print_at(2, 1, padded(blanks(25) + "VARNOK", 80));
  print_at(6, 21, padded(blanks(13) + "LUMENOHM", 41));
  print_at(7, 21, padded(blanks(6) + "LED series resistor calculator", 41));

  set_color(kYellow, kLightBlue);
  draw_frame(5, 8, false);
  draw_frame(11, 15, true);

  set_color(kBlack, kBlack);
  draw_shadow(6, 8, 9);
  draw_shadow(12, 16, 16);

  set_color(kWhite, kBlue);
  print_at(12, 21, padded(blanks(5) + "This program computes the resistor", 41));
  print_at(13, 21, padded(blanks(1) + "value needed to illuminate a light", 41));
  print_at(14, 21, padded(blanks(1) + "emitting diode with the proper current.", 41));
  print_at(25, 1, padded(blanks(28) + "Press <ENTER> to continue.", 80));

  locate(25, 55);
  read_entry("");
}

void clear_before_lookup() {
  const CycleState& state = cycle_state();
  if (!state.start_over && series_for_tolerance(state.tolerance).clears_screen) clear_screen();
}

void run_cycle() {
  cycle_state() = CycleState{};
  enter_parameters();
  clear_before_lookup();
  compute_resistance();
  // An abandoned entry is not recorded. The push comes before the hook, which may read the new
  // last element, and before show_results, whose prompt can end the program with an exception.
  if (!cycle_state().start_over) {
    g_finished.push_back(calculation_of(cycle_state()));
    if (g_on_finished) g_on_finished();
  }
  draw_circuit_diagram();
  show_results();
}

const std::vector<Calculation>& finished_calculations() { return g_finished; }

void on_calculation_finished(std::function<void()> hook) { g_on_finished = std::move(hook); }

void run_program() {
  // Only the list is emptied; a hook set before the run stays in place.
  g_finished.clear();
  show_title_screen();
  for (;;) run_cycle();
}

}  // namespace lumenohm

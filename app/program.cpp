#include "app/program.h"

#include "cycle/cycle_state.h"
#include "app/entry_form.h"
#include "platform/screen_text.h"
#include "calc/resistance.h"
#include "platform/console.h"
#include "present/circuit_diagram.h"
#include "present/result_panel.h"

namespace lumenohm {

namespace {

void put(int row, int column, std::string_view text) {
  locate(row, column);
  print_text(text);
}

// A double-line frame from (top, 20) to (bottom, 62), drawn as the title screen always was:
// top run, top corners, sides, bottom run and corners.
void draw_frame(int top, int bottom, bool bottom_run_last) {
  const std::string run(41, static_cast<char>(205));
  put(top, 21, run);
  put(top, 20, "\xC9");
  put(top, 62, "\xBB");
  for (int row = top + 1; row < bottom; ++row) {
    put(row, 20, "\xBA");
    put(row, 62, "\xBA");
  }
  if (!bottom_run_last) put(bottom, 21, run);
  put(bottom, 20, "\xC8");
  put(bottom, 62, "\xBC");
  if (bottom_run_last) put(bottom, 21, run);
}

// Two columns down the frame's right side from its second row, one row under it.
void draw_shadow(int first_row, int last_row, int under_row) {
  for (int row = first_row; row <= last_row; ++row) put(row, 63, blanks(2));
  put(under_row, 22, blanks(43));
}

}  // namespace

void show_title_screen() {
  set_color(1, 3);
  clear_screen();
  set_color(15, 1);
  put(2, 1, padded(blanks(25) + "VARNOK", 80));
  put(6, 21, padded(blanks(13) + "LUMENOHM", 41));
  put(7, 21, padded(blanks(6) + "LED series resistor calculator", 41));

  set_color(14, 9);
  draw_frame(5, 8, false);
  draw_frame(11, 15, true);

  set_color(0, 0);
  draw_shadow(6, 8, 9);
  draw_shadow(12, 16, 16);

  set_color(15, 1);
  put(12, 21, padded(blanks(5) + "This program computes the resistor", 41));
  put(13, 21, padded(blanks(1) + "value needed to illuminate a light", 41));
  put(14, 21, padded(blanks(1) + "emitting diode with the proper current.", 41));
  put(25, 1, padded(blanks(28) + "Press <ENTER> to continue.", 80));

  locate(25, 55);
  read_entry("");
}

void run_cycle() {
  cycle_state() = CycleState{};
  enter_parameters();
  compute_resistance();
  draw_circuit_diagram();
  show_results();
}

void run_program() {
  show_title_screen();
  for (;;) run_cycle();
}

}  // namespace lumenohm

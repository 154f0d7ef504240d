#include "present/result_panel.h"

#include <cctype>

#include "cycle/cycle_state.h"
#include "platform/screen_text.h"
#include "platform/console.h"

namespace lumenohm {

ResistanceDisplay resistance_display(float ohms) {
  // Single-precision factors and products, as the panel has always shown them.
  constexpr float kKilo = 0.001f;
  constexpr float kMega = 0.000001f;
  if (ohms < 999) return {ohms, ""};
  if (ohms <= 999999) return {ohms * kKilo, "K"};
  if (ohms < 22100000) return {ohms * kMega, "M"};
  return {ohms, ""};
}

void show_results() {
  const CycleState& s = cycle_state();
  if (s.start_over) return;
  set_color(14);

  locate(1, 1);
  print_text(padded(blanks(30) + "VRNK - LUMENOHM", 80));

  locate(6, 4);
  print_text("V");
  locate(6, 9);
  print_number(s.supply_voltage);
  print_text("Volts");

  locate(7, 4);
  print_text("R");
  locate(7, 9);
  const ResistanceDisplay r = resistance_display(s.chosen_resistance);
  print_number(r.number);
  print_text(r.letter, false);
  print_text("\xEA");  // the ohm sign

  locate(8, 4);
  print_text("I");
  locate(8, 9);
  print_number(static_cast<float>(s.led_current * 1000.0));
  print_text("ma");

  locate(28, 25);
  print_text(" Do you wish to do another Y/N ");

  for (;;) {
    const std::string key = poll_key();
    const char first = key.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (first == 'Y') return;
    if (first == 'N') {
      clear_screen();
      end_program(0);
    }
  }
}

}  // namespace lumenohm

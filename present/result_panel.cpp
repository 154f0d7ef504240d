/*
 * Prints the cycle's values over the picture already on the screen, then polls the keyboard until
 * a key decides what follows. show_results reads the shared cycle state without changing it and
 * leaves conversion and key matching to pure functions.
 */
#include "present/result_panel.h"

#include <cctype>

#include "cycle/cycle_state.h"
#include "pc/console.h"
#include "pc/pc_colours.h"
#include "pc/screen_text.h"
#include "present/banner.h"

namespace lumenohm {

ResistanceDisplay resistance_display(float ohms) {
  // Single-precision factors and products: the figures shown are those of singles.
  constexpr float kKilo = 0.001f;
  constexpr float kMega = 0.000001f;
  if (ohms < 999) return {ohms, ""};
  // The limits are no powers of ten: 999 is already scaled and shows .9990001 K, and 999999 still
  // shows 999.999 K.
  if (ohms <= 999999) return {ohms * kKilo, "K"};
  if (ohms < 22100000) return {ohms * kMega, "M"};
  return {ohms, ""};
}

float milliamps(float amperes) { return static_cast<float>(amperes * 1000.0); }

std::optional<RepeatAnswer> repeat_answer(std::string_view key) {
  // Empty and extended keys both give a zero byte here, so an extended key with 'N' second is no
  // answer.
  const char first =
      key.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  if (first == 'Y') return RepeatAnswer::kAnother;
  if (first == 'N') return RepeatAnswer::kEnd;
  return std::nullopt;
}

void show_results() {
  const CycleState& s = cycle_state();
  // Returning before the first print leaves the screen and any waiting key untouched.
  if (s.start_over) return;
  set_color(kYellow);

  print_at(1, 1, banner_row());

  print_at(6, 4, "V");
  locate(6, 9);
  print_number(s.supply_voltage);
  print_text("Volts");

  print_at(7, 4, "R");
  locate(7, 9);
  const ResistanceDisplay r = resistance_display(s.chosen_resistance);
  print_number(r.number);
  print_text(r.letter, false);
  print_text("\xEA");  // the ohm sign

  print_at(8, 4, "I");
  locate(8, 9);
  print_number(milliamps(s.led_current));
  print_text("ma");

  print_at(28, 25, " Do you wish to do another Y/N ");

  for (;;) {
    const std::optional<RepeatAnswer> answer = repeat_answer(poll_key());
    if (answer == RepeatAnswer::kAnother) return;
    if (answer == RepeatAnswer::kEnd) {
      clear_screen();
      end_program(0);
    }
  }
}

}  // namespace lumenohm

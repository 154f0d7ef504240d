#include "app/entry_form.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cycle/cycle_state.h"
#include "calc/resistance.h"
#include "platform/screen_text.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/number_format.h"
#include "platform/screen.h"

namespace lumenohm {

namespace {

constexpr int kPanelColumn = 19;
constexpr std::size_t kPanelWidth = 41;
constexpr float kMaxLedDrop = 28.0f;
constexpr float kMaxLedCurrent = 0.31f;
const std::string kTryAgain = " Press <ENTER> to try agian.";
// Beyond the single range: not a value the form can keep.
const std::string kOutOfRange = " Number is out of range.";

struct Line {
  int row;
  std::string text;
};

struct Field {
  std::vector<Line> lines;
  int box_row, box_column;  // the entry is read one column into the box
  int message_row, prompt_row;
  std::string prompt;
  std::size_t range_message_width;
};

const std::string kBlankLine = blanks(kPanelWidth);

const Field kFields[] = {
    {{{5, kBlankLine},
      {6, " LED voltage drop(in volts)="},
      {7, " <ENTER> and computer defaults to 1.8"},
      {8, kBlankLine}},
     6, 48, 5, 6, padded(kTryAgain, 36), 37},
    {{{9, " Applied voltage(in volts)="}, {10, kBlankLine}}, 9, 47, 9, 10, kTryAgain, 41},
    {{{11, " Maximum LED current(in amps)="},
      {12, " <ENTER> and computer defaults to 20 ma."},
      {13, kBlankLine}},
     11, 50, 11, 12, padded(kTryAgain, 40), 40},
    {{{14, " Resistor tolerance(1, 5, or 10)="},
      {15, " <ENTER> and computer defaults to 10%."},
      {16, kBlankLine}},
     14, 53, 14, 15, padded(kTryAgain, 40), 41},
};

void put(int row, int column, std::string_view text) {
  locate(row, column);
  print_text(text);
}

// What a field makes of its stored value: accepted, or refused with this message.
using Check = std::optional<std::string>;

void show_default(int row, int column, std::string_view text) {
  locate(row, column);
  set_color(15, 1);
  print_text(text);
}

Check check_led_drop(float v) {
  if (v == 0) {
    show_default(6, 49, "1.8");
    return std::nullopt;
  }
  if (v < 0) return padded(" Voltage must be a positive value.", 37);
  if (v > kMaxLedDrop) return padded(" To high for an LED.", 37);
  return std::nullopt;
}

Check check_supply_voltage(float v) {
  const CycleState& s = cycle_state();
  if (v < 0) return padded(" Voltage must be a positive value.", 37);
  if (v <= (s.led_drop == 0 ? kDefaultLedDrop : s.led_drop))
    return padded(" Must be greater then led voltage drop", 41);
  return std::nullopt;
}

Check check_led_current(float v) {
  if (v == 0) {
    show_default(11, 51, ".02");
    return std::nullopt;
  }
  if (v < 0) return padded(" Current must be a positive value.", 40);
  if (v > kMaxLedCurrent) return padded(" To high for an LED.", 40);
  return std::nullopt;
}

Check check_tolerance(float) { return std::nullopt; }

struct FieldBinding {
  float CycleState::*value;
  Check (*check)(float);
};

const FieldBinding kBindings[] = {
    {&CycleState::led_drop, check_led_drop},
    {&CycleState::supply_voltage, check_supply_voltage},
    {&CycleState::led_current, check_led_current},
    {&CycleState::tolerance, check_tolerance},
};

enum class FieldEnd { kAccepted, kStartOver };

FieldEnd run_field(int index) {
  const Field& field = kFields[index];
  const FieldBinding& binding = kBindings[index];
  const bool last = index == 3;
  for (;;) {
    set_color(0, 7);
    for (const Line& line : field.lines) put(line.row, kPanelColumn, padded(line.text, kPanelWidth));
    set_color(15, 1);
    put(field.box_row, field.box_column, blanks(5));
    locate(field.box_row, field.box_column + 1);
    const std::string entry = read_entry("");
    if (!last) set_color(0, 7);

    const char key = entry.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
    if (key == 'Q') {
      clear_screen();
      end_program(0);
    }
    if (key == 'S') {
      cycle_state().start_over = true;
      return FieldEnd::kStartOver;
    }

    const auto value = static_cast<float>(parse_number(entry));
    Check refusal;
    if (!std::isfinite(value)) {
      refusal = padded(kOutOfRange, field.range_message_width);
    } else {
      cycle_state().*binding.value = value;
      refusal = binding.check(value);
    }
    if (!refusal) return FieldEnd::kAccepted;

    set_color(0, 7);
    beep();
    put(field.message_row, kPanelColumn, *refusal);
    locate(field.prompt_row, kPanelColumn);
    read_entry(field.prompt);
  }
}

}  // namespace

void enter_parameters() {
  set_screen_mode(kTextMode);
  set_color(0, 3);
  clear_screen();
  set_color(15, 1);
  put(2, 1, padded(blanks(30) + "VRNK - LUMENOHM", 80));
  put(25, 1,
      padded(blanks(3) + "Provide the required parameters then <ENTER>; <Q> to QUIT;  <S> START OVER",
             80));
  for (int index = 0; index < 4; ++index)
    if (run_field(index) == FieldEnd::kStartOver) return;
}

}  // namespace lumenohm

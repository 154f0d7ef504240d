#include "app/entry_form.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/entry_checks.h"
#include "cycle/cycle_state.h"
#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/number_format.h"
#include "pc/screen.h"
#include "pc/screen_text.h"
#include "present/banner.h"

namespace lumenohm {

namespace {

using namespace form;

const std::string kBlankLine = blanks(kPanelWidth);

struct Line {
  int row;
  std::string text;
};

struct Field;
// What a field makes of its stored value: nothing when accepted, else the refusal shown.
using Refusal = std::optional<std::string>;
using Check = Refusal (*)(const Field&, float);

// One row of the form: what it shows, where it reads, where it keeps the value and what
// it refuses. Refusals are padded to erase a longer text left on their row.
struct Field {
  std::vector<Line> lines;  // the field's panel rows, drawn each time it is asked
  int box_row, box_column;  // the entry box; the entry is read one column into it
  float CycleState::*value;
  Check check;
  std::string negative;  // refusal of a value below 0
  std::string beyond;    // refusal of a value past the field's limit (or not above the drop)
  // Shown in the box, in place of what was typed, for an entry of 0 (empty included): the
  // form's own word for the default, as its hint gives it. For the current (".02", the hint's
  // 20 ma) that is not what the computation puts in its place (16 to 19 mA by the tolerance).
  // Empty: nothing shown.
  std::string empty_default;
  int message_row, prompt_row;
  std::string prompt;  // after a refusal, at prompt_row
  std::string out_of_range;
  std::string no_standard_value;  // the resistance would be beyond every table
};

// A refusal in the field's own texts.
Refusal shown(const Field& field, std::optional<EntryRefusal> refusal) {
  if (!refusal) return std::nullopt;
  switch (*refusal) {
    case EntryRefusal::kNotPositive: return field.negative;
    case EntryRefusal::kTooHigh:
    case EntryRefusal::kNotAboveDrop: return field.beyond;
    case EntryRefusal::kNoStandardValue: return field.no_standard_value;
  }
  return std::nullopt;
}

float drop_now() { return drop_in_effect(cycle_state().led_drop); }

Refusal drop_check(const Field& field, float v) { return shown(field, check_led_drop(v)); }

Refusal supply_check(const Field& field, float v) {
  return shown(field, check_supply(v, drop_now()));
}

Refusal current_check(const Field& field, float v) {
  return shown(field, check_current(v, cycle_state().supply_voltage, drop_now()));
}

Refusal anything_goes(const Field&, float) { return std::nullopt; }

const Field kFields[] = {
    {.lines = {{5, kBlankLine},
               {6, std::string(kDropLabel)},
               {7, std::string(kDropHint)},
               {8, kBlankLine}},
     .box_row = kDropEntry.row,
     .box_column = kDropEntry.column - 1,
     .value = &CycleState::led_drop,
     .check = drop_check,
     .negative = padded(kVoltageNotPositive, 37),
     .beyond = padded(kTooHigh, 37),
     .empty_default = std::string(kDropDefault),
     .message_row = 5,
     .prompt_row = 6,
     .prompt = padded(kTryAgain, 36),
     .out_of_range = padded(kOutOfRange, 37),
     .no_standard_value = ""},
    {.lines = {{9, std::string(kSupplyLabel)}, {10, kBlankLine}},
     .box_row = kSupplyEntry.row,
     .box_column = kSupplyEntry.column - 1,
     .value = &CycleState::supply_voltage,
     .check = supply_check,
     .negative = padded(kVoltageNotPositive, 37),
     .beyond = padded(kNotAboveDrop, 41),
     .empty_default = "",
     .message_row = 9,
     .prompt_row = 10,
     .prompt = std::string(kTryAgain),
     .out_of_range = padded(kOutOfRange, 41),
     .no_standard_value = padded(kNoStandardValue, 41)},
    {.lines = {{11, std::string(kCurrentLabel)}, {12, std::string(kCurrentHint)}, {13, kBlankLine}},
     .box_row = kCurrentEntry.row,
     .box_column = kCurrentEntry.column - 1,
     .value = &CycleState::led_current,
     .check = current_check,
     .negative = padded(kCurrentNotPositive, 40),
     .beyond = padded(kTooHigh, 40),
     .empty_default = std::string(kCurrentDefault),
     .message_row = 11,
     .prompt_row = 12,
     .prompt = padded(kTryAgain, 40),
     .out_of_range = padded(kOutOfRange, 40),
     .no_standard_value = padded(kNoStandardValue, 40)},
    {.lines = {{14, std::string(kToleranceLabel)},
               {15, std::string(kToleranceHint)},
               {16, kBlankLine}},
     .box_row = kToleranceEntry.row,
     .box_column = kToleranceEntry.column - 1,
     .value = &CycleState::tolerance,
     .check = anything_goes,
     .negative = "",
     .beyond = "",
     .empty_default = "",
     .message_row = 14,
     .prompt_row = 15,
     .prompt = padded(kTryAgain, 40),
     .out_of_range = padded(kOutOfRange, 41),
     .no_standard_value = ""},
};

enum class FieldEnd { kAccepted, kStartOver };

// The field's panel rows and its empty entry box, in the box's colours.
void draw_field(const Field& field) {
  set_color(kBlack, kLightGrey);
  for (const Line& line : field.lines)
    print_at(line.row, kPanelColumn, padded(line.text, kPanelWidth));
  set_color(kWhite, kBlue);
  print_at(field.box_row, field.box_column, blanks(5));
}

// The last field leaves its entry's colours on: a quit there clears in them.
FieldEnd run_field(const Field& field, bool last) {
  for (;;) {
    draw_field(field);
    locate(field.box_row, field.box_column + 1);
    const std::string entry = read_entry("");
    if (!last) set_color(kBlack, kLightGrey);

    const unsigned char first = entry.empty() ? 0 : static_cast<unsigned char>(entry[0]);
    const char key = static_cast<char>(std::toupper(first));
    if (key == 'Q') {
      clear_screen();
      end_program(0);
    }
    if (key == 'S') {
      cycle_state().start_over = true;
      return FieldEnd::kStartOver;
    }

    const auto value = static_cast<float>(parse_number(entry));
    Refusal refusal;
    if (!std::isfinite(value)) {
      refusal = field.out_of_range;
    } else {
      cycle_state().*field.value = value;
      refusal = field.check(field, value);
    }
    if (!refusal) {
      if (value == 0 && !field.empty_default.empty()) {
        // On a fresh box: what was typed ("x1.8", "-inf") must not show beside it.
        draw_field(field);
        print_at(field.box_row, field.box_column + 1, field.empty_default);
      }
      return FieldEnd::kAccepted;
    }

    set_color(kBlack, kLightGrey);
    beep();
    print_at(field.message_row, kPanelColumn, *refusal);
    locate(field.prompt_row, kPanelColumn);
    read_entry(field.prompt);
  }
}

}  // namespace

void enter_parameters() {
  set_screen_mode(kTextMode);
  set_color(kBlack, kCyan);
  clear_screen();
  set_color(kWhite, kBlue);
  print_at(2, 1, banner_row());
  print_at(25, 1, padded(blanks(3) + std::string(kInstructions), 80));
  for (const Field& field : kFields)
    if (run_field(field, &field == &kFields[std::size(kFields) - 1]) == FieldEnd::kStartOver)
      return;
}

}  // namespace lumenohm

#pragma once
// The parameter entry form: four fields checked as they are typed; Q quits, S starts over.
// Where it reads each entry and the texts it shows are here, for the tests and the fuzzer
// to take from one place.
#include <string_view>

namespace lumenohm {

void enter_parameters();

namespace form {

struct Position {
  int row, column;
};

// Where each field's entry is read: one column into its white box.
inline constexpr Position kDropEntry{6, 49};
inline constexpr Position kSupplyEntry{9, 48};
inline constexpr Position kCurrentEntry{11, 51};
inline constexpr Position kToleranceEntry{14, 54};

// The grey panel: every line starts at this column and is this wide.
inline constexpr int kPanelColumn = 19;
inline constexpr int kPanelWidth = 41;

// The form's texts are the program's own, misspellings included ("To high", "greater
// then", "try agian"): they are kept as they stand.
inline constexpr std::string_view kInstructions =
    "Provide the required parameters then <ENTER>; <Q> to QUIT;  <S> START OVER";
inline constexpr std::string_view kDropLabel = " LED voltage drop(in volts)=";
inline constexpr std::string_view kDropHint = " <ENTER> and computer defaults to 1.8";
inline constexpr std::string_view kSupplyLabel = " Applied voltage(in volts)=";
inline constexpr std::string_view kCurrentLabel = " Maximum LED current(in amps)=";
inline constexpr std::string_view kCurrentHint = " <ENTER> and computer defaults to 20 ma.";
inline constexpr std::string_view kToleranceLabel = " Resistor tolerance(1, 5, or 10)=";
inline constexpr std::string_view kToleranceHint = " <ENTER> and computer defaults to 10%.";
// Shown in the box for an empty entry.
inline constexpr std::string_view kDropDefault = "1.8";
inline constexpr std::string_view kCurrentDefault = ".02";
// Refusals, and the prompt after each.
inline constexpr std::string_view kVoltageNotPositive = " Voltage must be a positive value.";
inline constexpr std::string_view kCurrentNotPositive = " Current must be a positive value.";
inline constexpr std::string_view kTooHigh = " To high for an LED.";
inline constexpr std::string_view kNotAboveDrop = " Must be greater then led voltage drop";
// Beyond the single range: not a value the form can keep.
inline constexpr std::string_view kOutOfRange = " Number is out of range.";
// A resistance above every table's last value: no resistor there is near it, and the
// largest would let far too much current through.
inline constexpr std::string_view kNoStandardValue = " No standard resistor is that large.";
inline constexpr std::string_view kTryAgain = " Press <ENTER> to try agian.";

}  // namespace form

}  // namespace lumenohm

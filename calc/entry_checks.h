#pragma once
// What the entry form refuses, as plain functions of the values: the form shows its own texts
// for them, the command line its own, so both refuse exactly the same entries.
#include <optional>

namespace lumenohm {

// The highest LED drop and LED current the form takes (as singles).
inline constexpr float kMaxLedDrop = 28.0f;
inline constexpr float kMaxLedCurrent = 0.31f;

enum class EntryRefusal {
  kNotPositive,      // below 0
  kTooHigh,          // a drop above kMaxLedDrop, a current above kMaxLedCurrent
  kNotAboveDrop,     // a supply not above the drop in effect
  kNoStandardValue,  // the resistance would lie above every table's values
};

// The drop the computation uses for an entered one: the default for 0.
float drop_in_effect(float led_drop);

// Each gives nothing when the value is accepted. `drop` is the drop in effect, of all LEDs.
// An entered 0 (an empty entry) stands for the default drop or current and is accepted.
std::optional<EntryRefusal> check_led_drop(float led_drop);
// Some current the form takes must give a resistance the tables hold.
std::optional<EntryRefusal> check_supply(float supply_voltage, float drop);
// An empty current's default depends on the tolerance, still to come: the smallest default
// gives the largest resistance, so that one must fit.
std::optional<EntryRefusal> check_current(float led_current, float supply_voltage, float drop);

}  // namespace lumenohm

/*
 * Judges entries from the values alone, stopping at the first refusal. The drop is checked first,
 * since the supply and current checks need the drop in effect, never a raw 0. The current check in
 * turn presumes a supply above that drop.
 */
#include "calc/entry_checks.h"

#include "calc/resistance.h"
#include "calc/standard_value.h"
#include "calc/tolerance_series.h"

namespace lumenohm {

float drop_in_effect(float led_drop) { return led_drop == 0 ? kDefaultLedDrop : led_drop; }

std::optional<EntryRefusal> check_led_drop(float led_drop) {
  if (led_drop < 0) return EntryRefusal::kNotPositive;
  if (led_drop > kMaxLedDrop) return EntryRefusal::kTooHigh;
  return std::nullopt;
}

std::optional<EntryRefusal> check_supply(float supply_voltage, float drop) {
  if (supply_voltage < 0) return EntryRefusal::kNotPositive;
  if (supply_voltage <= drop) return EntryRefusal::kNotAboveDrop;
  // The highest current gives the smallest resistance, here about 10.3 ohms for 5 V and 1.8 V. If
  // even that lies too high, no lower current helps.
  if (!within_standard_values(exact_resistance_of(supply_voltage, drop, kMaxLedCurrent)))
    return EntryRefusal::kNoStandardValue;
  return std::nullopt;
}

std::optional<EntryRefusal> check_current(float led_current, float supply_voltage, float drop) {
  if (led_current < 0) return EntryRefusal::kNotPositive;
  if (led_current > kMaxLedCurrent) return EntryRefusal::kTooHigh;
  const float current = led_current == 0 ? smallest_default_current() : led_current;
  if (!within_standard_values(exact_resistance_of(supply_voltage, drop, current)))
    return EntryRefusal::kNoStandardValue;
  return std::nullopt;
}

}  // namespace lumenohm

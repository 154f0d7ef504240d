#pragma once
// The series resistance of one cycle: defaults for an empty LED drop and current, the exact
// resistance, and the standard value of the tolerance series (select_standard_value).

namespace lumenohm {

inline constexpr float kDefaultLedDrop = 1.8f;

// The current an empty entry stands for, and the percent whose table is looked up: those of
// the tolerance's row in calc/tolerance_series.h (by exact equality; an empty 0, too, is
// any other).
float default_current(float tolerance);
int table_percent(float tolerance);
// (supply - drop) / current in double, rounded once to a single; a quotient beyond the
// single range gives the largest single (FatalError when it is no number at all).
float exact_resistance_of(float supply_voltage, float led_drop, float led_current);

// Does nothing when start_over is set. Otherwise replaces a 0 drop or current by its
// default, sets exact_resistance and calls select_standard_value once.
void compute_resistance();

}  // namespace lumenohm

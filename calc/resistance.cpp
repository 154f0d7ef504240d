#include "calc/resistance.h"

#include <cmath>
#include <limits>

#include "calc/standard_value.h"
#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// A current entered close to 0 sends the quotient past the single range; the largest
// single keeps exact_resistance finite (the form refuses it: no table reaches it).
float to_single(double ohms) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(ohms)) throw FatalError("the computed resistance is not a number");
  if (ohms > kMax) return std::numeric_limits<float>::max();
  if (ohms < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(ohms);
}

}  // namespace

float default_current(float tolerance) { return series_for_tolerance(tolerance).default_current; }

int table_percent(float tolerance) { return series_for_tolerance(tolerance).table_percent; }

float exact_resistance_of(float supply_voltage, float led_drop, float led_current) {
  // In double, rounded once when stored.
  return to_single((static_cast<double>(supply_voltage) - static_cast<double>(led_drop)) /
                   static_cast<double>(led_current));
}

void compute_resistance() {
  CycleState& state = cycle_state();
  if (state.start_over) return;
  if (state.led_drop == 0) state.led_drop = kDefaultLedDrop;
  if (state.led_current == 0) state.led_current = default_current(state.tolerance);
  state.exact_resistance =
      exact_resistance_of(state.supply_voltage, state.led_drop, state.led_current);
  select_standard_value(table_percent(state.tolerance));
}

}  // namespace lumenohm

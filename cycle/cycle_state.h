#pragma once
// The values of one calculation cycle, shared by its four steps. Reset at every cycle start.

namespace lumenohm {

struct CycleState {
  bool start_over = false;      // set by S in the entry form
  float led_drop = 0;           // volts; 0 until defaulted
  float tolerance = 0;          // percent, as entered
  float led_current = 0;        // amperes; 0 until defaulted
  float supply_voltage = 0;     // volts
  float exact_resistance = 0;   // ohms
  float chosen_resistance = 0;  // ohms, from the standard-value table
};

// The one instance, alive for the whole run.
CycleState& cycle_state();

}  // namespace lumenohm

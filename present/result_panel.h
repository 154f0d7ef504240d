#pragma once
// The result panel over the circuit picture, and the Y/N prompt that follows it.
#include <string>

namespace lumenohm {

// Voltage, chosen resistor and current in the result box, then waits for Y (returns) or N
// (clears the screen and ends the program).
void show_results();

// The number and the letter ("", "K" or "M") the panel shows for a resistance in ohms.
struct ResistanceDisplay {
  float number;
  std::string letter;
};
ResistanceDisplay resistance_display(float ohms);

}  // namespace lumenohm

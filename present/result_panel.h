#pragma once
// The result panel over the circuit picture, and the Y/N prompt that follows it.
#include <optional>
#include <string>
#include <string_view>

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

// The current in milliamperes, as the panel shows it.
float milliamps(float amperes);

// What a key answers at the prompt: Y (either case) another calculation, N the end;
// nothing for any other key.
enum class RepeatAnswer { kAnother, kEnd };
std::optional<RepeatAnswer> repeat_answer(std::string_view key);

}  // namespace lumenohm

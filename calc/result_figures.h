#pragma once
// What a buyer of the resistor needs beside the result screen, for one finished calculation:
// the current through the standard value, the power it dissipates, the rating to buy, its
// colour bands (IEC 60062), and the whole result as one plain line of text. Pure functions
// of the values: no screen, no terminal, no file.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"

namespace lumenohm {

// One finished calculation: the entries as used (defaults applied) and its result.
struct Calculation {
  float supply_voltage = 0;     // volts
  float led_drop = 0;           // volts, of one LED
  int leds = 1;                 // LEDs in series
  float led_current = 0;        // amperes, asked for
  float tolerance = 0;          // as entered: 0 for an empty entry
  float exact_resistance = 0;   // ohms
  float chosen_resistance = 0;  // ohms, the standard value
};

// A cycle's values once compute_resistance has set them: one LED.
Calculation calculation_of(const CycleState& state);

// The voltage all the LEDs take together: the drop itself for one LED.
float total_drop(float led_drop, int leds);

// The ratings commonly sold, in watts, smallest first.
inline constexpr double kPowerRatings[] = {0.125, 0.25, 0.5, 1, 2, 3, 5, 10};
// The smallest common rating of at least twice `watts`; none when even the largest is short.
std::optional<double> power_rating(double watts);
// "1/8 W", "1/4 W", "1/2 W", "1 W" ... "10 W".
std::string rating_text(double rating_watts);

// The colour bands of a standard value: the series' significant digits (2 for E12 and E24,
// 3 for E96), the multiplier (pink x0.001 to white x10^9), then the tolerance band (brown 1 %,
// gold 5 %, silver 10 %). Empty for a value no multiplier reaches.
std::vector<std::string_view> colour_bands(double ohms, const ToleranceSeries& series);

// The current through the standard value, in amperes, and the power it then dissipates.
double actual_current(const Calculation& calculation);
double power_at(double current, double ohms);

struct ResultFigures {
  double actual_current = 0;     // amperes through the standard value
  double power = 0;              // watts the standard value dissipates at that current
  std::optional<double> rating;  // watts: the rating to buy; none above the largest
  std::vector<std::string_view> bands;
};
ResultFigures result_figures(const Calculation& calculation);

// How the line may spell the ohm: the sign in UTF-8, "ohm" in 7-bit text.
enum class TextForm { kUtf8, kSevenBit };

// A number to 3 significant digits, plain decimal, no trailing zeros: "560", "18.2", "0.186".
std::string three_digits(double value);

// The whole calculation in one line, without a line end:
//   12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 Ω (green blue brown gold), 18.2 mA, 0.186 W: 1/2 W
std::string result_line(const Calculation& calculation, TextForm form);
// Each calculation's line with its line end, in order; "" for none.
std::string result_lines(std::span<const Calculation> calculations, TextForm form);

}  // namespace lumenohm

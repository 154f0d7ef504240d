/*
 * Turns a finished calculation into the figures and the text shown for it. result_figures derives
 * the actual current from the chosen resistance, then the power from that current, then the rating
 * from that power, and adds the colour bands; result_line words them, passing numbers through
 * three_digits. Nothing here keeps state, but the chosen resistance must already be set, as the
 * current is divided by it.
 */
#include "calc/result_figures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace lumenohm {

namespace {

// The index is the digit itself, 0 to 9.
constexpr std::string_view kDigitColours[] = {"black", "brown", "red",    "orange", "yellow",
                                              "green", "blue",  "violet", "grey",   "white"};
// The multiplier band's colour for 10^m, from m = kLowestMultiplier up.
constexpr int kLowestMultiplier = -3;
constexpr std::string_view kMultiplierColours[] = {"pink",   "silver", "gold",   "black", "brown",
                                                   "red",    "orange", "yellow", "green", "blue",
                                                   "violet", "grey",   "white"};
// 13 colours from -3 up end at 9, white.
constexpr int kHighestMultiplier =
    kLowestMultiplier + static_cast<int>(std::size(kMultiplierColours)) - 1;

// An empty result means the percent has no band here, and colour_bands then leaves it off.
std::string_view tolerance_colour(int percent) {
  switch (percent) {
    case 1: return "brown";
    case 2: return "red";
    case 5: return "gold";
    case 10: return "silver";
    default: return "";
  }
}

// 10^e, exact for the exponents a band can have.
double power_of_ten(int e) {
  double p = 1;
  for (int i = 0; i < std::abs(e); ++i) p *= 10;
  return e < 0 ? 1 / p : p;
}

// ohms / 10^m rounded to a whole number; multiplied for a negative m, so that 0.1 * 100
// does not come out as 9.99...
long long scaled(double ohms, int m) {
  return std::llround(m < 0 ? ohms * power_of_ten(-m) : ohms / power_of_ten(m));
}

std::string ohm_text(double ohms, TextForm form) {
  const char* unit = form == TextForm::kUtf8 ? "\u03A9" : "ohm";
  if (ohms >= 1e6) return three_digits(ohms / 1e6) + " M" + unit;
  if (ohms >= 1e3) return three_digits(ohms / 1e3) + " k" + unit;
  return three_digits(ohms) + " " + unit;
}

}  // namespace

// A cycle has one LED. Its state should already have been through compute_resistance, or a 0 drop
// or current is copied as it stands.
Calculation calculation_of(const CycleState& state) {
  return {.supply_voltage = state.supply_voltage,
          .led_drop = state.led_drop,
          .leds = 1,
          .led_current = state.led_current,
          .tolerance = state.tolerance,
          .exact_resistance = state.exact_resistance,
          .chosen_resistance = state.chosen_resistance};
}

// Multiplied in double and rounded once to a single.
float total_drop(float led_drop, int leds) {
  return static_cast<float>(static_cast<double>(led_drop) * leds);
}

// Takes the first rating of at least twice the power, so kPowerRatings must ascend for this to be
// the smallest. At 0.057 W the limit is 0.114 W, which 0.125 W meets.
std::optional<double> power_rating(double watts) {
  for (double rating : kPowerRatings)
    if (rating >= 2 * watts) return rating;
  return std::nullopt;
}

// Exact comparison works because 1/8, 1/4 and 1/2 have exact binary forms.
std::string rating_text(double rating_watts) {
  if (rating_watts == 0.125) return "1/8 W";
  if (rating_watts == 0.25) return "1/4 W";
  if (rating_watts == 0.5) return "1/2 W";
  return three_digits(rating_watts) + " W";
}

// Finds n and m so that n * 10^m is the value and n has exactly the series' digit count. 4700 with
// two digits: log10 is 3.67, m is 3 - 1 = 2, n is 47, giving yellow, violet, red.
std::vector<std::string_view> colour_bands(double ohms, const ToleranceSeries& series) {
  const int digits = series.e_series.digit_count;
  // The negated test also catches a NaN, which would make the logarithm useless.
  if (!(ohms > 0) || !std::isfinite(ohms)) return {};
  const long long smallest = static_cast<long long>(power_of_ten(digits - 1));
  int m = static_cast<int>(std::floor(std::log10(ohms))) - (digits - 1);
  long long n = scaled(ohms, m);
  // log10 a hair off a power of ten, or a value that rounds up to the next decade.
  if (n >= smallest * 10) n = scaled(ohms, ++m);
  // 999 with two digits starts at m = 1 and rounds to 100, one digit too many; the step up gives n
  // = 10, m = 2.
  if (n < smallest) n = scaled(ohms, --m);
  // Must follow both corrections, since m indexes the colour table below.
  if (m < kLowestMultiplier || m > kHighestMultiplier) return {};

  std::vector<std::string_view> bands;
  // For 47 the unit runs 10, 1 and then 0, which ends the loop; the digits come out as 4 and 7.
  for (long long unit = smallest; unit > 0; unit /= 10)
    bands.push_back(kDigitColours[n / unit % 10]);
  bands.push_back(kMultiplierColours[m - kLowestMultiplier]);
  // The band follows the table used, not the entered tolerance: an entered 7 gets silver.
  const std::string_view tolerance = tolerance_colour(series.table_percent);
  if (!tolerance.empty()) bands.push_back(tolerance);
  return bands;
}

double actual_current(const Calculation& c) {
  return (static_cast<double>(c.supply_voltage) - total_drop(c.led_drop, c.leds)) /
         c.chosen_resistance;
}

double power_at(double current, double ohms) { return current * current * ohms; }

ResultFigures result_figures(const Calculation& c) {
  ResultFigures f;
  const double ohms = c.chosen_resistance;
  f.actual_current = actual_current(c);
  f.power = power_at(f.actual_current, ohms);
  f.rating = power_rating(f.power);
  f.bands = colour_bands(ohms, series_for_tolerance(c.tolerance));
  return f;
}

// Plain notation with at most three significant digits and no trailing zeros. NaN and infinities
// leave early because the fixed positions read below exist only in a finite number's text.
std::string three_digits(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return "0";
  char buffer[32];
  // The sign is taken off so that the digits always sit at 0, 2 and 3 and the exponent at 5.
  // Rounding happens here, so 999.6 already reads 1.00e+03.
  std::snprintf(buffer, sizeof buffer, "%.2e", std::fabs(value));  // "1.82e-02"
  std::string digits = {buffer[0], buffer[2], buffer[3]};
  // 1.82e-02 gives -1, hence one zero after the point: 0.0182. 4.70e+03 gives 4 with digits 47,
  // hence 4700.
  const int point = std::atoi(buffer + 5) + 1;  // digits before the decimal point
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(-point, '0') + digits;
  } else if (point >= count) {
    out = digits + std::string(point - count, '0');
  } else {
    out = digits.substr(0, point) + "." + digits.substr(point);
  }
  return value < 0 ? "-" + out : out;
}

std::string result_line(const Calculation& c, TextForm form) {
  const ResultFigures f = result_figures(c);
  const ToleranceSeries& series = series_for_tolerance(c.tolerance);
  std::string line = three_digits(c.supply_voltage) + " V, ";
  if (c.leds == 1) {
    line += "LED ";
  } else {
    line += std::to_string(c.leds) + " LEDs of ";
  }
  line += three_digits(c.led_drop) + " V, " + three_digits(c.led_current * 1000.0) + " mA, " +
          std::to_string(series.table_percent) + " % (" + std::string(series.e_series.name) +
          "): " + ohm_text(c.chosen_resistance, form);
  // A value without bands loses the brackets too.
  if (!f.bands.empty()) {
    line += " (";
    for (std::size_t i = 0; i < f.bands.size(); ++i) {
      if (i > 0) line += ' ';
      line += f.bands[i];
    }
    line += ')';
  }
  line += ", " + three_digits(f.actual_current * 1000) + " mA, " + three_digits(f.power) + " W: ";
  line += f.rating ? "buy " + rating_text(*f.rating) : "no common rating serves";
  return line;
}

// Each line, the last included, ends in a newline; no calculations give an empty string.
std::string result_lines(std::span<const Calculation> calculations, TextForm form) {
  std::string lines;
  for (const Calculation& c : calculations) lines += result_line(c, form) + "\n";
  return lines;
}

}  // namespace lumenohm

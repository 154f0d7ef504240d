/*
 * Pins the result figures to cases worked out by hand: colour bands, power rating and three-digit
 * rounding each on their own, then result_figures and result_line, which bring them together.
 * Expected values are literals or a formula written out in the test, so an error in the code
 * cannot repeat itself in the expectation. The tests share no state; two small helpers build a
 * Calculation and flatten a band list into text.
 */
#include "calc/result_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenohm {
namespace {

// The space goes in front of each band but the first, so an empty list gives "" and a failed
// comparison prints the whole sequence.
std::string joined(const std::vector<std::string_view>& bands) {
  std::string out;
  for (std::string_view b : bands) out += (out.empty() ? "" : " ") + std::string(b);
  return out;
}

// supply, drop, LEDs, current, tolerance, then the exact and the chosen resistance.
Calculation calculation(float supply, float drop, int leds, float current, float tolerance,
                        float exact, float chosen) {
  // Designated initialisers must follow the order in which Calculation declares its fields; moving
  // a field there stops this from compiling.
  return {.supply_voltage = supply,
          .led_drop = drop,
          .leds = leds,
          .led_current = current,
          .tolerance = tolerance,
          .exact_resistance = exact,
          .chosen_resistance = chosen};
}

// Values as the tables hold them (the double nearest the decimal, as a single), read off
// IEC 60062's colour code by hand.
TEST(ColourBands, DigitsMultiplierAndToleranceOfEachSeries) {
  // The same resistance needs another multiplier when the series has three digits: 0.1 ohm is 10 x
  // 0.01 (silver) for 10 % and 5 %, but 100 x 0.001 (pink) for 1 %.
  const struct {
    int percent;
    double ohms;
    const char* bands;
  } cases[] = {
      {10, 0.1, "brown black silver silver"},
      {10, 1, "brown black gold silver"},
      {10, 10, "brown black black silver"},
      {10, 100e6, "brown black violet silver"},
      {10, 8.2e6, "grey red green silver"},
      {5, 0.1, "brown black silver gold"},
      {5, 1, "brown black gold gold"},
      {5, 10, "brown black black gold"},
      {5, 560, "green blue brown gold"},
      {5, 100e6, "brown black violet gold"},
      {1, 0.1, "brown black black pink brown"},
      {1, 1, "brown black black silver brown"},
      {1, 10, "brown black black gold brown"},
      {1, 4990, "yellow white white brown brown"},
      {1, 97.6e6, "white violet blue green brown"},
      {1, 100e6, "brown black black blue brown"},
  };
  for (const auto& c : cases) {
    // The detour through a single keeps its rounding error: 0.1 arrives as about 0.1000000015, and
    // the digits must still come out as 1 and 0.
    const auto ohms = static_cast<float>(c.ohms);
    EXPECT_EQ(joined(colour_bands(ohms, *table_row(c.percent))), c.bands)
        << c.ohms << " ohm, " << c.percent << " %";
  }
}

// Two digits with multipliers from x0.001 to x10^9 span 0.01 to 99 x 10^9 ohms; zero has no
// leading digit at all.
TEST(ColourBands, NoneForAValueNoMultiplierReaches) {
  EXPECT_TRUE(colour_bands(0, *table_row(5)).empty());
  EXPECT_TRUE(colour_bands(0.001, *table_row(5)).empty());  // would need x0.0001
  EXPECT_TRUE(colour_bands(1e12, *table_row(5)).empty());   // would need x10^10
}

// Each rating is tried at exactly half its value and just above. 0.0625 W doubled is 0.125 and
// still fits 1/8 W; 0.0626 W doubled is 0.1252 and moves up to 1/4 W. The halves are exact in
// binary, so no tolerance is needed. Past 5 W twice the power exceeds the largest rating, 10 W,
// and there is none.
TEST(PowerRating, TheSmallestWithTwiceThePowerAtEachStep) {
  const struct {
    double watts;
    std::optional<double> rating;
  } cases[] = {
      {0, 0.125},
      {0.0625, 0.125},
      {0.0626, 0.25},
      {0.125, 0.25},
      {0.126, 0.5},
      {0.25, 0.5},
      {0.2501, 1},
      {0.5, 1},
      {0.5001, 2},
      {1, 2},
      {1.001, 3},
      {1.5, 3},
      {1.501, 5},
      {2.5, 5},
      {2.501, 10},
      {5, 10},
      {5.001, std::nullopt},
      {400, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(power_rating(c.watts), c.rating) << c.watts << " W";
  EXPECT_EQ(rating_text(0.125), "1/8 W");
  EXPECT_EQ(rating_text(0.25), "1/4 W");
  EXPECT_EQ(rating_text(0.5), "1/2 W");
  EXPECT_EQ(rating_text(3), "3 W");
}

// The edge cases are a carry into a fourth digit (999.6 gives 1000), zeros that hold the place
// (1234567 gives 1230000), singles whose error must vanish (1.8f is about 1.79999995), and sizes
// that a general number format would write with an exponent (100e6).
TEST(ThreeDigits, RoundsToThreeSignificantDigitsInPlainDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {560, "560"},
      {18.2142857, "18.2"},
      {0.1857908, "0.186"},
      {12, "12"},
      {1.8f, "1.8"},
      {0.1f, "0.1"},
      {999.6, "1000"},
      {1234567, "1230000"},
      {0.000123456, "0.000123"},
      {0, "0"},
      {-2.5, "-2.5"},
      {100e6, "100000000"},
      {19.000000432, "19"},
      {0.0182142857, "0.0182"},
  };
  for (const auto& c : cases) EXPECT_EQ(three_digits(c.value), c.text) << c.value;
}

TEST(ResultFigures, CurrentPowerAndRatingOfTheStandardValue) {
  // 12 V, 1.8 V, 18 mA: 566.7 ohm wanted, 560 chosen, so a little more current flows.
  const Calculation c = calculation(12, 1.8f, 1, 0.018f, 5, 566.6667f, 560);
  const ResultFigures f = result_figures(c);
  // 1.8f is widened before the subtraction, to carry the same rounding error as the stored drop; a
  // plain 1.8 would differ by far more than EXPECT_DOUBLE_EQ allows.
  const double volts = 12 - static_cast<double>(1.8f);
  EXPECT_DOUBLE_EQ(f.actual_current, volts / 560);
  EXPECT_DOUBLE_EQ(f.power, volts * volts / 560);
  // About 10.2 V squared over 560 ohms is 0.186 W; doubled, 0.372 W is too much for 1/4 W, so 1/2
  // W.
  EXPECT_EQ(f.rating, 0.5);
  EXPECT_EQ(joined(f.bands), "green blue brown gold");
}

TEST(ResultLine, SaysTheWholeCalculationInUtf8OrSevenBit) {
  const Calculation typical = calculation(12, 1.8f, 1, 0.018f, 5, 566.6667f, 560);
  // An empty tolerance: the 10 % table, and its 16 mA; 200 ohm lies half-way between 180 and
  // 220, and the lookup takes the lower.
  const Calculation empty = calculation(5, 1.8f, 1, 0.016f, 0, 200, 180);
  // The current in the line is the one through the chosen value, after all the drops: three LEDs
  // of 2 V leave 6 V, and 6 / 301 is 19.9 mA, not the 20 mA asked for.
  const struct {
    Calculation calculation;
    TextForm form;
    const char* line;
  } cases[] = {
      {typical, TextForm::kUtf8,
       "12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 \u03A9 (green blue brown gold), 18.2 mA, "
       "0.186 W: buy 1/2 W"},
      {typical, TextForm::kSevenBit,
       "12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 ohm (green blue brown gold), 18.2 mA, "
       "0.186 W: buy 1/2 W"},
      // Three LEDs of 2 V from 12 V at 20 mA: 300 ohm wanted, E96's 301 chosen.
      {calculation(12, 2, 3, 0.02f, 1, 300, 301), TextForm::kSevenBit,
       "12 V, 3 LEDs of 2 V, 20 mA, 1 % (E96): 301 ohm (orange black brown black brown), "
       "19.9 mA, 0.12 W: buy 1/4 W"},
      {empty, TextForm::kUtf8,
       "5 V, LED 1.8 V, 16 mA, 10 % (E12): 180 \u03A9 (brown grey brown silver), 17.8 mA, "
       "0.0569 W: buy 1/8 W"},
      // 100 V at 300 mA: 29 W in the resistor, beyond every common rating.
      {calculation(100, 1.8f, 1, 0.3f, 5, 327.3333f, 330), TextForm::kSevenBit,
       "100 V, LED 1.8 V, 300 mA, 5 % (E24): 330 ohm (orange orange brown gold), 298 mA, "
       "29.2 W: no common rating serves"},
      {calculation(28, 1.8f, 1, 0.0056f, 10, 4678.571f, 4700), TextForm::kSevenBit,
       "28 V, LED 1.8 V, 5.6 mA, 10 % (E12): 4.7 kohm (yellow violet red silver), 5.57 mA, "
       "0.146 W: buy 1/2 W"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_line(c.calculation, c.form), c.line);

  EXPECT_EQ(result_lines({}, TextForm::kUtf8), "");
  const Calculation both[] = {typical, empty};
  // cases[0] and cases[3] are the UTF-8 lines of typical and empty; a case inserted before them
  // shifts these indexes.
  EXPECT_EQ(result_lines(both, TextForm::kUtf8),
            std::string(cases[0].line) + "\n" + cases[3].line + "\n");
}

}  // namespace
}  // namespace lumenohm

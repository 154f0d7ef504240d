/*
 * Checks both directions of number conversion: singles to display text, and typed text to doubles.
 * Tables pin the chosen shapes and the limits between fixed and exponent form, then a seeded
 * random run compares parse_number with strtod on many generated numbers. The last test joins the
 * two by reading back what format_number wrote. Zero needs its own sign checks along the way,
 * because == treats 0 and -0 as equal.
 */
#include "pc/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lumenohm {
namespace {

TEST(FormatNumber, DisplayFormat) {
  struct Case {
    float value;
    const char* shown;
  };
  // The form depends on the power of ten of the last digit as well as on the size. 0.0001234 ends
  // at 10^-7 and stays fixed, while 0.00012345678 starts at the same place but ends at 10^-10
  // after rounding to 1234568, so it takes an exponent. At the upper end 1000000 fills seven
  // places and 10000000 would need eight.
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-1.5f, "-1.5"},
      {12.0f, " 12"},
      {150.0f, " 150"},
      {0.1f, " .1"},  // 0.100000001... has 7 digits 1000000
      {4.7000003f, " 4.7"},
      {999.999f, " 999.999"},
      {566.6667f, " 566.6667"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},  // a dropped 6 carries
      {1234567.5f, " 1234568"},
      {1234568.5f, " 1234569"},   // exactly half: carries, unlike round-half-even
      {1234.5625f, " 1234.563"},  // exactly half after the point too
      {12345685.0f, " 1.234569E+07"},
      {680.0f, " 680"},
      {0.016f, " .016"},
      {100000000.0f, " 1E+08"},
      {1000000.0f, " 1000000"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {22100000.0f, " 2.21E+07"},
      {99999999.0f, " 1E+08"},  // the carry runs through every digit
      {0.0001234f, " .0001234"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.00012345678f, " 1.234568E-04"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-22100000.0f, "-2.21E+07"},
  };
  // format_number returns a std::string, so this compares the characters and not the pointer in
  // `shown`.
  for (const Case& c : cases) EXPECT_EQ(format_number(c.value), c.shown) << c.value;
}

TEST(ParseNumber, ReadsNumbersFromText) {
  struct Case {
    const char* text;
    double value;
  };
  // An exponent mark without digits is dropped with its sign, so "1e" and "1e+" read as 1. Blanks
  // are skipped even inside the exponent: "1 e - 2" is gathered as "1e-2". A second point ends the
  // number, as a letter or comma does.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {".", 0},
      {"-", 0},
      {"e5", 0},
      {"12", 12},
      {"-3", -3},
      {"+4", 4},
      {".5", 0.5},
      {"  1 2 . 5", 12.5},
      {"1.2.3", 1.2},
      {"5s", 5},
      {"1e3", 1000},
      {"1D3", 1000},
      {"2d-1", 0.2},
      {"1 e - 2", 0.01},
      {"1e", 1},
      {"1e+", 1},
      {"1E+02x", 100},
      {"0.1", 0.1},
      {"1e-999", 0},
      {"3,5", 3},
      {"12 34", 1234},
      {"1.5E 1", 15},
      {"9007199254740993", 9007199254740992.0},  // correctly rounded to the even neighbour
      {"0.31", 0.31},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumber, BeyondTheDoubleRangeIsInfinite) {
  EXPECT_EQ(parse_number("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_number("-1e999"), -std::numeric_limits<double>::infinity());
  // The fast path gives up as soon as the exponent passes 1000, long before these twenty digits
  // could overflow its int, and strtod then yields the infinity.
  EXPECT_EQ(parse_number("1e99999999999999999999"), std::numeric_limits<double>::infinity());
  // The sign bit is tested because EXPECT_EQ with -0.0 would also pass for a plain 0.
  EXPECT_TRUE(std::signbit(parse_number("-0")));
}

// The short numbers people type take a fast path: it must round exactly as strtod does, at
// its edges (15 and 16 digits, 10^22 and 10^23) and for numbers of every shape.
TEST(ParseNumber, RoundsAsStrtodDoesForEveryShape) {
  // Pairs on either side of a limit: 1e22 is computed directly and 1e23 goes to strtod, likewise
  // 1e-22 and 1e-23. "999999999999999e22" sits on the digit and power limits at once.
  std::vector<std::string> texts = {"0.1",
                                    "1.8",
                                    "0.31",
                                    "123456789012345",
                                    "1234567890123456",
                                    "9007199254740993",
                                    "1e22",
                                    "1e23",
                                    "4.35",
                                    "0.000123",
                                    "-0",
                                    "-0.0e5",
                                    "2.2250738585072014e-308",
                                    "1e-22",
                                    "1e-23",
                                    "999999999999999e22",
                                    "0.000000000000000000000001"};
  // A fixed seed gives the same texts on every run, so a failing number can be reproduced.
  std::mt19937_64 random(62);
  for (int i = 0; i < 200000; ++i) {
    std::string t = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 18);
    // The point may stand before any digit or nowhere: with 3 digits, 0 gives ".123", 1 gives
    // "1.23", and 3 is never reached by d, which leaves "123".
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + random() % 10);
    }
    // About a third get an exponent from -30 to 29, which together with the decimals falls on both
    // sides of the fast path's limit of 22.
    if (random() % 3 == 0) t += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    texts.push_back(t);
  }
  // Mismatches are counted and only the first text is kept, so a broken conversion gives one
  // message instead of thousands.
  int wrong = 0;
  std::string first_wrong;
  for (const std::string& t : texts) {
    const double want = std::strtod(t.c_str(), nullptr);
    const double got = parse_number(t);
    if (got != want || std::signbit(got) != std::signbit(want)) {
      if (wrong++ == 0) first_wrong = t;
    }
  }
  EXPECT_EQ(wrong, 0) << "first: \"" << first_wrong << '"';
}

// A single can need nine digits to be identified, so the values here are ones written with at most
// seven. The leading blank that format_number puts before positive numbers is skipped by
// parse_number.
TEST(ParseNumber, ReadsBackWhatFormatNumberShows) {
  for (float v : {0.5f, 150.0f, 4.7f, 22100000.0f, 0.0001234f, 1.234568e-4f, 3.402823e38f})
    EXPECT_EQ(static_cast<float>(parse_number(format_number(v))), v) << v;
}

}  // namespace
}  // namespace lumenohm

#pragma once
// How the console shows and reads numbers.
#include <string>
#include <string_view>

namespace lumenohm {

// " " or "-", then at most 7 significant digits of the exact value of the single, a dropped
// 5 or more carrying; no trailing zeros and no 0 before a leading point; exponent form
// ("2.21E+07") when the digits do not fit 7 places. No trailing blank.
std::string format_number(float value);

// Blanks anywhere ignored; optional sign, digits with one point, optional E or D exponent;
// stops at any other character; no digits give 0. Correctly rounded; beyond the range of a
// double gives an infinity.
double parse_number(std::string_view text);

}  // namespace lumenohm

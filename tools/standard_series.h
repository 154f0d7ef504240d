#pragma once
// The IEC 60063 E12, E24 and E96 series, and the values of the program's standard-value
// tables built from them: every decade from 0.1 ohm up to 100 Mohm, both ends included.
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace lumenohm::series {

// The significant digits of one decade, as the standard lists them: E24 (5 %) in two
// digits, 10 for 1.0 ohm; E96 (1 %) in three, 100 for 1.00 ohm. E12 (10 %) is every
// second E24 value.
inline constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                             33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
inline constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// The decades the tables span: 10^kFirstDecade ohm up to 10^kLastDecade ohm.
inline constexpr int kFirstDecade = -1;
inline constexpr int kLastDecade = 8;

struct Series {
  int tolerance_percent;
  std::string_view file_name;  // in the data directory's LUMOHM folder
  std::vector<int> digits;     // one decade's significant digits
  int digit_count;             // 2 or 3: where the decimal point goes in `digits`
};

// The 10 %, 5 % and 1 % series, in that order.
std::vector<Series> all_series();

// The table: each value is the double nearest its decimal value, ascending.
std::vector<double> table_values(const Series& series);

// The table as its file holds it: 8-byte little-endian doubles, no header.
std::vector<unsigned char> encode_table(std::span<const double> values);

}  // namespace lumenohm::series

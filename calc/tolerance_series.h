#pragma once
// The tolerance series, in one table: for each, the IEC 60063 E-series its standard values
// come from, its table file, the default current and whether the screen is cleared before the
// lookup. The lookup, the form's checks, --help, the table generator and the install tests all read
// it here.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenohm {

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
inline constexpr std::array<int, 12> kE12 = [] {
  std::array<int, 12> e12{};
  for (std::size_t i = 0; i < e12.size(); ++i) e12[i] = kE24[2 * i];
  return e12;
}();

struct ESeries {
  std::string_view name;
  std::span<const int> digits;  // one decade's significant digits
  int digit_count;              // 2 or 3: where the decimal point goes in `digits`
};

struct ToleranceSeries {
  std::optional<float> tolerance;  // the entry that picks the row, by exact equality;
                                   // none in the row of any other tolerance
  int table_percent;               // the tolerance in percent whose table it looks up, as
                                   // select_standard_value takes it
  ESeries e_series;
  std::string_view file_name;  // in C:\LUMOHM
  float default_current;       // amperes, for an empty current entry
  bool clears_screen;          // the flow clears it before the lookup
};

inline constexpr ESeries kE12Series{"E12", kE12, 2};
inline constexpr ESeries kE24Series{"E24", kE24, 2};
inline constexpr ESeries kE96Series{"E96", kE96, 3};

// The last row takes every tolerance the others do not (an empty entry's 0 too).
inline constexpr std::array kToleranceSeries = {
    ToleranceSeries{.tolerance = 1,
                    .table_percent = 1,
                    .e_series = kE96Series,
                    .file_name = "1RESARY.DAT",
                    .default_current = 0.019f,
                    .clears_screen = true},
    ToleranceSeries{.tolerance = 5,
                    .table_percent = 5,
                    .e_series = kE24Series,
                    .file_name = "5RESARY.DAT",
                    .default_current = 0.018f,
                    .clears_screen = true},
    ToleranceSeries{.tolerance = 10,
                    .table_percent = 10,
                    .e_series = kE12Series,
                    .file_name = "10RESARY.DAT",
                    .default_current = 0.017f,
                    .clears_screen = false},
    ToleranceSeries{.tolerance = std::nullopt,
                    .table_percent = 10,
                    .e_series = kE12Series,
                    .file_name = "10RESARY.DAT",
                    .default_current = 0.016f,
                    .clears_screen = false},
};

// The tables span these decades: 10^kFirstDecade ohm up to 10^kLastDecade ohm, both ends
// included.
inline constexpr int kFirstDecade = -1;
inline constexpr int kLastDecade = 8;

// The row of an entered tolerance.
const ToleranceSeries& series_for_tolerance(float tolerance);
// The first row whose table is that of `percent` (1, 5 or 10); nullptr for any other.
const ToleranceSeries* table_row(int percent);
// One row per table file, in the order of the table.
std::vector<const ToleranceSeries*> table_rows();
// The DOS name of a row's table: "C:\LUMOHM\1RESARY.DAT".
std::string dos_table_name(const ToleranceSeries& row);
// The tolerances the form names, as --help says them: "1, 5 or 10".
std::string tolerance_list();

// A table's values: each the double nearest its decimal value, ascending.
std::vector<double> table_values(const ESeries& series);

// The smallest default current: the largest resistance an empty current can give.
float smallest_default_current();
// The largest value every shipped table reaches: a lookup of a resistance up to it always
// has a near value in a table that spans its series.
double largest_common_value();

}  // namespace lumenohm

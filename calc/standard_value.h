#pragma once
// The nearest standard resistor value, looked up in the table file of a tolerance series
// (calc/table_file.h), read record by record per call.
#include <optional>
#include <span>
#include <string_view>

namespace lumenohm {

inline constexpr std::string_view kTable1Percent = "C:\\LUMOHM\\1RESARY.DAT";
inline constexpr std::string_view kTable5Percent = "C:\\LUMOHM\\5RESARY.DAT";
inline constexpr std::string_view kTable10Percent = "C:\\LUMOHM\\10RESARY.DAT";

// The range every shipped table spans, from its first value to its last. The start-up check
// refuses a table that stops short of it, so that any resistance up to the last value has
// a near one.
inline constexpr double kSeriesFirstValue = 0.1;
inline constexpr double kSeriesLastValue = 1e8;

// Whether a lookup has a value near `ohms` in every table: not above the last value (below
// the first, the first is the nearest and the smallest resistor there is).
bool within_standard_values(float ohms);

// The value the lookup chooses in an ascending table, as singles: of the first value that
// exceeds `exact` and the one before it, the nearer (the lower on a tie); the first value
// below the table; the last when `exact` equals it. Nothing above the last value: the table
// holds nothing near.
std::optional<float> nearest_standard_value(std::span<const double> table, float exact);

// The DOS name of the table of series 1, 5 or 10; FatalError for any other.
std::string_view standard_value_table(int series);

// Sets chosen_resistance to nearest_standard_value of exact_resistance in the table of
// the series. Clears the screen first for series 1 and 5. FatalError, naming the file,
// when the table is missing or broken or stops short of exact_resistance.
void select_standard_value(int series);

// Reads all three tables once; FatalError naming the first that is missing, unreadable,
// empty, too large, not whole records, not strictly ascending, holding a value no single
// can hold or stopping short of the range above.
void check_standard_value_tables();

}  // namespace lumenohm

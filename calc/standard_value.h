#pragma once
// The nearest standard resistor value, looked up in the table file of a tolerance series
// (headerless 8-byte little-endian doubles, ascending), read record by record per call.
#include <string_view>

namespace lumenohm {

inline constexpr std::string_view kTable1Percent = "C:\\LUMOHM\\1RESARY.DAT";
inline constexpr std::string_view kTable5Percent = "C:\\LUMOHM\\5RESARY.DAT";
inline constexpr std::string_view kTable10Percent = "C:\\LUMOHM\\10RESARY.DAT";

// The DOS name of the table of series 1, 5 or 10; FatalError for any other.
std::string_view standard_value_table(int series);

// Sets chosen_resistance to the table value nearest exact_resistance (the lower one on a
// tie; the first value below the table, the last above it). Clears the screen first for
// series 1 and 5. FatalError, naming the file, when the table is missing or broken.
void select_standard_value(int series);

// Reads all three tables once; FatalError naming the first that is missing, unreadable,
// empty, not whole records, not strictly ascending or holding a value no single can hold.
void check_standard_value_tables();

}  // namespace lumenohm

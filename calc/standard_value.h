#pragma once
// The nearest standard resistor value, looked up in the table file of a tolerance series
// (calc/table_file.h), read record by record per call.
#include <optional>
#include <span>

namespace lumenohm {

// Whether a lookup has a value near `ohms` in every table: not above the last value every
// shipped table reaches (below the first, the first is the nearest and the smallest
// resistor there is).
bool within_standard_values(float ohms);

// The value the lookup chooses in an ascending table, as singles: of the first value that
// exceeds `exact` and the one before it, the nearer (the lower on a tie); the first value
// below the table; the last when `exact` equals it. Nothing above the last value: the table
// holds nothing near.
std::optional<float> nearest_standard_value(std::span<const double> table, float exact);

// Sets chosen_resistance to nearest_standard_value of exact_resistance in the table of
// `percent` (table_row in calc/tolerance_series.h). It touches no screen: the flow clears
// it first where the row says.
// FatalError, naming the file, when the table is missing or broken or stops short of
// exact_resistance; also for a percent that has no table.
void select_standard_value(int percent);

// Reads every table once; FatalError naming the first that is missing, unreadable, empty,
// too large, not whole records, not strictly ascending, holding a value no single can
// hold, or stopping short of the first or last value its series ships with.
void check_standard_value_tables();

}  // namespace lumenohm

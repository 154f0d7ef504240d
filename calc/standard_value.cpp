#include "calc/standard_value.h"

#include <sstream>
#include <string>
#include <vector>

#include "calc/table_file.h"
#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"
#include "platform/console.h"
#include "platform/program_exit.h"

namespace lumenohm {

namespace {

// Nine digits tell a single apart from its neighbours.
std::string number(double value) {
  std::ostringstream text;
  text.precision(9);
  text << value;
  return text.str();
}

}  // namespace

bool within_standard_values(float ohms) {
  static const auto largest = static_cast<float>(largest_common_value());
  return ohms <= largest;
}

std::optional<float> nearest_standard_value(std::span<const double> table, float exact) {
  // Forward until a value, as a single, exceeds exact (the double is compared with the
  // single first, as the record is read).
  float upper = 0;
  std::size_t last_read = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] > exact) upper = static_cast<float>(table[i]);
    last_read = i;
    if (upper > exact) break;
  }
  if (!(upper > exact)) {
    // No value exceeds exact: equal to the last, that is the answer; above it, nothing is.
    if (table.empty() || exact > static_cast<float>(table.back())) return std::nullopt;
    return static_cast<float>(table.back());
  }
  // Below the first value there is none before it: the first value is the nearest.
  if (last_read == 0) return upper;
  const float upper_distance = upper - exact;
  const auto lower = static_cast<float>(table[last_read - 1]);
  const float lower_distance = exact - lower;
  return upper_distance < lower_distance ? upper : lower;
}

void select_standard_value(int series) {
  const ToleranceSeries* row = series_row(series);
  if (!row) throw FatalError("no standard-value table for series " + std::to_string(series));
  if (row->clears_screen) clear_screen();
  const std::string name = dos_table_name(*row);
  StandardValueTable table(name);
  CycleState& state = cycle_state();
  const float exact = state.exact_resistance;

  // Record by record from the first until one exceeds exact, then the one before it again:
  // no more of the file is read than the choice needs.
  std::vector<double> read;
  for (long n = 1; const std::optional<double> value = table.read(n); ++n) {
    read.push_back(*value);
    if (static_cast<float>(*value) > exact) break;
  }
  if (read.empty()) table.fail("changed while it was read");
  const bool passed = static_cast<float>(read.back()) > exact;
  if (passed && read.size() >= 2 &&
      table.read(static_cast<long>(read.size()) - 1) != read.end()[-2])
    table.fail("changed while it was read");

  const std::optional<float> chosen = nearest_standard_value(read, exact);
  // The form keeps such a resistance away from a table that spans its series: this one
  // has changed since the start.
  if (!chosen) {
    table.fail("stops short of " + number(exact) + " ohms: its last value is " +
               number(static_cast<float>(read.back())));
  }
  state.chosen_resistance = *chosen;
}

void check_standard_value_tables() {
  for (const ToleranceSeries* row : table_rows()) {
    const std::string name = dos_table_name(*row);
    StandardValueTable table(name);
    const std::vector<double> values = table.read_all();
    const std::vector<double> shipped = table_values(row->e_series);
    if (values.front() > shipped.front() || values.back() < shipped.back()) {
      table.fail("stops short of its series: it runs from " + number(values.front()) + " to " +
                 number(values.back()) + " ohms, the series from " + number(shipped.front()) +
                 " to " + number(shipped.back()));
    }
  }
}

}  // namespace lumenohm

#include "calc/standard_value.h"

#include <string>
#include <vector>

#include "calc/table_file.h"
#include "calc/tolerance_series.h"
#include "cycle/cycle_state.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// The one scan, over a table read by index from 0 (nothing past its end): forward until a
// value, as a single, exceeds exact (the double is compared with the single first, as the
// record is read), then of it and the one before it the nearer, the lower on a tie. Below
// the first value there is none before it; equal to the last, that is the answer; above
// it, nothing is.
template <typename Read>
std::optional<float> nearest(Read read, float exact) {
  float upper = 0;
  long last_read = -1;
  double last_value = 0;
  for (long i = 0; const std::optional<double> value = read(i); ++i) {
    if (*value > exact) upper = static_cast<float>(*value);
    last_read = i;
    last_value = *value;
    if (upper > exact) break;
  }
  if (!(upper > exact)) {
    if (last_read < 0 || exact > static_cast<float>(last_value)) return std::nullopt;
    return static_cast<float>(last_value);
  }
  if (last_read == 0) return upper;
  const float upper_distance = upper - exact;
  const auto lower = static_cast<float>(*read(last_read - 1));
  const float lower_distance = exact - lower;
  return upper_distance < lower_distance ? upper : lower;
}

}  // namespace

bool within_standard_values(float ohms) {
  static const auto largest = static_cast<float>(largest_common_value());
  return ohms <= largest;
}

std::optional<float> nearest_standard_value(std::span<const double> table, float exact) {
  return nearest(
      [table](long i) {
        const auto at = static_cast<std::size_t>(i);
        return at < table.size() ? std::optional<double>(table[at]) : std::nullopt;
      },
      exact);
}

void select_standard_value(int percent) {
  const ToleranceSeries* row = table_row(percent);
  if (!row) throw FatalError("no standard-value table for series " + std::to_string(percent));
  const std::string name = dos_table_name(*row);
  StandardValueTable table(name);
  CycleState& state = cycle_state();
  const float exact = state.exact_resistance;

  // Record by record from the first, as the scan asks for them: no more of the file is
  // read than the choice needs. The one before the last is read again, and must not have
  // changed since.
  std::vector<double> read;
  const std::optional<float> chosen = nearest(
      [&](long i) -> std::optional<double> {
        const std::optional<double> value = table.read(i + 1);
        const auto at = static_cast<std::size_t>(i);
        if (at < read.size()) {
          if (value != read[at]) table.fail("changed while it was read");
        } else if (value) {
          read.push_back(*value);
        } else if (read.empty()) {
          table.fail("changed while it was read");
        }
        return value;
      },
      exact);
  // The form keeps such a resistance away from a table that spans its series: this one
  // has changed since the start.
  if (!chosen) {
    table.fail("stops short of " + value_text(exact, kSingleDigits) + " ohms: its last value is " +
               value_text(static_cast<float>(read.back()), kSingleDigits));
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
      table.fail("stops short of its series: it runs from " +
                 value_text(values.front(), kSingleDigits) + " to " +
                 value_text(values.back(), kSingleDigits) + " ohms, the series from " +
                 value_text(shipped.front(), kSingleDigits) + " to " +
                 value_text(shipped.back(), kSingleDigits));
    }
  }
}

}  // namespace lumenohm

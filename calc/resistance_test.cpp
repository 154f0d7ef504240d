#include "calc/resistance.h"

#include <gtest/gtest.h>

#include <limits>

#include "cycle/cycle_state.h"
#include "tests/support/table_fixture.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace lumenohm {
namespace {

using testing::TableFixtureDir;

// Tables whose first value tells which one the lookup read.
void write_marked_tables(const TableFixtureDir& dir) {
  dir.write("1RESARY.DAT", {101, 1e6});
  dir.write("5RESARY.DAT", {105, 1e6});
  dir.write("10RESARY.DAT", {110, 1e6});
}

// The quotient in double from the single inputs, rounded once.
float exact_of(float supply, float drop, float current) {
  return static_cast<float>((static_cast<double>(supply) - static_cast<double>(drop)) /
                            static_cast<double>(current));
}

TEST(ComputeResistance, AppliesDefaultsAndPicksTheTable) {
  TableFixtureDir dir;
  write_marked_tables(dir);
  struct Case {
    float supply, drop, tolerance, current;  // as entered; 0 is empty
    float drop_after, current_after;
    float exact_about;
    float chosen;  // 101, 105 or 110: the table read
  };
  const Case cases[] = {
      {5, 0, 1, 0, 1.8f, 0.019f, 168.42f, 101},
      {5, 0, 5, 0, 1.8f, 0.018f, 177.78f, 105},
      {5, 0, 10, 0, 1.8f, 0.017f, 188.24f, 110},
      {5, 0, 0, 0, 1.8f, 0.016f, 200.0f, 110},
      {5, 0, 2, 0, 1.8f, 0.016f, 200.0f, 110},
      {5, 0, 2.5f, 0, 1.8f, 0.016f, 200.0f, 110},
      {5, 0, 20, 0, 1.8f, 0.016f, 200.0f, 110},
      {5, 0, 1, 0.02f, 1.8f, 0.02f, 160.0f, 101},   // an entered current stays
      {12, 0, 5, 0, 1.8f, 0.018f, 566.67f, 105},
      {12, 2.1f, 1, 0.01f, 2.1f, 0.01f, 990.0f, 101},
      {5.8f, 0, 0, 0, 1.8f, 0.016f, 250.0f, 110},  // in single steps 249.99998
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "supply " << c.supply << " drop " << c.drop
                                      << " tolerance " << c.tolerance << " current "
                                      << c.current);
    CycleState& state = cycle_state();
    state = CycleState{};
    state.supply_voltage = c.supply;
    state.led_drop = c.drop;
    state.tolerance = c.tolerance;
    state.led_current = c.current;
    compute_resistance();
    EXPECT_EQ(state.led_drop, c.drop_after);
    EXPECT_EQ(state.led_current, c.current_after);
    EXPECT_EQ(state.tolerance, c.tolerance);
    EXPECT_EQ(state.supply_voltage, c.supply);
    EXPECT_EQ(state.exact_resistance, exact_of(c.supply, c.drop_after, c.current_after));
    EXPECT_NEAR(state.exact_resistance, c.exact_about, 0.005);
    EXPECT_EQ(state.chosen_resistance, c.chosen);
    EXPECT_FALSE(state.start_over);
  }
}

TEST(ComputeResistance, RoundsOnlyTheQuotient) {
  TableFixtureDir dir;
  write_marked_tables(dir);
  CycleState& state = cycle_state();
  state = CycleState{};
  state.supply_voltage = 5.8f;
  compute_resistance();
  // Single arithmetic would give 249.99998; the exact quotient of the singles is 250.
  EXPECT_EQ(state.exact_resistance, 250.0f);
  EXPECT_NE((5.8f - 1.8f) / 0.016f, 250.0f);
  state = CycleState{};
  state.supply_voltage = 5;
  state.tolerance = 1;
  state.led_current = 0.02f;
  compute_resistance();
  EXPECT_EQ(state.exact_resistance, 160.0f);
}

TEST(ComputeResistance, StartOverChangesNothingAndOpensNoFile) {
  // No tables at all: a lookup would throw.
  TableFixtureDir dir;
  reset_machine();
  CycleState& state = cycle_state();
  state = CycleState{};
  state.start_over = true;
  state.supply_voltage = 5;
  state.tolerance = 5;
  compute_resistance();
  EXPECT_TRUE(state.start_over);
  EXPECT_EQ(state.led_drop, 0);
  EXPECT_EQ(state.led_current, 0);
  EXPECT_EQ(state.tolerance, 5);
  EXPECT_EQ(state.supply_voltage, 5);
  EXPECT_EQ(state.exact_resistance, 0);
  EXPECT_EQ(state.chosen_resistance, 0);
}

TEST(ComputeResistance, KeepsAHugeQuotientFinite) {
  TableFixtureDir dir;
  write_marked_tables(dir);
  for (const float current : {1e-39f, std::numeric_limits<float>::denorm_min()}) {
    CycleState& state = cycle_state();
    state = CycleState{};
    state.supply_voltage = 5;
    state.tolerance = 1;
    state.led_current = current;
    // No table reaches it: the lookup refuses rather than show the table's last value.
    EXPECT_THROW(compute_resistance(), FatalError) << current;
    EXPECT_EQ(state.exact_resistance, std::numeric_limits<float>::max()) << current;
    EXPECT_EQ(state.chosen_resistance, 0) << current;
  }
}

}  // namespace
}  // namespace lumenohm

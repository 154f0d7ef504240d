/*
 * Pins the resistance step from its pure parts up to the whole. The first two tests call plain
 * functions with values; the last two fill the shared cycle state, run compute_resistance on it
 * and read the results back from the same object. Those two also set up a table directory first,
 * as the step looks its standard value up in files.
 */
#include "calc/resistance.h"

#include <gtest/gtest.h>

#include <limits>

#include "cycle/cycle_state.h"
#include "pc/machine.h"
#include "tests/support/fakes/table_fixture.h"

namespace lumenohm {
namespace {

constexpr float kMaxSingle = std::numeric_limits<float>::max();

// 10 and the fallback share the 10 percent table but not the current, 0.017 against 0.016, so the
// current tells the two rows apart. 1.0000001f and 4.9999995f are the singles next to 1 and 5: a
// comparison with any slack would fail here.
TEST(DefaultCurrent, AndTheTableByExactEqualityOfTheTolerance) {
  const struct {
    float tolerance;
    float current;
    int percent;
  } cases[] = {
      {1, 0.019f, 1},   {5, 0.018f, 5},           {10, 0.017f, 10},         {0, 0.016f, 10},
      {7, 0.016f, 10},  {2.5f, 0.016f, 10},       {20, 0.016f, 10},         {-1, 0.016f, 10},
      {-5, 0.016f, 10}, {1.0000001f, 0.016f, 10}, {4.9999995f, 0.016f, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_current(c.tolerance), c.current) << c.tolerance;
    EXPECT_EQ(table_percent(c.tolerance), c.percent) << c.tolerance;
  }
}

// EXPECT_EQ compares the singles bit for bit in value, so a change in where rounding happens shows
// up even in the last place.
TEST(ExactResistance, IsTheQuotientRoundedOnce) {
  const struct {
    float supply, drop, current;
    float exact;
  } cases[] = {
      {5, 1.8f, 0.019f, 168.4210662841797f},
      {5, 1.8f, 0.018f, 177.7777862548828f},
      {5, 1.8f, 0.017f, 188.23529052734375f},
      {5, 1.8f, 0.016f, 200},
      {12, 1.8f, 0.018f, 566.6666870117188f},
      {5, 1.8f, 0.02f, 160},
      // Rounding the difference or the quotient in single steps gives 249.99998 and 990.
      {5.8f, 1.8f, 0.016f, 250},
      {12, 2.1f, 0.01f, 990.0000610351562f},
      // Beyond the single range: the largest single, never infinity.
      {5, 1.8f, 1e-39f, kMaxSingle},
      {5, 1.8f, std::numeric_limits<float>::denorm_min(), kMaxSingle},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exact_resistance_of(c.supply, c.drop, c.current), c.exact)
        << c.supply << " " << c.drop << " " << c.current;
  }
}

// The step: the defaults written back in place, and the table of the tolerance read.
TEST(ComputeResistance, WritesTheDefaultsInPlaceAndLooksUpTheSeries) {
  testing::TableFixtureDir dir;
  // First values that tell which table the lookup read.
  dir.write("1RESARY.DAT", {101, 1e6});
  // The second value, 1e6, is far from every exact resistance below (168.42 to 990), so each
  // lookup is expected to choose the first.
  dir.write("5RESARY.DAT", {105, 1e6});
  // Read for tolerance 10 and also for 7, which has no row of its own.
  dir.write("10RESARY.DAT", {110, 1e6});
  const struct {
    CycleState entered;
    float drop_after, current_after, exact, chosen;
  } cases[] = {
      {{.led_drop = 0, .tolerance = 1, .led_current = 0, .supply_voltage = 5},
       1.8f,
       0.019f,
       168.4210662841797f,
       101},
      {{.led_drop = 0, .tolerance = 5, .led_current = 0, .supply_voltage = 12},
       1.8f,
       0.018f,
       566.6666870117188f,
       105},
      {{.led_drop = 0, .tolerance = 10, .led_current = 0, .supply_voltage = 5},
       1.8f,
       0.017f,
       188.23529052734375f,
       110},
      {{.led_drop = 0, .tolerance = 7, .led_current = 0, .supply_voltage = 5},
       1.8f,
       0.016f,
       200,
       110},
      // An entered drop and current stay, whatever the tolerance.
      {{.led_drop = 2.1f, .tolerance = 1, .led_current = 0.01f, .supply_voltage = 12},
       2.1f,
       0.01f,
       990.0000610351562f,
       101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tolerance " << c.entered.tolerance);
    CycleState& state = cycle_state();
    // Assigning the whole struct also clears the results of the case before, so a stale resistance
    // cannot pass for a new one.
    state = c.entered;
    compute_resistance();
    EXPECT_EQ(state.led_drop, c.drop_after);
    EXPECT_EQ(state.led_current, c.current_after);
    // The tolerance stays as entered: 7 remains 7 although the 10 percent table was used.
    EXPECT_EQ(state.tolerance, c.entered.tolerance);
    EXPECT_EQ(state.supply_voltage, c.entered.supply_voltage);
    EXPECT_EQ(state.exact_resistance, c.exact);
    EXPECT_EQ(state.chosen_resistance, c.chosen);
    EXPECT_FALSE(state.start_over);
  }
}

TEST(ComputeResistance, StartOverChangesNothingAndOpensNoFile) {
  // No tables at all: a lookup would throw.
  testing::TableFixtureDir dir;
  reset_machine();
  CycleState& state = cycle_state();
  // Without the flag these values would give a drop of 1.8, a current of 0.018 and about 177.78
  // ohms, so the zeros expected below prove that the step returned before its first write.
  state = CycleState{.start_over = true, .tolerance = 5, .supply_voltage = 5};
  compute_resistance();
  EXPECT_TRUE(state.start_over);
  EXPECT_EQ(state.led_drop, 0);
  EXPECT_EQ(state.led_current, 0);
  EXPECT_EQ(state.tolerance, 5);
  EXPECT_EQ(state.supply_voltage, 5);
  EXPECT_EQ(state.exact_resistance, 0);
  EXPECT_EQ(state.chosen_resistance, 0);
}

}  // namespace
}  // namespace lumenohm

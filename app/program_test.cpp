/*
 * Drives the title screen and whole calculation cycles on the emulated machine with scripted keys.
 * Tests queue their entries first, run the code, then check screen cells, the shared cycle state
 * or the list of finished calculations. Where a screen may be gone by the time the call returns,
 * an on_present callback copies it while it is shown. A pending() count of zero proves that the
 * whole script was read.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include "app/entry_form.h"
#include "cycle/cycle_state.h"
#include "host/dos_file.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"
#include "tests/support/fakes/title_golden.h"

namespace lumenohm {
namespace {

using testing::row_text;
using testing::ScriptExhausted;

using ProgramTest = testing::MachineTest;

TEST_F(ProgramTest, TitleScreenGolden) {
  std::vector<std::string> text, colours;
  keys.on_present = [&](const Screen& s) {
    // Only the first frame presented is kept, so later frames can't replace it.
    if (text.empty()) text = testing::text_rows(s), colours = testing::colour_rows(s);
  };
  keys.enter();
  show_title_screen();
  EXPECT_EQ(text, std::vector<std::string>(testing::kTitleText.begin(), testing::kTitleText.end()));
  EXPECT_EQ(colours, testing::expand_colours(testing::kTitleColours, testing::kTitleLegend));
  EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(ProgramTest, TitleEntryIsEchoedOnTheBarAndDiscarded) {
  std::string echoed;
  // Overwritten at each present, so the last frame counts. Column 55 is where the title screen
  // puts the cursor for its entry.
  keys.on_present = [&](const Screen& s) { echoed = row_text(s, 25, 55, 4); };
  keys.enter("Quit");  // Q here is no key: the title screen only waits for Enter
  show_title_screen();
  EXPECT_EQ(echoed, "Quit");
  EXPECT_EQ(screen().cell(25, 55), (Cell{'Q', kWhite, kBlue, false}));
}

TEST_F(ProgramTest, TitleEntryWithACommaIsAskedAgain) {
  // The comma gets the first entry refused, so a second Enter is needed to leave the screen;
  // nothing pending shows that both were read.
  keys.enter("a,b").enter();
  show_title_screen();
  EXPECT_EQ(keys.pending(), 0u);
  // The refusal scrolled the window; the bar's row stays.
  EXPECT_EQ(row_text(screen(), 25, 29, 26), "Press <ENTER> to continue.");
}

TEST_F(ProgramTest, EveryCycleStartsFromAFreshState) {
  // Each field set here is non-zero, so a value carried over into the new cycle would show in the
  // checks below.
  cycle_state() = CycleState{.start_over = true,
                             .led_drop = 2.5f,
                             .tolerance = 5,
                             .led_current = 0.02f,
                             .supply_voltage = 12,
                             .exact_resistance = 500,
                             .chosen_resistance = 470};
  keys.enter("S");  // start over in the first field: the later steps do nothing
  run_cycle();
  const CycleState& s = cycle_state();
  EXPECT_TRUE(s.start_over);
  EXPECT_EQ(s.led_drop, 0);
  EXPECT_EQ(s.supply_voltage, 0);
  EXPECT_EQ(s.chosen_resistance, 0);
  EXPECT_EQ(screen().mode(), kTextMode);  // no picture after a start-over
}

TEST_F(ProgramTest, ClearsBeforeTheLookupFor1And5Only) {
  const struct {
    float tolerance;
    bool start_over;
    bool cleared;
  } cases[] = {
      {1, false, true}, {5, false, true}, {10, false, false}, {0, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    // A fresh machine for each case, so the screen and cursor left by one don't reach the next.
    reset_machine();
    locate(3, 5);
    print_text("X");
    cycle_state() = CycleState{.start_over = c.start_over, .tolerance = c.tolerance};
    clear_before_lookup();
    EXPECT_EQ(screen().cell(3, 5).ch, c.cleared ? ' ' : 'X')
        << c.tolerance << (c.start_over ? " after a start-over" : "");
  }
}

TEST_F(ProgramTest, RunProgramShowsTheTitleOnceThenCyclesUntilQuit) {
  int titles = 0;
  keys.on_present = [&](const Screen& s) {
    titles += row_text(s, 25, 29, 26) == "Press <ENTER> to continue.";
  };
  // Enter leaves the title, two cycles are started over in their first field, and q quits in the
  // third.
  keys.enter().enter("s").enter("s").enter("q");
  try {
    run_program();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(ProgramTest, TypicalCalculationFromEntryToResult) {
  set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  std::vector<std::string> result;
  keys.on_present = [&](const Screen& s) {
    // Text-mode frames are skipped, so what remains at the end is the last picture shown, the
    // result with its prompt.
    if (s.mode() == kGraphicsMode) result = testing::text_rows(s);
  };
  // In order: title, LED drop left empty, 12 V supply, current left empty, 5 % tolerance, then N
  // at the prompt. The empty fields take 1.8 V and, at 5 %, 18 mA.
  keys.enter().enter().enter("12").enter().enter("5").type("n");
  try {
    run_program();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  const CycleState& s = cycle_state();
  EXPECT_EQ(s.led_drop, 1.8f);
  EXPECT_EQ(s.led_current, 0.018f);
  // 10.2 V over 0.018 A is about 566.7 ohm, which picks 560. The literal 12.0 makes the arithmetic
  // run in double and round to float only at the end; the comparison is exact, so this matters.
  EXPECT_EQ(s.exact_resistance, static_cast<float>((12.0 - 1.8f) / 0.018f));
  EXPECT_EQ(s.chosen_resistance, 560);
  ASSERT_EQ(result.size(), 30u);
  EXPECT_EQ(result[5].substr(3, 14), "V     12 Volts");
  // The ohm sign is two bytes in UTF-8, so these 12 bytes are 11 characters.
  EXPECT_EQ(result[6].substr(3, 12), "R     560 \xCE\xA9");
  EXPECT_EQ(result[7].substr(3, 11), "I     18 ma");
  EXPECT_EQ(result[27].substr(24, 31), " Do you wish to do another Y/N ");
}

TEST_F(ProgramTest, KeepsEachFinishedCalculationOfTheRunInOrder) {
  set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  int calls = 0;
  on_calculation_finished([&] { ++calls; });
  // A start-over, then 12 V at 5 %, then 5 V with every other field empty, then N.
  keys.enter().enter("2").enter("s");
  keys.enter().enter("12").enter().enter("5").type("y");
  keys.enter().enter("5").enter().enter().type("n");
  EXPECT_THROW(run_program(), ProgramExit);
  // The hook refers to the local `calls`, while its registration would outlive this test.
  on_calculation_finished(nullptr);
  const std::vector<Calculation>& done = finished_calculations();
  // Three cycles ran, but the one started over counts neither in the list nor for the hook.
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(done[0].supply_voltage, 12);
  EXPECT_EQ(done[0].led_current, 0.018f);
  EXPECT_EQ(done[0].chosen_resistance, 560);
  EXPECT_EQ(done[1].supply_voltage, 5);
  EXPECT_EQ(done[1].led_drop, 1.8f);
  // The empty tolerance stays 0 in the record although a current was chosen for it: (5 - 1.8) /
  // 0.016 = 200 ohm, midway between 180 and 220.
  EXPECT_EQ(done[1].tolerance, 0);
  EXPECT_EQ(done[1].led_current, 0.016f);
  EXPECT_EQ(done[1].chosen_resistance, 180);  // 200 lies half-way: the lower value

  // A new run starts with none: quit in the first field.
  keys.enter().enter("q");
  EXPECT_THROW(run_program(), ProgramExit);
  EXPECT_TRUE(finished_calculations().empty());
}

TEST_F(ProgramTest, YesStartsAFreshForm) {
  set_data_directory(LUMENOHM_BUILD_DATA_DIR);
  keys.enter().enter("2").enter("5").enter("0.02").enter("1").type("y");
  EXPECT_THROW(run_program(), ScriptExhausted);  // waiting in the next cycle's first field
  EXPECT_EQ(screen().mode(), kTextMode);
  EXPECT_EQ(row_text(screen(), form::kDropEntry.row, form::kPanelColumn,
                     static_cast<int>(form::kDropLabel.size())),
            form::kDropLabel);
  // Zero shows that the state was reset before the new form asked for anything: the cycle just
  // finished had stored 5 V.
  EXPECT_EQ(cycle_state().supply_voltage, 0);
  EXPECT_EQ(cycle_state().chosen_resistance, 0);
}

}  // namespace
}  // namespace lumenohm

#include "app/entry_form.h"

#include <gtest/gtest.h>

#include <map>

#include "cycle/cycle_state.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_dump.h"
#include "tests/support/scripted_device.h"

namespace lumenohm {
namespace {

using testing::row_text;
using testing::ScriptExhausted;

// Colours by letter: c cyan field (0 on 3), w white on blue, g black on light grey.
const std::map<char, std::pair<int, int>> kFormLegend{{'c', {0, 3}}, {'w', {15, 1}}, {'g', {0, 7}}};

const std::vector<std::string> kFormText{
      "                              VRNK - LUMENOHM                                   ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                   LED voltage drop(in volts)=  1.8                             ",
      "                   <ENTER> and computer defaults to 1.8                         ",
      "                                                                                ",
      "                   Applied voltage(in volts)=  12                               ",
      "                                                                                ",
      "                   Maximum LED current(in amps)=  .02                           ",
      "                   <ENTER> and computer defaults to 20 ma.                      ",
      "                                                                                ",
      "                   Resistor tolerance(1, 5, or 10)=  5                          ",
      "                   <ENTER> and computer defaults to 10%.                        ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "   Provide the required parameters then <ENTER>; <Q> to QUIT;  <S> START OVER   ",
};

const std::vector<std::string> kFormColours{
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggwwwwwgggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccggggggggggggggggggggggggggggwwwwwggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggwwwwwgggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccggggggggggggggggggggggggggggggggggwwwwwggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "ccccccccccccccccccgggggggggggggggggggggggggggggggggggggggggccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
      "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
};

constexpr int kNotEnded = -1;

class EntryFormTest : public testing::MachineTest {
 protected:
  // Types each entry with Enter and runs the form: the exit status, or kNotEnded.
  int run(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) keys.enter(e);
    try {
      enter_parameters();
    } catch (const ProgramExit& e) {
      return e.status;
    }
    return kNotEnded;
  }
  // Runs until the form waits for a key the script does not have.
  void run_until_waiting(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) keys.enter(e);
    EXPECT_THROW(enter_parameters(), ScriptExhausted);
  }
  std::string panel_row(int row) { return row_text(screen(), row, 19, 41); }
  const CycleState& state() { return cycle_state(); }
};

TEST_F(EntryFormTest, FinishedFormGolden) {
  EXPECT_EQ(run({"", "12", "", "5"}), kNotEnded);
  EXPECT_EQ(testing::text_rows(screen()), kFormText);
  EXPECT_EQ(testing::colour_rows(screen()), testing::expand_colours(kFormColours, kFormLegend));
  EXPECT_EQ(keys.bells(), 0);
}

TEST_F(EntryFormTest, PanelGrowsFieldByField) {
  run_until_waiting({});
  EXPECT_EQ(panel_row(6), " LED voltage drop(in volts)=             ");
  EXPECT_EQ(panel_row(9), std::string(41, ' '));
  EXPECT_EQ(screen().cell(9, 19).bg, kCyan);  // not drawn yet: still the cyan field
  EXPECT_EQ(screen().cursor_row(), 6);
  EXPECT_EQ(screen().cursor_column(), 49);

  SetUp();
  run_until_waiting({"2"});
  EXPECT_EQ(panel_row(9), " Applied voltage(in volts)=              ");
  EXPECT_EQ(screen().cell(9, 47).bg, kBlue);
  EXPECT_EQ(screen().cell(11, 19).bg, kCyan);
  EXPECT_EQ(screen().cursor_column(), 48);

  SetUp();
  run_until_waiting({"2", "5"});
  EXPECT_EQ(panel_row(12), " <ENTER> and computer defaults to 20 ma. ");
  EXPECT_EQ(screen().cell(14, 19).bg, kCyan);
  EXPECT_EQ(screen().cursor_column(), 51);

  SetUp();
  run_until_waiting({"2", "5", "0.01"});
  EXPECT_EQ(panel_row(15), " <ENTER> and computer defaults to 10%.   ");
  EXPECT_EQ(screen().cursor_column(), 54);
  EXPECT_EQ(row_text(screen(), 11, 50, 5), " 0.01");
}

TEST_F(EntryFormTest, ChecksOfEachField) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;  // field entries and try-again answers, in order
    int bells;
    CycleState stored;  // start_over, drop, tolerance, current, supply
  };
  const Case cases[] = {
      {"defaults", {"", "12", "", ""}, 0, {false, 0, 0, 0, 12, 0, 0}},
      {"drop 28 is the limit", {"28", "30", "", "5"}, 0, {false, 28, 5, 0, 30, 0, 0}},
      {"drop above 28", {"28.5", "", "2", "12", "", "5"}, 1, {false, 2, 5, 0, 12, 0, 0}},
      {"negative drop", {"-1", "", "2", "12", "", ""}, 1, {false, 2, 0, 0, 12, 0, 0}},
      {"no number is 0", {"abc", "12", "", ""}, 0, {false, 0, 0, 0, 12, 0, 0}},
      {"a digit first is a number", {"5s", "12", "", ""}, 0, {false, 5, 0, 0, 12, 0, 0}},
      {"supply at the default drop", {"", "1.8", "", "1.9", "", ""}, 1,
       {false, 0, 0, 0, 1.9f, 0, 0}},
      {"supply below the default drop", {"", "1.0", "", "5", "", ""}, 1, {false, 0, 0, 0, 5, 0, 0}},
      {"supply equal to the drop, then empty", {"2", "2", "", "", "", "3", "", ""}, 2,
       {false, 2, 0, 0, 3, 0, 0}},
      {"negative supply", {"", "-5", "", "5", "", ""}, 1, {false, 0, 0, 0, 5, 0, 0}},
      {"current 0.31 is the limit", {"", "12", "0.31", ""}, 0, {false, 0, 0, 0.31f, 12, 0, 0}},
      {"current above 0.31", {"", "12", ".32", "", ".3", ""}, 1, {false, 0, 0, 0.3f, 12, 0, 0}},
      {"negative current", {"", "12", "-0.1", "", "", ""}, 1, {false, 0, 0, 0, 12, 0, 0}},
      {"tolerance is never checked", {"", "12", "", "-3"}, 0, {false, 0, -3, 0, 12, 0, 0}},
      {"tolerance 7", {"", "12", "", "7"}, 0, {false, 0, 7, 0, 12, 0, 0}},
      {"Q at a try-again prompt", {"-1", "q", "2", "12", "", ""}, 1, {false, 2, 0, 0, 12, 0, 0}},
      {"drop beyond a single", {"1e39", "", "2", "12", "", ""}, 1, {false, 2, 0, 0, 12, 0, 0}},
      {"supply beyond a single", {"", "1e39", "", "12", "", ""}, 1, {false, 0, 0, 0, 12, 0, 0}},
      {"tolerance beyond a double", {"", "12", "", "1e999", "", "5"}, 1,
       {false, 0, 5, 0, 12, 0, 0}},
      {"current beyond a single", {"", "12", "-1e40", "", "", ""}, 1, {false, 0, 0, 0, 12, 0, 0}},
      // No standard resistor is that large: refused where it is typed, not shown as the
      // largest one.
      {"supply no current can take", {"", "1e20", "", "12", "", ""}, 1,
       {false, 0, 0, 0, 12, 0, 0}},
      {"largest supply the tables take", {"", "31000001", "0.31", ""}, 0,
       {false, 0, 0, 0.31f, 31000001.0f, 0, 0}},
      {"current too small for the tables", {"", "12", "1e-9", "", "1e-6", ""}, 1,
       {false, 0, 0, 1e-6f, 12, 0, 0}},
      {"empty current, supply too high for its defaults", {"", "2e6", "", "", "0.31", ""}, 1,
       {false, 0, 0, 0.31f, 2e6f, 0, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.entries), kNotEnded) << c.name;
    EXPECT_EQ(keys.bells(), c.bells) << c.name;
    EXPECT_EQ(keys.pending(), 0u) << c.name;
    EXPECT_EQ(state().led_drop, c.stored.led_drop) << c.name;
    EXPECT_EQ(state().supply_voltage, c.stored.supply_voltage) << c.name;
    EXPECT_EQ(state().led_current, c.stored.led_current) << c.name;
    EXPECT_EQ(state().tolerance, c.stored.tolerance) << c.name;
    EXPECT_FALSE(state().start_over) << c.name;
  }
}

TEST_F(EntryFormTest, RefusalShowsTheMessageAndTheTryAgainPrompt) {
  struct Case {
    std::vector<std::string> entries;
    int message_row;
    const char* message;  // the panel row, columns 19-59
    int prompt_row;
    const char* prompt;
    int echo_column;
  };
  const Case cases[] = {
      {{"-1"}, 5, " Voltage must be a positive value.       ", 6,
       " Press <ENTER> to try agian.             ", 55},
      {{"30"}, 5, " To high for an LED.                     ", 6,
       " Press <ENTER> to try agian.             ", 55},
      {{"", "1"}, 9, " Must be greater then led voltage drop   ", 10,
       " Press <ENTER> to try agian.             ", 47},
      {{"", "-1"}, 9, " Voltage must be a positive value.       ", 10,
       " Press <ENTER> to try agian.             ", 47},
      {{"", "12", "-1"}, 11, " Current must be a positive value.       ", 12,
       " Press <ENTER> to try agian.             ", 59},
      {{"", "12", "1"}, 11, " To high for an LED.                     ", 12,
       " Press <ENTER> to try agian.             ", 59},
      {{"", "1e20"}, 9, " No standard resistor is that large.     ", 10,
       " Press <ENTER> to try agian.             ", 47},
      {{"", "12", "1e-9"}, 11, " No standard resistor is that large.     ", 12,
       " Press <ENTER> to try agian.             ", 59},
      {{"", "1e39"}, 9, " Number is out of range.                 ", 10,
       " Press <ENTER> to try agian.             ", 47},
      {{"", "12", "", "1e39"}, 14, " Number is out of range.                 ", 15,
       " Press <ENTER> to try agian.             ", 59},
  };
  for (const Case& c : cases) {
    SetUp();
    run_until_waiting(c.entries);
    const std::string name = c.entries.back();
    EXPECT_EQ(keys.bells(), 1) << name;
    EXPECT_EQ(panel_row(c.message_row), c.message) << name;
    EXPECT_EQ(panel_row(c.prompt_row), c.prompt) << name;
    EXPECT_EQ(screen().cell(c.message_row, 19).bg, kLightGrey) << name;
    EXPECT_EQ(screen().cursor_row(), c.prompt_row) << name;
    EXPECT_EQ(screen().cursor_column(), c.echo_column) << name;
  }
}

TEST_F(EntryFormTest, RefusedFieldIsRedrawnAndAskedAgain) {
  run_until_waiting({"-1", "whatever"});
  EXPECT_EQ(panel_row(5), std::string(41, ' '));
  EXPECT_EQ(panel_row(6), " LED voltage drop(in volts)=             ");
  EXPECT_EQ(screen().cursor_row(), 6);
  EXPECT_EQ(screen().cursor_column(), 49);
}

TEST_F(EntryFormTest, DefaultIsShownOverWhatWasTyped) {
  run_until_waiting({"abcd"});
  EXPECT_EQ(row_text(screen(), 6, 48, 5), " 1.8d");
  EXPECT_EQ(state().led_drop, 0);
  SetUp();
  run_until_waiting({"", "12", "0"});
  EXPECT_EQ(row_text(screen(), 11, 50, 5), " .02 ");
}

TEST_F(EntryFormTest, CommaIsRefusedByTheLineEntry) {
  EXPECT_EQ(run({"", "1,2", "12", "", ""}), kNotEnded);
  EXPECT_EQ(row_text(screen(), 10, 1, 15), "Redo from start");
  EXPECT_EQ(row_text(screen(), 11, 1, 2), "12");  // left of the panel, never erased
  EXPECT_EQ(state().supply_voltage, 12);
  EXPECT_EQ(keys.bells(), 0);
}

TEST_F(EntryFormTest, QuitInAnyFieldClearsAndEnds) {
  struct Case {
    std::vector<std::string> entries;
    Cell cleared;
  };
  const Case cases[] = {
      {{"q"}, {' ', 0, 7, false}},
      {{"", "Quit"}, {' ', 0, 7, false}},
      {{"", "12", "Q"}, {' ', 0, 7, false}},
      {{"", "12", "", "quit"}, {' ', 15, 1, false}},
      {{"", "1", "", "q"}, {' ', 0, 7, false}},  // after a refusal, in the field asked again
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.entries), 0) << c.entries.back();
    for (int r = 1; r <= 24; ++r)
      for (int k = 1; k <= 80; ++k) ASSERT_EQ(screen().cell(r, k), c.cleared) << r << "," << k;
    EXPECT_EQ(row_text(screen(), 25, 4, 8), "Provide ");
  }
}

TEST_F(EntryFormTest, StartOverReturnsAtOnce) {
  EXPECT_EQ(run({"2.2", "start"}), kNotEnded);
  EXPECT_TRUE(state().start_over);
  EXPECT_EQ(state().led_drop, 2.2f);
  EXPECT_EQ(state().supply_voltage, 0);
  EXPECT_EQ(state().led_current, 0);
  EXPECT_EQ(panel_row(11), std::string(41, ' '));  // the next field was never drawn

  SetUp();
  EXPECT_EQ(run({"", "12", "0.02", "s"}), kNotEnded);
  EXPECT_TRUE(state().start_over);
  EXPECT_EQ(state().tolerance, 0);
  EXPECT_EQ(state().led_current, 0.02f);
}

TEST_F(EntryFormTest, SecondCycleStartsTheFormInTextMode) {
  set_screen_mode(kGraphicsMode);
  EXPECT_EQ(run({"", "12", "", ""}), kNotEnded);
  EXPECT_EQ(screen().mode(), kTextMode);
  EXPECT_EQ(row_text(screen(), 1, 31, 15), "VRNK - LUMENOHM");
}

}  // namespace
}  // namespace lumenohm

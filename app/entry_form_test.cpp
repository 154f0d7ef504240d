/*
 * Feeds scripted lines of typing to the parameter form on a fake machine, then compares the
 * screen, the cursor, the bell count and the stored cycle state with what is expected. A script
 * either carries the form to its end, by return or by program exit, or runs dry so that the form
 * can be examined while it waits for a key. Entries are listed in field order (drop, supply,
 * current, tolerance), and a refused entry must be followed by the answer to its try-again prompt,
 * or later entries go to the wrong field. Most suites are tables of cases, so a new rule of the
 * form usually needs a new row rather than a new test.
 */
#include "app/entry_form.h"

#include <gtest/gtest.h>

#include <map>

#include "cycle/cycle_state.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm {
namespace {

using testing::row_text;
using testing::ScriptExhausted;

// Colours by letter: c cyan field (0 on 3), w white on blue, g black on light grey.
const std::map<char, std::pair<int, int>> kFormLegend{{'c', {0, 3}}, {'w', {15, 1}}, {'g', {0, 7}}};

// The screen left by the entries "", "12", "" and "5", 25 rows of 80 columns. Two blanks follow
// the "=" of the drop: column 47 is bare panel and 48 is the first cell of the box, so 1.8 starts
// at 49. The 1.8 and .02 were not typed; the form printed them for the empty entries.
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

// One letter for each cell of kFormText, so the two tables must change together. A panel row is 18
// cyan cells, 41 for the panel (columns 19 to 59) and 21 cyan, and a box takes five of the 41. Row
// 24 is expected in blue although it holds no text.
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

// Must differ from every status the form can end with; Q ends with 0.
constexpr int kNotEnded = -1;

// Shared by all the suites here. run() needs a script that takes the form to its end, while
// run_until_waiting() needs one that stops short, and mixing them up fails the test.
class EntryFormTest : public testing::MachineTest {
 protected:
  // Types each entry with Enter and runs the form: the exit status, or kNotEnded.
  int run(const std::vector<std::string>& entries) {
    // The whole script is queued before the form starts, because enter_parameters() does not
    // return between fields. An empty string is a bare Enter.
    for (const std::string& e : entries) keys.enter(e);
    try {
      enter_parameters();
    } catch (const ProgramExit& e) {
      // Reached when Q makes the form call end_program(), which arrives here as an exception.
      return e.status;
    }
    // The form came back by itself. That happens after four accepted fields and also after S, so a
    // test that must tell them apart looks at start_over.
    return kNotEnded;
  }
  // Runs until the form waits for a key the script does not have.
  void run_until_waiting(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) keys.enter(e);
    // The exception leaves the form in the middle of a read, so the screen and the cursor stay as
    // the user would see them at that moment.
    EXPECT_THROW(enter_parameters(), ScriptExhausted);
  }
  // The 41 panel columns from column 19, written out as numbers: they have to follow kPanelColumn
  // and kPanelWidth. Expected texts must be padded to 41 characters to match.
  std::string panel_row(int row) { return row_text(screen(), row, 19, 41); }
  const CycleState& state() { return cycle_state(); }
};

// Covers both ways a box gets its text: defaults printed for the empty drop and current, typed
// text kept for the supply and tolerance. The tolerance is typed because that field has no default
// to show, and an empty entry would leave its box blank.
TEST_F(EntryFormTest, FinishedFormGolden) {
  EXPECT_EQ(run({"", "12", "", "5"}), kNotEnded);
  EXPECT_EQ(testing::text_rows(screen()), kFormText);
  EXPECT_EQ(testing::colour_rows(screen()), testing::expand_colours(kFormColours, kFormLegend));
  EXPECT_EQ(keys.bells(), 0);
}

// The panel after each accepted field: the next field drawn, the one after not yet.
struct GrowthCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters and digits, as GoogleTest requires.
  const char* name;
  std::vector<std::string> entries;
  int row;                    // the row the next field has just drawn
  const char* text;           // its panel text
  int blue_row, blue_column;  // the first cell of the entry box, drawn
  int cyan_row;               // a row of the panel still to come (0: none)
  int cursor_column;          // where the next entry is read, on the field's first row
};
// GoogleTest finds this overload by the argument's type and uses it to print the case; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that is already a test class. TestWithParam
// would bring in a second ::testing::Test base.
class PanelGrowth : public EntryFormTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PanelGrowth, FieldByField) {
  const GrowthCase& c = GetParam();
  run_until_waiting(c.entries);
  EXPECT_EQ(panel_row(c.row), c.text);
  EXPECT_EQ(screen().cell(c.blue_row, c.blue_column).bg, kBlue);
  // The tolerance is the last field, so no row is still to come and its case gives 0, which is not
  // a screen row.
  if (c.cyan_row) {
    EXPECT_EQ(screen().cell(c.cyan_row, 19).bg, kCyan);  // still the cyan field
  }
  // The entry is read on the row of the box, which need not be the row whose text is compared: the
  // current's case compares its hint on row 12 but reads on row 11.
  EXPECT_EQ(screen().cursor_row(), c.blue_row);
  EXPECT_EQ(screen().cursor_column(), c.cursor_column);
}

// The entries before the field under test must be acceptable, or the form would wait at a
// try-again prompt instead: 5 V is above the drop of 2 V, for example. The cursor column is one
// more than the box column in each case, such as 48 and 49 for the drop.
INSTANTIATE_TEST_SUITE_P(
    Form, PanelGrowth,
    ::testing::Values(
        GrowthCase{"Drop", {}, 6, " LED voltage drop(in volts)=             ", 6, 48, 9, 49},
        GrowthCase{"Supply", {"2"}, 9, " Applied voltage(in volts)=              ", 9, 47, 11, 48},
        GrowthCase{
            "Current", {"2", "5"}, 12, " <ENTER> and computer defaults to 20 ma. ", 11, 50, 14, 51},
        GrowthCase{"Tolerance",
                   {"2", "5", "0.01"},
                   15,
                   " <ENTER> and computer defaults to 10%.   ",
                   14,
                   53,
                   0,
                   54}),
    [](const ::testing::TestParamInfo<GrowthCase>& p) { return p.param.name; });

// A value other than 0 is not redrawn. The box covers columns 50 to 54 and reading starts at 51,
// hence the blank before 0.01.
TEST_F(EntryFormTest, AnAcceptedEntryStaysInItsBox) {
  run_until_waiting({"2", "5", "0.01"});
  EXPECT_EQ(row_text(screen(), 11, 50, 5), " 0.01");
  EXPECT_EQ(screen().cursor_row(), 14);
}

// Field entries and try-again answers, in order, and what the form stores.
struct CheckCase {
  const char* name;
  std::vector<std::string> entries;
  // The form beeps once for each refusal, so this is also the number of try-again answers in
  // entries.
  int bells;
  // Members left out keep the initial values of CycleState, which have to equal the 0 stored for
  // an empty entry. Designators must follow the order in which CycleState declares its members.
  CycleState stored;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class FieldChecks : public EntryFormTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FieldChecks, StoreWhatTheFieldTakes) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(run(c.entries), kNotEnded);
  EXPECT_EQ(keys.bells(), c.bells);
  // No key may be left over. A script that is too short stops the form with an exception, so
  // together the two prove that the form asked exactly as often as the case says.
  EXPECT_EQ(keys.pending(), 0u);
  // An entry of 0 is stored as 0, even where the box shows 1.8 or .02; the default is not written
  // into the state.
  EXPECT_EQ(state().led_drop, c.stored.led_drop);
  EXPECT_EQ(state().supply_voltage, c.stored.supply_voltage);
  EXPECT_EQ(state().led_current, c.stored.led_current);
  EXPECT_EQ(state().tolerance, c.stored.tolerance);
  // Needed because run() gives the same result when S leaves the form early.
  EXPECT_FALSE(state().start_over);
}

// In SupplyEqualToTheDropThenEmpty the supply 2 is refused as not above the drop of 2, "" answers
// the prompt, the next "" reads as 0 and is refused too, "" answers again and 3 is taken: two
// bells. 1e39 is too large for a float and is refused before it is stored.
// CurrentTooSmallForTheTables, with the 1.8 V default drop, asks for 10.2 / 1e-9, about 10 billion
// ohms, and is refused; 10.2 / 1e-6, about 10 million, is accepted.
INSTANTIATE_TEST_SUITE_P(
    Form, FieldChecks,
    ::testing::Values(
        CheckCase{"Defaults", {"", "12", "", ""}, 0, {.supply_voltage = 12}},
        CheckCase{"Drop28IsTheLimit",
                  {"28", "30", "", "5"},
                  0,
                  {.led_drop = 28, .tolerance = 5, .supply_voltage = 30}},
        CheckCase{"DropAbove28",
                  {"28.5", "", "2", "12", "", "5"},
                  1,
                  {.led_drop = 2, .tolerance = 5, .supply_voltage = 12}},
        CheckCase{"NegativeDrop",
                  {"-1", "", "2", "12", "", ""},
                  1,
                  {.led_drop = 2, .supply_voltage = 12}},
        CheckCase{"NoNumberIs0", {"abc", "12", "", ""}, 0, {.supply_voltage = 12}},
        CheckCase{
            "ADigitFirstIsANumber", {"5s", "12", "", ""}, 0, {.led_drop = 5, .supply_voltage = 12}},
        CheckCase{
            "SupplyAtTheDefaultDrop", {"", "1.8", "", "1.9", "", ""}, 1, {.supply_voltage = 1.9f}},
        CheckCase{
            "SupplyBelowTheDefaultDrop", {"", "1.0", "", "5", "", ""}, 1, {.supply_voltage = 5}},
        CheckCase{"SupplyEqualToTheDropThenEmpty",
                  {"2", "2", "", "", "", "3", "", ""},
                  2,
                  {.led_drop = 2, .supply_voltage = 3}},
        CheckCase{"NegativeSupply", {"", "-5", "", "5", "", ""}, 1, {.supply_voltage = 5}},
        CheckCase{"Current031IsTheLimit",
                  {"", "12", "0.31", ""},
                  0,
                  {.led_current = 0.31f, .supply_voltage = 12}},
        CheckCase{"CurrentAbove031",
                  {"", "12", ".32", "", ".3", ""},
                  1,
                  {.led_current = 0.3f, .supply_voltage = 12}},
        CheckCase{"NegativeCurrent", {"", "12", "-0.1", "", "", ""}, 1, {.supply_voltage = 12}},
        CheckCase{"ToleranceIsNeverChecked",
                  {"", "12", "", "-3"},
                  0,
                  {.tolerance = -3, .supply_voltage = 12}},
        CheckCase{"Tolerance7", {"", "12", "", "7"}, 0, {.tolerance = 7, .supply_voltage = 12}},
        CheckCase{"QAtATryAgainPrompt",
                  {"-1", "q", "2", "12", "", ""},
                  1,
                  {.led_drop = 2, .supply_voltage = 12}},
        CheckCase{"DropBeyondASingle",
                  {"1e39", "", "2", "12", "", ""},
                  1,
                  {.led_drop = 2, .supply_voltage = 12}},
        CheckCase{"SupplyBeyondASingle", {"", "1e39", "", "12", "", ""}, 1, {.supply_voltage = 12}},
        CheckCase{"ToleranceBeyondADouble",
                  {"", "12", "", "1e999", "", "5"},
                  1,
                  {.tolerance = 5, .supply_voltage = 12}},
        CheckCase{
            "CurrentBeyondASingle", {"", "12", "-1e40", "", "", ""}, 1, {.supply_voltage = 12}},
        // No standard resistor is that large: refused where it is typed, not shown as the
        // largest one.
        CheckCase{
            "SupplyNoCurrentCanTake", {"", "1e20", "", "12", "", ""}, 1, {.supply_voltage = 12}},
        CheckCase{"LargestSupplyTheTablesTake",
                  {"", "31000001", "0.31", ""},
                  0,
                  {.led_current = 0.31f, .supply_voltage = 31000001.0f}},
        CheckCase{"CurrentTooSmallForTheTables",
                  {"", "12", "1e-9", "", "1e-6", ""},
                  1,
                  {.led_current = 1e-6f, .supply_voltage = 12}},
        CheckCase{"EmptyCurrentSupplyTooHighForItsDefaults",
                  {"", "2e6", "", "", "0.31", ""},
                  1,
                  {.led_current = 0.31f, .supply_voltage = 2e6f}}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return p.param.name; });

// A refusal: the bell, the message on the field's message row and the try-again prompt
// below it, where the answer is echoed.
struct RefusalCase {
  const char* name;
  // The last entry is the refused one, with no answer after it, so the form is still waiting at
  // the prompt when the screen is checked.
  std::vector<std::string> entries;
  int message_row;
  const char* message;  // the panel row, columns 19-59
  int prompt_row;
  // Where the cursor stands after the prompt: column 19 plus the length of the prompt with its
  // padding. The drop pads to 36 (55), the supply prints the bare 28 characters (47), the current
  // and tolerance pad to 40 (59).
  int echo_column;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public EntryFormTest, public ::testing::WithParamInterface<RefusalCase> {};

// Comparing whole panel rows also proves that the padding erases what was there. The drop's prompt
// falls on its label row, and its 36 characters reach column 54, past the box that ends at 52.
TEST_P(Refusal, ShowsTheMessageAndTheTryAgainPrompt) {
  const RefusalCase& c = GetParam();
  run_until_waiting(c.entries);
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(panel_row(c.message_row), c.message);
  EXPECT_EQ(panel_row(c.prompt_row), " Press <ENTER> to try agian.             ");
  // Matters most for the tolerance, whose entry leaves white on blue in force; the form has to go
  // back to the panel's colours before it prints the message.
  EXPECT_EQ(screen().cell(c.message_row, 19).bg, kLightGrey);
  EXPECT_EQ(screen().cursor_row(), c.prompt_row);
  EXPECT_EQ(screen().cursor_column(), c.echo_column);
}

// A supply of -1 is also below the drop, yet the message expected is the one about a positive
// value, so the sign has to be judged first. The tolerance appears with an out-of-range number
// alone, since its check accepts every finite value.
INSTANTIATE_TEST_SUITE_P(
    Form, Refusal,
    ::testing::Values(
        RefusalCase{"NegativeDrop", {"-1"}, 5, " Voltage must be a positive value.       ", 6, 55},
        RefusalCase{"DropTooHigh", {"30"}, 5, " To high for an LED.                     ", 6, 55},
        RefusalCase{"SupplyNotAboveDrop",
                    {"", "1"},
                    9,
                    " Must be greater then led voltage drop   ",
                    10,
                    47},
        RefusalCase{
            "NegativeSupply", {"", "-1"}, 9, " Voltage must be a positive value.       ", 10, 47},
        RefusalCase{"NegativeCurrent",
                    {"", "12", "-1"},
                    11,
                    " Current must be a positive value.       ",
                    12,
                    59},
        RefusalCase{"CurrentTooHigh",
                    {"", "12", "1"},
                    11,
                    " To high for an LED.                     ",
                    12,
                    59},
        RefusalCase{"SupplyBeyondTheTables",
                    {"", "1e20"},
                    9,
                    " No standard resistor is that large.     ",
                    10,
                    47},
        RefusalCase{"CurrentBelowTheTables",
                    {"", "12", "1e-9"},
                    11,
                    " No standard resistor is that large.     ",
                    12,
                    59},
        RefusalCase{"SupplyOutOfRange",
                    {"", "1e39"},
                    9,
                    " Number is out of range.                 ",
                    10,
                    47},
        RefusalCase{"ToleranceOutOfRange",
                    {"", "12", "", "1e39"},
                    14,
                    " Number is out of range.                 ",
                    15,
                    59}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

// What is typed at the prompt is thrown away. The field's own lines then wipe the message from row
// 5 and put the label back over the prompt on row 6.
TEST_F(EntryFormTest, RefusedFieldIsRedrawnAndAskedAgain) {
  run_until_waiting({"-1", "whatever"});
  EXPECT_EQ(panel_row(5), std::string(41, ' '));
  EXPECT_EQ(panel_row(6), " LED voltage drop(in volts)=             ");
  EXPECT_EQ(screen().cursor_row(), 6);
  EXPECT_EQ(screen().cursor_column(), 49);
}

// An entry that reads as 0 shows the default on a fresh box, as an empty entry does:
// nothing typed may show beside it as if it were part of the value used.
struct DefaultCase {
  std::vector<std::string> before;  // the fields before the one with the default
  std::string typed;
};
// The cases have no name, so the typed text identifies them in a failure; the quotes make blanks
// visible, as in " .0e5".
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class DefaultShown : public EntryFormTest, public ::testing::WithParamInterface<DefaultCase> {};

// Runs the form twice, first with an empty entry to get the expected screen, then with the typed
// text, so the expectation follows any change to the form's layout.
TEST_P(DefaultShown, OnAFreshBox) {
  const DefaultCase& c = GetParam();
  std::vector<std::string> empty = c.before;
  empty.push_back("");
  run_until_waiting(empty);
  // Copies, taken before the reset below wipes the screen they come from.
  const std::vector<std::string> want_text = testing::text_rows(screen());
  const auto want_colours = testing::colour_rows(screen());

  reset_everything();  // the same fields again, with the text typed
  std::vector<std::string> typed = c.before;
  typed.push_back(c.typed);
  run_until_waiting(typed);
  EXPECT_EQ(testing::text_rows(screen()), want_text);
  EXPECT_EQ(testing::colour_rows(screen()), want_colours);
  // Holds for both fields under test: a case for the drop has not reached the current yet, and a
  // case for the current left the drop empty.
  EXPECT_EQ(state().led_drop, 0);
  EXPECT_EQ(state().led_current, 0);
}

// The long zeros run past the five-cell box: ten typed from column 49 end at 58, so repainting the
// box alone would leave some behind, and the whole panel row has to be drawn again. "-0" counts as
// 0 because negative zero compares equal to zero.
INSTANTIATE_TEST_SUITE_P(Form, DefaultShown,
                         ::testing::Values(DefaultCase{{}, "0"}, DefaultCase{{}, "abc"},
                                           DefaultCase{{}, "x1.8"}, DefaultCase{{}, "0x10"},
                                           DefaultCase{{}, "-inf"}, DefaultCase{{}, "0000000000"},
                                           DefaultCase{{}, " .0e5"}, DefaultCase{{}, "0e99999"},
                                           DefaultCase{{"", "12"}, "0"},
                                           DefaultCase{{"", "12"}, "x.2"},
                                           DefaultCase{{"", "12"}, "-0"},
                                           DefaultCase{{"", "12"}, "0.0000000"}));

// The line entry itself turns "1,2" away and reads again from column 1 of the row below its
// message. The form receives just the 12, so it neither beeps nor shows a try-again prompt.
TEST_F(EntryFormTest, CommaIsRefusedByTheLineEntry) {
  EXPECT_EQ(run({"", "1,2", "12", "", ""}), kNotEnded);
  EXPECT_EQ(row_text(screen(), 10, 1, 15), "Redo from start");
  EXPECT_EQ(row_text(screen(), 11, 1, 2), "12");  // left of the panel, never erased
  EXPECT_EQ(state().supply_voltage, 12);
  EXPECT_EQ(keys.bells(), 0);
}

// Q in any field: rows 1 to 24 cleared in the colours then in force, the bar kept.
struct QuitCase {
  const char* name;
  std::vector<std::string> entries;
  // Compared with every cell of rows 1 to 24, so it states the colours as well as the blank.
  Cell cleared;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class Quit : public EntryFormTest, public ::testing::WithParamInterface<QuitCase> {};

// Row 25 is left out of the loop because the instruction bar survives the clearing; its text
// starts at column 4, after three blanks.
TEST_P(Quit, ClearsAndEnds) {
  const QuitCase& c = GetParam();
  EXPECT_EQ(run(c.entries), 0);
  for (int r = 1; r <= 24; ++r)
    for (int k = 1; k <= 80; ++k) ASSERT_EQ(screen().cell(r, k), c.cleared) << r << "," << k;
  EXPECT_EQ(row_text(screen(), 25, 4, 8), "Provide ");
}

// The tolerance differs from the rest: the last field keeps its entry's white on blue, so the
// screen clears to 15 on 1 instead of 0 on 7. "Quit" and "quit" work because the first letter
// decides, in either case.
INSTANTIATE_TEST_SUITE_P(
    Form, Quit,
    ::testing::Values(QuitCase{"Drop", {"q"}, {' ', 0, 7, false}},
                      QuitCase{"Supply", {"", "Quit"}, {' ', 0, 7, false}},
                      QuitCase{"Current", {"", "12", "Q"}, {' ', 0, 7, false}},
                      QuitCase{"Tolerance", {"", "12", "", "quit"}, {' ', 15, 1, false}},
                      // After a refusal, in the field asked again.
                      QuitCase{"AfterARefusal", {"", "1", "", "q"}, {' ', 0, 7, false}}),
    [](const ::testing::TestParamInfo<QuitCase>& p) { return p.param.name; });

// The drop was accepted before the S and stays stored. The S returns before its text is read as a
// number, so the supply keeps its initial 0.
TEST_F(EntryFormTest, StartOverReturnsAtOnce) {
  EXPECT_EQ(run({"2.2", "start"}), kNotEnded);
  EXPECT_TRUE(state().start_over);
  EXPECT_EQ(state().led_drop, 2.2f);
  EXPECT_EQ(state().supply_voltage, 0);
  EXPECT_EQ(state().led_current, 0);
  EXPECT_EQ(panel_row(11), std::string(41, ' '));  // the next field was never drawn
}

// S must be honoured in the last field too, where returning early and finishing look alike to
// run(); the flag tells them apart.
TEST_F(EntryFormTest, StartOverInTheLastField) {
  EXPECT_EQ(run({"", "12", "0.02", "s"}), kNotEnded);
  EXPECT_TRUE(state().start_over);
  EXPECT_EQ(state().tolerance, 0);
  EXPECT_EQ(state().led_current, 0.02f);
}

// Graphics mode is set beforehand to stand for the screen of an earlier cycle. The form has to
// switch the mode itself before it draws.
TEST_F(EntryFormTest, SecondCycleStartsTheFormInTextMode) {
  set_screen_mode(kGraphicsMode);
  EXPECT_EQ(run({"", "12", "", ""}), kNotEnded);
  EXPECT_EQ(screen().mode(), kTextMode);
  EXPECT_EQ(row_text(screen(), 1, 31, 15), "VRNK - LUMENOHM");
}

}  // namespace
}  // namespace lumenohm

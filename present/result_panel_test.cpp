/*
 * Checks the panel's conversions and key matching on their own, then the whole panel against a
 * scripted keyboard and a readable screen. The fixture fills the shared cycle state and draws the
 * circuit before each panel test; a test may then change the state, queues its keys and runs
 * show_results. What was printed is read back from the screen's cells, and what was read from the
 * count of keys still pending.
 */
#include "present/result_panel.h"

#include <gtest/gtest.h>

#include "cycle/cycle_state.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "pc/number_format.h"
#include "pc/program_exit.h"
#include "present/circuit_diagram.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm {
namespace {

using testing::row_text;

TEST(ResistanceDisplay, ScalesByTheThresholds) {
  struct Case {
    float ohms;
    const char* number;
    const char* letter;
  };
  // The cases stand on both sides of each limit. 999 gives .9990001 because the product is kept in
  // single precision, and from 22100000 up the number is plain ohms again, shown with an exponent.
  const Case cases[] = {
      {150, " 150", ""},           {976, " 976", ""},    {998.9f, " 998.9", ""},
      {999, " .9990001", "K"},     {1000, " 1", "K"},    {4700, " 4.7", "K"},
      {999999, " 999.999", "K"},   {1000000, " 1", "M"}, {22000000, " 22", "M"},
      {22100000, " 2.21E+07", ""}, {1e8f, " 1E+08", ""},
  };
  for (const Case& c : cases) {
    const ResistanceDisplay d = resistance_display(c.ohms);
    EXPECT_EQ(format_number(d.number), c.number) << c.ohms;
    EXPECT_EQ(d.letter, c.letter) << c.ohms;
  }
}

TEST(Milliamps, AsThePanelShowsThem) {
  const struct {
    float amperes;
    const char* shown;
  } cases[] = {
      {0.018f, " 18"},    {0.019f, " 19"},  {0.3f, " 300"},
      {0.0123f, " 12.3"}, {0.0005f, " .5"}, {1.401298e-45f, " 1.401298E-42"},
  };
  // The last case is the smallest positive float: a thousand times it is still below the normal
  // range, yet a float holds it exactly.
  for (const auto& c : cases) EXPECT_EQ(format_number(milliamps(c.amperes)), c.shown) << c.amperes;
}

TEST(RepeatAnswer, YOrNInEitherCaseAndNothingElse) {
  using enum RepeatAnswer;
  const struct {
    // A std::string because two of the keys begin with a zero byte, where a C string would end.
    std::string key;
    std::optional<RepeatAnswer> answer;
  } cases[] = {
      {"y", kAnother},
      {"Y", kAnother},
      {"n", kEnd},
      {"N", kEnd},
      {"x", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"\r", std::nullopt},
      // An extended key whose scan code is the letter's code is no letter.
      {std::string{'\0', 'N'}, std::nullopt},
      {std::string{'\0', 'Y'}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(repeat_answer(c.key), c.answer) << ::testing::PrintToString(c.key);
}

class ResultPanelTest : public testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Assigning a whole new state also gives the members not named here their defaults, so a
    // start_over set by one test does not reach the next.
    cycle_state() = CycleState{.led_drop = 1.8f,
                               .tolerance = 5,
                               .led_current = 0.018f,
                               .supply_voltage = 12,
                               .exact_resistance = 566.6667f,
                               .chosen_resistance = 560};
    draw_circuit_diagram();
  }
  // Shows the panel and answers the prompt with these keys: the exit status, or -1.
  int show(std::string_view answer) {
    // The keys are queued before the call, since show_results does not return until it has read an
    // answer.
    keys.type(answer);
    try {
      show_results();
    } catch (const ProgramExit& e) {
      // N arrives here as an exception carrying status 0, which the -1 of a normal return cannot
      // be mistaken for.
      return e.status;
    }
    return -1;
  }
};

TEST_F(ResultPanelTest, PanelTextInYellow) {
  EXPECT_EQ(show("y"), -1);
  const Screen& s = screen();
  EXPECT_EQ(row_text(s, 1, 1, 80), std::string(30, ' ') + "VRNK - LUMENOHM" + std::string(35, ' '));
  EXPECT_EQ(row_text(s, 6, 4, 14), "V     12 Volts");
  EXPECT_EQ(row_text(s, 7, 4, 11), "R     560 Ω");
  EXPECT_EQ(row_text(s, 8, 4, 11), "I     18 ma");
  EXPECT_EQ(row_text(s, 28, 25, 31), " Do you wish to do another Y/N ");
  // One inked cell from each printed line, not a blank: the number printed at column 9 of row 6
  // begins with a space, so the 1 of 12 is in column 10.
  for (auto [row, column] : {std::pair{1, 31}, {6, 4}, {6, 10}, {7, 14}, {8, 13}, {28, 26}}) {
    EXPECT_EQ(s.cell(row, column).fg, kYellow) << row << "," << column;
    EXPECT_TRUE(s.cell(row, column).glyph) << row << "," << column;
  }
  EXPECT_EQ(screen().mode(), kGraphicsMode);
}

struct ShownCase {
  const char* name;
  float chosen;
  float current;
  const char* r_row;
  const char* i_row;
};
// Makes a failing case print its name instead of the object's bytes.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ResultPanelShows : public ResultPanelTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ResultPanelShows, ResistanceAndCurrent) {
  const ShownCase& c = GetParam();
  // Set after the fixture's own values and before the panel reads them; the voltage stays at 12.
  cycle_state().chosen_resistance = c.chosen;
  cycle_state().led_current = c.current;
  show("Y");
  // The ohm sign takes two bytes in UTF-8 but one cell, hence the minus one: "R     4.7 KΩ  " is
  // 15 bytes and 14 cells. The current's row is plain ASCII and needs no such correction.
  EXPECT_EQ(row_text(screen(), 7, 4, static_cast<int>(std::string_view(c.r_row).size()) - 1),
            c.r_row);
  EXPECT_EQ(row_text(screen(), 8, 4, static_cast<int>(std::string_view(c.i_row).size())), c.i_row);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, ResultPanelShows,
    ::testing::Values(ShownCase{"Kilo", 4700, 0.019f, "R     4.7 KΩ  ", "I     19 ma"},
                      ShownCase{"Mega", 1000000, 0.02f, "R     1 MΩ    ", "I     20 ma"},
                      ShownCase{"Plain", 22100000, 0.3f, "R     2.21E+07 Ω", "I     300 ma"}),
    [](const ::testing::TestParamInfo<ShownCase>& p) { return p.param.name; });

TEST_F(ResultPanelTest, WaitsForYOrNIgnoringEveryOtherKey) {
  // These wait ahead of the y that show adds, so the loop must pass over each of them first; none
  // pending afterwards proves that it read them all.
  keys.type("x1 ").press(extended_key(kScanLeft)).type("\r");
  EXPECT_EQ(show("y"), -1);
  EXPECT_EQ(keys.pending(), 0u);
  EXPECT_EQ(keys.bells(), 0);
  EXPECT_EQ(row_text(screen(), 28, 25, 31), " Do you wish to do another Y/N ");
}

TEST_F(ResultPanelTest, NEndsItAndNothingAfterIsRead) {
  // The y behind the n must stay in the queue: the one key left shows that reading stopped at N.
  EXPECT_EQ(show("ny"), 0);
  EXPECT_EQ(keys.pending(), 1u);
}

TEST_F(ResultPanelTest, NClearsTheScreenBeforeTheEnd) {
  EXPECT_EQ(show("N"), 0);
  // The return to text mode blanks everything anyway: look at the screen as N left it.
  ASSERT_TRUE(keys.ending_screen());
  const Screen& left = *keys.ending_screen();
  EXPECT_EQ(left.mode(), kGraphicsMode);
  for (std::uint8_t p : left.raster()) ASSERT_EQ(p, 0);
  // This cell held the D of the prompt.
  EXPECT_EQ(left.cell(28, 26), Cell{});
  EXPECT_EQ(left.cursor_row(), 1);
  EXPECT_EQ(left.cursor_column(), 1);
  EXPECT_EQ(screen().mode(), kTextMode);
}

TEST_F(ResultPanelTest, NothingAfterAStartOver) {
  cycle_state().start_over = true;
  // An unchanged revision shows that nothing was drawn, and the n still pending that no key was
  // read; had it been read, the program's end would have been thrown out of this test.
  const std::uint64_t before = screen().revision();
  keys.type("n");
  show_results();
  EXPECT_EQ(keys.pending(), 1u);
  EXPECT_EQ(screen().revision(), before);
}

}  // namespace
}  // namespace lumenohm

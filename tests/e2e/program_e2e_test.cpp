// The real program on a terminal: what a person sees and what is left when it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <vterm.h>

#include <array>
#include <map>
#include <ostream>

#include "backends/terminal/colour_mode.h"
#include "pc/palette.h"
#include "tests/support/fakes/title_golden.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

struct ModeCase {
  const char* name;
  std::vector<std::string> env;
  ColourMode mode;
  bool answers_colour;  // libvterm's answer to the colour question passed on
};
// Shown by gtest in place of the bytes of the object.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Whether a terminal cell shows PC colour pc as this colour mode sends it.
bool shows(const VtColour& c, int pc, ColourMode mode) {
  switch (mode) {
    case ColourMode::kTrueColour:
      return c.index < 0 && c.r == kPalette[pc].r && c.g == kPalette[pc].g && c.b == kPalette[pc].b;
    case ColourMode::kXterm256: return c.index == xterm256_index(pc);
    case ColourMode::kAnsi16: return c.index == ansi_index(pc);
  }
  return false;
}

std::unique_ptr<PtyTerminal> start_at_title(SpawnOptions options = {}) {
  auto term = std::make_unique<PtyTerminal>(LUMENOHM_BINARY, std::move(options));
  // A whole frame: one read may stop in the middle of it, and a redraw begins by clearing.
  EXPECT_TRUE(term->wait_frame(
      [&] {
        return term->screen().row_text(25).find("Press <ENTER> to continue.") !=
                   std::string::npos &&
               term->screen().cursor_visible();
      },
      kWaitMs))
      << "the title did not arrive whole";
  return term;
}

// The terminal's own cursor colour is back: the last cursor colour the program sent is the
// reset, after it was set for an entry.
// libvterm does not tell its cursor colour: this one does, as xterm would, before DA1.
constexpr std::string_view kCursorColour = "rgb:1234/5678/9abc";
std::string with_cursor_colour(std::string_view replies) {
  std::string out(replies);
  const std::size_t da1 = out.find("\x1b[?");
  out.insert(da1 == std::string::npos ? out.size() : da1,
             "\x1b]12;" + std::string(kCursorColour) + "\x1b\\");
  return out;
}
SpawnOptions telling_cursor_colour() {
  SpawnOptions options;
  options.answer = with_cursor_colour;
  return options;
}

// The cursor was drawn in another colour, and the last word is the terminal's own colour,
// set back as it told it (never OSC 112, which not every terminal knows).
bool cursor_colour_given_back(const std::string& out) {
  const std::string back = "\x1b]12;" + std::string(kCursorColour) + "\x1b\\";
  const std::size_t last = out.rfind("\x1b]12;");
  return out.find("\x1b]12;rgb:") < out.find(back) && last == out.rfind(back) &&
         out.find("\x1b]112") == std::string::npos;
}

class TitleScreen : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TitleScreen, ShowsTheFinishedScreen) {
  SpawnOptions options;
  options.env = GetParam().env;
  if (!GetParam().answers_colour) options.answer = without_colour_answer;
  auto term = start_at_title(options);
  VtScreen& vt = term->screen();
  // An answer that changes the colours redraws the screen in them.
  ASSERT_TRUE(
      term->wait_frame([&] { return shows(vt.cell(1, 1).bg, 1, GetParam().mode); }, kWaitMs))
      << "no whole frame in these colours";
  ASSERT_TRUE(vt.alt_screen());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(vt.row_text(r), kTitleText[r - 1]) << "row " << r;
  int wrong = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int k = 1; k <= 80; ++k) {
      const auto [fg, bg] = kTitleLegend.at(kTitleColours[r - 1][k - 1]);
      const VtCell cell = vt.cell(r, k);
      if (!shows(cell.fg, fg, GetParam().mode) || !shows(cell.bg, bg, GetParam().mode)) {
        if (++wrong <= 5)
          ADD_FAILURE() << "row " << r << " column " << k << ": want " << fg << " on " << bg;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // The entry waits just after the bar's full stop, in overwrite mode.
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.cursor_row(), 25);
  EXPECT_EQ(vt.cursor_column(), 55);
  EXPECT_EQ(vt.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

INSTANTIATE_TEST_SUITE_P(
    Program, TitleScreen,
    ::testing::Values(ModeCase{"truecolor",
                               {"TERM=xterm-256color", "COLORTERM=truecolor"},
                               ColourMode::kTrueColour,
                               false},
                      ModeCase{"xterm256", {"TERM=xterm-256color"}, ColourMode::kXterm256, false},
                      ModeCase{"ansi16", {"TERM=linux"}, ColourMode::kAnsi16, false},
                      // xterm's own TERM and no COLORTERM, but the terminal keeps 24 bits.
                      ModeCase{"asked", {"TERM=xterm"}, ColourMode::kTrueColour, true}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return p.param.name; });

TEST(Program, TypedEntryEchoesThenEnterLeavesTheTitle) {
  auto term = start_at_title();
  term->send("1");
  ASSERT_TRUE(term->wait_for_row(25, "continue.1", kWaitMs)) << term->screen().row_text(25);
  EXPECT_EQ(term->screen().cursor_column(), 56);
  EXPECT_TRUE(shows(term->screen().cell(25, 55).fg, 15, ColourMode::kTrueColour));
  term->send("\r");
  ASSERT_TRUE(term->wait_for(
      [&] {
        return term->screen().row_text(11).find("This program computes") == std::string::npos;
      },
      kWaitMs));
}

TEST(Program, QuitFromTheFormEndsWithStatusZeroAndRestores) {
  auto term = start_at_title(telling_cursor_colour());
  term->send("\r");
  ASSERT_TRUE(term->wait_for(
      [&] {
        return term->screen().row_text(11).find("This program computes") == std::string::npos &&
               term->screen().cursor_visible();
      },
      kWaitMs));
  term->send("q\r");
  expect_ended_restored(*term, exit_code(0));
  EXPECT_TRUE(cursor_colour_given_back(term->output()));
}

TEST(Program, SignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    auto term = start_at_title(telling_cursor_colour());
    ASSERT_TRUE(term->screen().alt_screen());
    // The colour is drawn once the terminal has told its own.
    ASSERT_TRUE(term->wait_for(
        [&] { return term->output().find("\x1b]12;rgb:") != std::string::npos; }, kWaitMs));
    term->signal(sig);
    expect_ended_restored(*term, exit_code(128 + sig));
    EXPECT_TRUE(cursor_colour_given_back(term->output()));
  }
}

// A terminal that does not tell its cursor colour cannot have it back: it is never changed.
TEST(Program, CursorColourUntoldIsNeverChanged) {
  auto term = start_at_title();
  term->send("\r");
  ASSERT_TRUE(term->wait_for([&] { return term->screen().cursor_visible(); }, kWaitMs));
  term->send("q\r");
  expect_ended_restored(*term, exit_code(0));
  EXPECT_EQ(term->output().find("\x1b]12;rgb:"), std::string::npos);
  EXPECT_EQ(term->output().find("\x1b]112"), std::string::npos);
}

TEST(Program, RefusesWithoutATerminal) {
  const PlainRun run = run_without_terminal(LUMENOHM_BINARY, false, kWaitMs);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_NE(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.err, "lumenohm: standard input and output must be a terminal\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace lumenohm::testing

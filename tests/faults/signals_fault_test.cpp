// The real program interrupted, stopped, resized or started where it cannot run: the
// terminal always comes back as it was, and the screen comes back whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <tuple>

#include "app/entry_form.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

using SignalCase = std::tuple<int, Stage>;

class ProgramSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ProgramSignals, RestoreTheTerminalAndExitWith128PlusSignal) {
  const auto [sig, stage] = GetParam();
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to(*term, stage)) << stage_name(stage);
  ASSERT_TRUE(term->screen().alt_screen());
  // The program did take the terminal: otherwise "as before" below proves nothing.
  const std::optional<termios> raw = current_pty_termios();
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->c_lflag & (ICANON | ECHO), 0u);

  term->signal(sig);
  expect_ended_restored(*term, exit_code(128 + sig));
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramSignals,
                         ::testing::Combine(::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                                            ::testing::Values(Stage::kTitle, Stage::kHalfTypedEntry,
                                                              Stage::kPrompt)),
                         [](const ::testing::TestParamInfo<SignalCase>& p) {
                           std::string name = sigabbrev_np(std::get<0>(p.param));
                           switch (std::get<1>(p.param)) {
                             case Stage::kTitle: return name + "_AtTitle";
                             case Stage::kHalfTypedEntry: return name + "_InHalfTypedEntry";
                             case Stage::kPrompt: return name + "_AtPrompt";
                           }
                           return name;
                         });

// Without a controlling terminal (setsid) no key sends a signal; Ctrl+C still ends the
// program as SIGINT does. setsid waits for the program and ends with its status.
class ProgramWithoutControllingTerminal : public ::testing::TestWithParam<Stage> {};

TEST_P(ProgramWithoutControllingTerminal, CtrlCRestoresTheTerminalAndExitsWith130) {
  const char* setsid = "/usr/bin/setsid";
  if (::access(setsid, X_OK) != 0) GTEST_SKIP() << "no " << setsid;
  SpawnOptions options;
  options.rows = kResultRows;
  options.args = {"--wait", LUMENOHM_BINARY};
  PtyTerminal term(setsid, options);
  VtScreen& vt = term.screen();
  ASSERT_TRUE(term.wait_frame(
      [&] {
        return vt.row_text(25).find("Press <ENTER> to continue.") != std::string::npos &&
               vt.cursor_visible();
      },
      kWaitMs));
  ASSERT_TRUE(go_to(term, GetParam())) << stage_name(GetParam());
  const std::optional<termios> raw = current_pty_termios();
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->c_lflag & (ICANON | ECHO), 0u);

  term.send("\x03");
  expect_ended_restored(term, exit_code(128 + SIGINT));
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramWithoutControllingTerminal,
                         ::testing::Values(Stage::kTitle, Stage::kHalfTypedEntry, Stage::kPrompt),
                         [](const ::testing::TestParamInfo<Stage>& p) {
                           switch (p.param) {
                             case Stage::kTitle: return "AtTitle";
                             case Stage::kHalfTypedEntry: return "InHalfTypedEntry";
                             case Stage::kPrompt: return "AtPrompt";
                           }
                           return "";
                         });

// The signal lands at some moment while the result screen (the largest frame) is being
// computed or written: whatever was half sent, the terminal still comes back.
TEST(ProgramSignalTiming, TermWhileTheResultIsDrawnStillRestores) {
  for (int delay_ms = 0; delay_ms < 10; ++delay_ms) {
    SCOPED_TRACE("delay " + std::to_string(delay_ms) + " ms");
    auto term = start_program();
    ASSERT_TRUE(term);
    term->send("\r");
    ASSERT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs));
    term->send("\r12\r\r5\r");
    term->settle(delay_ms);
    term->signal(SIGTERM);
    expect_ended_restored(*term, exit_code(128 + SIGTERM));
    if (HasFailure()) return;
  }
}

// Keys typed while nobody reads the terminal: the program blocks in the middle of a frame,
// a synchronized update begun. Whichever signal ends it then, the update is ended too.
TEST(ProgramSignalTiming, SignalWhileAFrameIsBlockedEndsItsSynchronizedUpdate) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    auto term = start_program();
    ASSERT_TRUE(term);
    std::string keys;
    for (int i = 0; i < 1000; ++i) keys += "a\x7f";  // each one a frame of its own
    term->send(keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // not read meanwhile
    term->signal(sig);
    expect_ended_restored(*term, exit_code(128 + sig));
  }
}

// Ctrl+Z (the key, or SIGTSTP sent by someone else), then a shell's fg.
struct SuspendCase {
  const char* name;
  Stage stage;
  bool by_key;
};
void PrintTo(const SuspendCase& c, std::ostream* os) { *os << c.name; }

class ProgramSuspend : public ::testing::TestWithParam<SuspendCase> {};

TEST_P(ProgramSuspend, GivesTheTerminalBackAndRedrawsTheSameScreen) {
  const SuspendCase& c = GetParam();
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to(*term, c.stage));
  ASSERT_TRUE(term->wait_frame([] { return true; }, kWaitMs));
  const CellSnapshot before = snapshot(term->screen());

  if (c.by_key) term->send("\x1a");
  else term->signal(SIGTSTP);
  ASSERT_TRUE(term->wait_stopped(kWaitMs));
  term->read_written();
  // While it is stopped the shell has a usable terminal: cooked mode, primary screen.
  EXPECT_FALSE(term->screen().alt_screen());
  EXPECT_TRUE(term->screen().cursor_visible());
  const std::optional<termios> stopped = current_pty_termios();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(termios_difference(fresh_pty_termios(), *stopped), "");
  // Meanwhile the user ran another full-screen program: the old picture is gone, so only
  // a full redraw brings it back.
  wipe_alternate_screen(term->screen());

  term->resume();
  const bool same = term->wait_for([&] { return snapshot(term->screen()) == before; }, kWaitMs);
  EXPECT_TRUE(same) << first_difference(before, snapshot(term->screen()));
  EXPECT_TRUE(term->screen().alt_screen());

  // Still working, in raw mode: a key is taken at once and not echoed by the terminal.
  if (c.stage == Stage::kHalfTypedEntry) {
    term->send("3");
    ASSERT_TRUE(term->wait_for(
        [&] { return term->screen().cell(kSupplyRow, kSupplyColumn + 2).text == "3"; }, kWaitMs));
    term->send("\r");
    EXPECT_TRUE(term->wait_for_row(form::kCurrentEntry.row, form::kCurrentLabel, kWaitMs));
  } else {
    term->send("n");
    expect_ended_restored(*term, exit_code(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Program, ProgramSuspend,
    ::testing::Values(SuspendCase{"CtrlZInHalfTypedEntry", Stage::kHalfTypedEntry, true},
                      SuspendCase{"SigtstpInHalfTypedEntry", Stage::kHalfTypedEntry, false},
                      SuspendCase{"CtrlZAtPrompt", Stage::kPrompt, true}),
    [](const ::testing::TestParamInfo<SuspendCase>& p) { return p.param.name; });

// A shell's "kill %1" on the stopped program: SIGTERM, then SIGCONT so that it can act on
// it. It must end as it would in the foreground, not stop again.
TEST(ProgramSuspend, KilledWhileStoppedEndsAndLeavesTheTerminalAlone) {
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to_half_typed_entry(*term));
  term->send("\x1a");
  ASSERT_TRUE(term->wait_stopped(kWaitMs));
  term->read_written();
  term->signal(SIGTERM);
  term->signal(SIGCONT);
  // The stand-in shell reaps only once told to continue: an ended program waits as a zombie.
  const bool ended = term->wait_for([&] { return process_state(term->pid()) == 'Z'; }, kWaitMs);
  ASSERT_TRUE(ended) << "process state " << process_state(term->pid());
  term->resume();
  expect_ended_restored(*term, exit_code(128 + SIGTERM));
}

// The window changed size while the program was stopped: the SIGWINCH went to the shell,
// so the program must look at the size again when it is continued.
struct StoppedResizeCase {
  const char* name;
  Stage stage;
  int rows, columns;
  const char* notice;
};
void PrintTo(const StoppedResizeCase& c, std::ostream* os) { *os << c.name; }

class ProgramResizedWhileStopped : public ::testing::TestWithParam<StoppedResizeCase> {};

TEST_P(ProgramResizedWhileStopped, ShowsTheNoticeForTheNewSizeOnResume) {
  const StoppedResizeCase& c = GetParam();
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to(*term, c.stage));
  term->send("\x1a");
  ASSERT_TRUE(term->wait_stopped(kWaitMs));
  term->read_written();
  term->resize(c.rows, c.columns);
  term->resume();
  EXPECT_TRUE(term->wait_for([&] { return screen_has_words(term->screen(), c.notice); }, kWaitMs))
      << screen_words(term->screen());
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramResizedWhileStopped,
                         ::testing::Values(StoppedResizeCase{"FormTo70x20", Stage::kHalfTypedEntry,
                                                             20, 70, "this one is 70x20."},
                                           StoppedResizeCase{"ResultTo80x15", Stage::kPrompt, 15,
                                                             80, "this one is 80x15."}),
                         [](const ::testing::TestParamInfo<StoppedResizeCase>& p) {
                           return p.param.name;
                         });

TEST(ProgramResize, HalfTypedEntryAndPanelSurviveTheRedraw) {
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to_half_typed_entry(*term));
  term->resize(40, 120);
  VtScreen& vt = term->screen();
  // Many terminals lose or reflow their content on a resize: only the redraw restores it.
  vt.feed("\x1b[H\x1b[2J");
  ASSERT_TRUE(term->wait_frame(
      [&] {
        return vt.row_text(kSupplyRow).find(form::kSupplyLabel) != std::string::npos &&
               vt.cell(kSupplyRow, kSupplyColumn).text == "1" &&
               vt.cell(kSupplyRow, kSupplyColumn + 1).text == "2";
      },
      kWaitMs))
      << vt.row_text(kSupplyRow);
  EXPECT_NE(vt.row_text(form::kDropEntry.row).find(form::kDropLabel), std::string::npos);
  EXPECT_NE(vt.row_text(6).find("1.8"), std::string::npos);
  EXPECT_NE(vt.row_text(25).find(form::kInstructions), std::string::npos);
  EXPECT_EQ(vt.cursor_row(), kSupplyRow);
  EXPECT_EQ(vt.cursor_column(), kSupplyColumn + 2);
  // The entry goes on where it was.
  term->send("\r\r5\r");
  EXPECT_TRUE(term->wait_for_row(kPromptRow, " Do you wish to do another Y/N ", kWaitMs));
}

TEST(ProgramResize, ResultTextSurvivesGrowingShrinkingAndGrowingAgain) {
  auto term = start_program();
  ASSERT_TRUE(term);
  ASSERT_TRUE(go_to_prompt(*term));
  VtScreen& vt = term->screen();
  auto result_shown = [&] {
    const std::string v = vt.row_text(6), r = vt.row_text(7), i = vt.row_text(8);
    return vt.cell(6, 4).text == "V" && v.find(" 12 Volts") != std::string::npos &&
           r.find(" 560 \u03A9") != std::string::npos && i.find(" 18 ma") != std::string::npos &&
           vt.row_text(kPromptRow).find(" Do you wish to do another Y/N ") != std::string::npos;
  };
  ASSERT_TRUE(term->wait_for(result_shown, kWaitMs));

  term->resize(36, 100);
  vt.feed("\x1b[H\x1b[2J");
  EXPECT_TRUE(term->wait_for(result_shown, kWaitMs)) << vt.row_text(7);
  // Too small for the graphics screen: a notice, then the result again once it fits.
  term->resize(15, 80);
  EXPECT_TRUE(term->wait_for([&] { return screen_has_words(vt, "this one is 80x15."); }, kWaitMs))
      << screen_words(vt);
  term->resize(30, 80);
  vt.feed("\x1b[H\x1b[2J");
  EXPECT_TRUE(term->wait_for(result_shown, kWaitMs)) << vt.row_text(7);
  // And the prompt still answers.
  term->send("y");
  EXPECT_TRUE(term->wait_for_row(form::kDropEntry.row, form::kDropLabel, kWaitMs));
}

TEST(ProgramResize, TooSmallAtStartShowsTheNoticeUntilEnlarged) {
  SpawnOptions options;
  options.rows = 20;
  options.columns = 70;
  PtyTerminal term(LUMENOHM_BINARY, options);
  ASSERT_TRUE(term.wait_for(
      [&] {
        return screen_has_words(term.screen(),
                                "needs a terminal of at least 80x13; this one is 70x20.");
      },
      kWaitMs))
      << screen_words(term.screen());
  // Typed at the notice, the keys were meant for a screen the user could not see: dropped.
  term.send("q\r");
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for(
      [&] {
        return term.screen().row_text(25).find("Press <ENTER> to continue.") != std::string::npos &&
               term.screen().cursor_visible();
      },
      kWaitMs))
      << term.screen().row_text(25);
  EXPECT_NE(term.screen().row_text(1).find("VARNOK"), std::string::npos);
  EXPECT_EQ(term.screen().cursor_column(), 55);
  term.send("x");  // and what is typed now counts
  ASSERT_TRUE(term.wait_for_row(25, "Press <ENTER> to continue.x", kWaitMs))
      << term.screen().row_text(25);
}

TEST(ProgramResize, CtrlCTypedAtTheNoticeEndsTheProgram) {
  SpawnOptions options;
  options.rows = 20;
  options.columns = 70;
  PtyTerminal term(LUMENOHM_BINARY, options);
  ASSERT_TRUE(term.wait_for(
      [&] { return screen_has_words(term.screen(), "Ctrl+C ends the program."); }, kWaitMs))
      << screen_words(term.screen());
  term.send("\x03");
  expect_ended_restored(term, exit_code(128 + SIGINT));
}

// An editor's shell buffer or a log: one line saying what would work, and nothing of the
// terminal's modes or screen touched.
TEST(ProgramStart, RefusesADumbTerminalInOneLine) {
  SpawnOptions options;
  options.env = {"TERM=dumb"};
  PtyTerminal term(LUMENOHM_BINARY, options);
  expect_ended_restored(term, exit_code(2));
  EXPECT_EQ(term.output(),
            "lumenohm: a dumb terminal (TERM=dumb) cannot show the program's screens; run it in a "
            "terminal emulator such as xterm, or with --window\r\n");
}

TEST(ProgramStart, RefusesWhenStandardInputIsNoTerminal) {
  for (bool stdin_tty : {false, true}) {
    SCOPED_TRACE(stdin_tty ? "stdout is a pipe" : "stdin is /dev/null");
    const PlainRun run = run_without_terminal(LUMENOHM_BINARY, stdin_tty, kWaitMs);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.err, "lumenohm: standard input and output must be a terminal\n");
    EXPECT_EQ(run.out, "");  // not one escape sequence
  }
}

}  // namespace
}  // namespace lumenohm::testing

// The terminal back end end to end: the session fixture on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <vterm.h>

#include "pc/palette.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

bool has_colour(const VtColour& c, int pc) {
  return c.r == kPalette[pc].r && c.g == kPalette[pc].g && c.b == kPalette[pc].b;
}

// The last "code:scan" entry of the fixture's key log.
std::string last_logged_key(const std::string& log) {
  const std::size_t end = log.find_last_not_of(' ');
  if (end == std::string::npos) return "";
  const std::size_t space = log.rfind(' ', end);
  const std::size_t start = space == std::string::npos ? 0 : space + 1;
  return log.substr(start, end + 1 - start);
}

// Started and showing its first frame.
class Fixture : public ::testing::Test {
 protected:
  void start(SpawnOptions options = {}) {
    term_ = std::make_unique<PtyTerminal>(LUMENOHM_FIXTURE, std::move(options));
    ASSERT_TRUE(term_->wait_for_row(1, "FIXTURE", kWaitMs)) << term_->screen().row_text(1);
  }
  void press(std::string_view bytes, int expected_count) {
    term_->send(bytes);
    ASSERT_TRUE(term_->wait_for_row(4, "keys " + std::to_string(expected_count), kWaitMs))
        << term_->screen().row_text(3);
  }
  std::unique_ptr<PtyTerminal> term_;
};

TEST_F(Fixture, TakesTheTerminalAndDrawsInColour) {
  start();
  VtScreen& vt = term_->screen();
  EXPECT_TRUE(vt.alt_screen());
  EXPECT_FALSE(vt.cursor_visible());
  const VtCell f = vt.cell(1, 1);
  EXPECT_EQ(f.text, "F");
  EXPECT_TRUE(has_colour(f.fg, 15));
  EXPECT_TRUE(has_colour(f.bg, 1));
  EXPECT_EQ(vt.cell(2, 1).text, "\u2554");
  EXPECT_EQ(vt.cell(2, 2).text, "\u03A9");
  EXPECT_TRUE(has_colour(vt.cell(2, 2).fg, 14));
  EXPECT_TRUE(has_colour(vt.cell(2, 2).bg, 4));
}

TEST_F(Fixture, SixteenColourTerminalGetsAnsiNumbers) {
  SpawnOptions options;
  options.env = {"TERM=linux"};
  options.answer = without_colour_answer;
  start(options);
  // PC blue is ANSI 4, PC red ANSI 1, PC yellow bright ANSI 3.
  EXPECT_EQ(term_->screen().cell(1, 1).bg.index, 4);
  EXPECT_EQ(term_->screen().cell(2, 1).fg.index, 11);
  EXPECT_EQ(term_->screen().cell(2, 1).bg.index, 1);
}

TEST_F(Fixture, KeysArriveDecoded) {
  start();
  struct Case {
    const char* bytes;
    const char* logged;
  };
  const Case cases[] = {
      {"\x1b[1~", "0:71"}, {"\x1bOF", "0:79"}, {"\x1b[2~", "0:82"},   {"\x1b[3~", "0:83"},
      {"\x1b[A", "0:72"},  {"\x1bOB", "0:80"}, {"\x1b[D", "0:75"},    {"\x1b[C", "0:77"},
      {"\x7f", "8:0"},     {"\r", "13:0"},     {"\xc3\xa9", "130:0"}, {"\x1b", "27:0"},
  };
  int count = 0;
  for (const Case& c : cases) {
    // Dropped sequences in between must leave no trace.
    term_->send("\x1b[1;5C\x1b[?62;4c\x1b_Gi=31;OK\x1b\\");
    press(c.bytes, ++count);
    if (HasFatalFailure()) return;
    const std::string log = term_->screen().row_text(3);
    EXPECT_EQ(last_logged_key(log), c.logged) << log;
  }
}

TEST_F(Fixture, CursorShapeFollowsInsertMode) {
  start();
  press("i", 1);
  EXPECT_TRUE(term_->screen().cursor_visible());
  EXPECT_EQ(term_->screen().cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(term_->screen().cursor_row(), 10);
  EXPECT_EQ(term_->screen().cursor_column(), 20);
  press("o", 2);
  EXPECT_EQ(term_->screen().cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_EQ(term_->screen().cursor_column(), 80);  // waiting after the last column
  press("h", 3);
  EXPECT_FALSE(term_->screen().cursor_visible());
}

TEST_F(Fixture, BellRings) {
  start();
  press("b", 1);
  EXPECT_EQ(term_->screen().bells(), 1);
}

TEST_F(Fixture, ProgramExitRestoresTheTerminal) {
  start();
  press("o", 1);  // cursor shown, underline: both must be undone
  term_->send("q");
  expect_ended_restored(*term_, exit_code(3));
}

TEST_F(Fixture, FatalErrorRestoresThenReports) {
  start();
  term_->send("f");
  expect_ended_restored(*term_, exit_code(1));
  // The message is on the normal screen, where it stays after the program.
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    found = found || term_->screen().row_text(r).find("lumenohm: boom") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(Fixture, EndingSignalsRestoreAndExitWith128PlusSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    start();
    press("i", 1);
    term_->signal(sig);
    expect_ended_restored(*term_, exit_code(128 + sig));
  }
}

TEST_F(Fixture, CtrlCAndCtrlBackslashStillSignal) {
  const std::pair<const char*, int> cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}};
  for (auto [bytes, sig] : cases) {
    SCOPED_TRACE(strsignal(sig));
    start();
    term_->send(bytes);
    expect_ended_restored(*term_, exit_code(128 + sig));
  }
}

TEST_F(Fixture, CrashRestoresThenDiesOfTheSignal) {
  const std::pair<const char*, int> cases[] = {{"s", SIGSEGV}, {"a", SIGABRT}};
  for (auto [key, sig] : cases) {
    SCOPED_TRACE(strsignal(sig));
    SpawnOptions options;
    // In a sanitizer build the sanitizer would report and exit instead of dying.
    options.env.push_back("ASAN_OPTIONS=handle_segv=0:handle_abort=0");
    start(options);
    term_->send(key);
    expect_ended_restored(*term_, killed_by(sig));
  }
}

TEST_F(Fixture, SuspendRestoresAndResumeRedraws) {
  start();
  press("o", 1);
  term_->send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(term_->wait_stopped(kWaitMs));
  term_->read_written();
  expect_terminal_restored(*term_);
  term_->resume();
  // The alternate screen still shows the old frame: only the redraw's end says it is done.
  ASSERT_TRUE(term_->wait_frame(
      [&] {
        return term_->screen().alt_screen() &&
               term_->screen().row_text(1).find("FIXTURE") != std::string::npos;
      },
      kWaitMs));
  EXPECT_TRUE(term_->screen().cursor_visible());
  EXPECT_EQ(term_->screen().cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  // And it reads keys in raw mode again: each key at once, none echoed.
  press("x", 2);
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(term_->screen().row_text(r).find('x'), std::string::npos) << r;
}

TEST_F(Fixture, ResizeShowsANoticeThenRedraws) {
  start();
  term_->resize(20, 60);
  ASSERT_TRUE(term_->wait_for_row(1, "lumenohm needs a terminal of at least 80x", kWaitMs))
      << term_->screen().row_text(1);
  ASSERT_TRUE(term_->wait_for_row(2, "60x20. Please enlarge it. Ctrl+C ends the program.", kWaitMs))
      << term_->screen().row_text(2);
  term_->resize(30, 100);
  ASSERT_TRUE(term_->wait_for_row(1, "FIXTURE", kWaitMs));
  EXPECT_TRUE(has_colour(term_->screen().cell(1, 80).bg, 1));
  EXPECT_TRUE(term_->screen().cell(1, 81).bg.is_default);  // beside the screen: untouched
}

TEST_F(Fixture, GraphicsScreenFitsWithoutItsBlankRows) {
  start();
  term_->send("g");
  ASSERT_TRUE(term_->wait_for_row(25, "GRAPHICS", kWaitMs)) << term_->screen().row_text(25);
  term_->resize(30, 80);
  ASSERT_TRUE(term_->wait_for_row(30, "GRAPHICS", kWaitMs));
  EXPECT_TRUE(has_colour(term_->screen().cell(30, 1).fg, 14));
}

TEST_F(Fixture, TerminalThatKeepsTrueColourGetsItWhateverTermSays) {
  SpawnOptions options;
  options.env = {"TERM=xterm"};  // libvterm answers the colour question
  start(options);
  ASSERT_TRUE(
      term_->wait_for([&] { return has_colour(term_->screen().cell(1, 1).bg, 1); }, kWaitMs));
  EXPECT_TRUE(has_colour(term_->screen().cell(2, 2).fg, 14));
}

// xterm's default window is 80x24: the program asks for the 80x30 the cells may need, and
// whichever way it ends, the user gets their 80x24 back.
TEST_F(Fixture, GrowsTheWindowAndGivesItsSizeBackOnEveryWayOut) {
  struct Way {
    const char* key;  // or nullptr: the signal
    int sig;
    Ending ending;
  };
  const Way ways[] = {{"q", 0, exit_code(3)},
                      {nullptr, SIGTERM, exit_code(128 + SIGTERM)},
                      {"\x03", 0, exit_code(128 + SIGINT)}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.key ? way.key : strsignal(way.sig));
    SpawnOptions options;
    options.rows = 24;
    options.columns = 70;  // too narrow, whatever rows it could do without
    options.resizes_on_request = true;
    start(options);
    EXPECT_EQ(term_->rows(), 30);
    EXPECT_EQ(term_->columns(), 80);
    if (way.key) term_->send(way.key);
    else term_->signal(way.sig);
    expect_ended_restored(*term_, way.ending);
    EXPECT_EQ(term_->rows(), 24);
    EXPECT_EQ(term_->columns(), 70);
  }
}

TEST_F(Fixture, SuspendGivesTheSizeBackAndResumeAsksAgain) {
  SpawnOptions options;
  options.rows = 24;
  options.columns = 70;
  options.resizes_on_request = true;
  start(options);
  term_->send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(term_->wait_stopped(kWaitMs));
  term_->settle(50);
  EXPECT_EQ(term_->rows(), 24);
  term_->resume();
  ASSERT_TRUE(term_->wait_for([&] { return term_->rows() == 30; }, kWaitMs));
  ASSERT_TRUE(term_->wait_for_row(1, "FIXTURE", kWaitMs));
}

TEST_F(Fixture, NoWindowRequestWhenItIsLargeEnough) {
  SpawnOptions options;
  options.rows = 40;
  options.columns = 100;
  start(options);
  term_->send("g");
  ASSERT_TRUE(term_->wait_for_row(30, "GRAPHICS", kWaitMs));
  term_->send("q");
  ASSERT_TRUE(term_->wait_exit(kWaitMs));
  EXPECT_EQ(term_->output().find("\x1b[8;"), std::string::npos);
}

// The string terminator of the restore goes out only when an image may have been cut off.
TEST_F(Fixture, NoStrayStringTerminatorAtTheEnd) {
  start();
  term_->send("q");
  ASSERT_TRUE(term_->wait_exit(kWaitMs));
  const std::string& out = term_->output();
  const std::size_t restore = out.rfind("\x1b[0m\x1b[?7h");
  ASSERT_NE(restore, std::string::npos);
  ASSERT_GE(restore, 2u);
  EXPECT_NE(out.substr(restore - 2, 2), "\x1b\\") << out.substr(restore - 2);
}

// With one free descriptor (enough to load the program, too few for the wake pipe) the
// program still runs, and says afterwards what it could not do.
TEST_F(Fixture, SetUpFailureIsReportedOnceTheTerminalIsBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  SpawnOptions options;
  options.args = {"-c", std::string("ulimit -n 4 && exec ") + LUMENOHM_FIXTURE};
  term_ = std::make_unique<PtyTerminal>("/bin/sh", std::move(options));
  ASSERT_TRUE(term_->wait_for_row(1, "FIXTURE", kWaitMs)) << term_->screen().row_text(1);
  term_->send("q");
  expect_ended_restored(*term_, exit_code(3));
  int said = 0;
  for (int r = 1; r <= 25; ++r)
    said += term_->screen().row_text(r).find("lumenohm: cannot create the wake pipe") !=
            std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST(Session, RefusesWhenNotOnATerminal) {
  for (bool stdin_tty : {false, true}) {
    SCOPED_TRACE(stdin_tty ? "stdout is a pipe" : "stdin is /dev/null");
    const PlainRun run = run_without_terminal(LUMENOHM_FIXTURE, stdin_tty, kWaitMs);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.err, "lumenohm: standard input and output must be a terminal\n");
    EXPECT_EQ(run.out, "");  // not one escape sequence
  }
}

}  // namespace
}  // namespace lumenohm::testing

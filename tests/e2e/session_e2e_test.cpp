// The terminal back end end to end: the session fixture on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <vterm.h>

#include "platform/palette.h"
#include "tests/support/program_driver.h"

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
      {"\x1b[1~", "0:71"}, {"\x1bOF", "0:79"}, {"\x1b[2~", "0:82"}, {"\x1b[3~", "0:83"},
      {"\x1b[A", "0:72"},  {"\x1bOB", "0:80"}, {"\x1b[D", "0:75"},  {"\x1b[C", "0:77"},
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
  ASSERT_TRUE(term_->wait_for_row(1, "lumenohm needs a terminal of at least 80x25; this one is",
                                  kWaitMs))
      << term_->screen().row_text(1);
  ASSERT_TRUE(term_->wait_for_row(2, "60x20. Please enlarge it.", kWaitMs))
      << term_->screen().row_text(2);
  term_->resize(30, 100);
  ASSERT_TRUE(term_->wait_for_row(1, "FIXTURE", kWaitMs));
  EXPECT_TRUE(has_colour(term_->screen().cell(1, 80).bg, 1));
  EXPECT_TRUE(term_->screen().cell(1, 81).bg.is_default);  // beside the screen: untouched
}

TEST_F(Fixture, GraphicsScreenNeedsThirtyRows) {
  start();
  term_->send("g");
  ASSERT_TRUE(term_->wait_for_row(1, "at least 80x30; this one is 80x25", kWaitMs))
      << term_->screen().row_text(1);
  term_->resize(30, 80);
  ASSERT_TRUE(term_->wait_for_row(30, "GRAPHICS", kWaitMs));
  EXPECT_TRUE(has_colour(term_->screen().cell(30, 1).fg, 14));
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

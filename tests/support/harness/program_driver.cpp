/*
 * Drives the real program through PtyTerminal the way a person would: send keys, then wait until a
 * finished frame shows the expected text and, for the entry screens, the cursor in its place.
 * Navigation starts from the title screen that start_program waits for, and a wait that runs out
 * gives nullptr or false rather than a test failure. The ending checks first wait for the exit,
 * which also drains the remaining output, and then judge three things: the emulator's state, the
 * raw output and the kernel's termios. Screen rows and columns count from 1 throughout.
 */
#include "tests/support/harness/program_driver.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumenohm::testing {

namespace {

bool row_has(VtScreen& vt, int row, std::string_view text) {
  return vt.row_text(row).find(text) != std::string::npos;
}

// The form waiting in the LED-drop field.
bool at_first_field(PtyTerminal& term) {
  // The label alone is not enough: the cursor must also stand at the entry, which shows that the
  // form has got as far as this field before keys are sent to it.
  VtScreen& vt = term.screen();
  return term.wait_frame(
      [&] {
        return row_has(vt, form::kDropEntry.row, form::kDropLabel) && vt.cursor_visible() &&
               vt.cursor_row() == form::kDropEntry.row &&
               vt.cursor_column() == form::kDropEntry.column;
      },
      kWaitMs);
}

}  // namespace

const char* stage_name(Stage stage) {
  switch (stage) {
    case Stage::kTitle: return "title";
    case Stage::kHalfTypedEntry: return "half-typed entry";
    case Stage::kPrompt: return "Y/N prompt";
  }
  return "?";
}

const std::string& program_binary() {
  static const std::string path = LUMENOHM_BINARY;
  return path;
}

std::unique_ptr<PtyTerminal> start_program(int rows, int columns, const std::string& path) {
  SpawnOptions options;
  options.rows = rows;
  options.columns = columns;
  return start_program(std::move(options), path);
}

std::unique_ptr<PtyTerminal> start_program(SpawnOptions options, const std::string& path) {
  auto term = std::make_unique<PtyTerminal>(path, std::move(options));
  VtScreen& vt = term->screen();
  const bool up = term->wait_frame(
      [&] {
        return row_has(vt, 25, "Press <ENTER> to continue.") && vt.cursor_visible() &&
               vt.cursor_column() == 55;
      },
      kWaitMs);
  // When the title never appears, term is destroyed on return, and its destructor kills and reaps
  // the program.
  return up ? std::move(term) : nullptr;
}

bool go_to_half_typed_entry(PtyTerminal& term) {
  term.send("\r");
  if (!at_first_field(term)) return false;
  // The first Enter leaves the LED-drop field empty, so its default must appear there; "12" then
  // goes to the next field and stays unconfirmed, leaving the cursor two columns past the start of
  // the entry.
  term.send("\r12");
  VtScreen& vt = term.screen();
  return term.wait_frame(
      [&] {
        return row_has(vt, form::kDropEntry.row, form::kDropDefault) &&
               row_has(vt, kSupplyRow, form::kSupplyLabel) &&
               vt.cell(kSupplyRow, kSupplyColumn).text == "1" &&
               vt.cell(kSupplyRow, kSupplyColumn + 1).text == "2" &&
               vt.cursor_row() == kSupplyRow && vt.cursor_column() == kSupplyColumn + 2;
      },
      kWaitMs);
}

bool go_to_prompt(PtyTerminal& term) {
  term.send("\r");
  if (!at_first_field(term)) return false;
  // All the answers go out at once, one Enter for each field: drop empty, supply 12, the next
  // empty, the last 5. Only the final prompt is waited for.
  term.send("\r12\r\r5\r");
  return term.wait_for_row(kPromptRow, " Do you wish to do another Y/N ", kWaitMs);
}

bool go_to(PtyTerminal& term, Stage stage) {
  switch (stage) {
    case Stage::kTitle: return true;
    case Stage::kHalfTypedEntry: return go_to_half_typed_entry(term);
    case Stage::kPrompt: return go_to_prompt(term);
  }
  return false;
}

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  const std::size_t paren = line.rfind(')');  // the name may hold blanks and parentheses
  // The state letter follows the last parenthesis and one blank: in "42 (a) b) S 1" the
  // parenthesis is at index 8 and the letter at 10.
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

std::vector<std::string> screen_text(VtScreen& vt) {
  std::vector<std::string> rows;
  for (int r = 1; r <= vt.rows(); ++r) rows.push_back(vt.row_text(r));
  return rows;
}

std::string screen_words(VtScreen& vt) {
  // Rows put end to end: a row filled to its last column runs on, as a wrapped line does.
  std::string words;
  // A blank is kept only after a non-blank, and this carries over from row to row: "ab  " followed
  // by " cd" gives "ab cd". Leading blanks vanish, but one trailing blank may remain.
  for (int r = 1; r <= vt.rows(); ++r)
    for (char c : vt.row_text(r))
      if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  return words;
}

bool screen_has_words(VtScreen& vt, std::string_view words) {
  return screen_words(vt).find(words) != std::string::npos;
}

CellSnapshot snapshot(VtScreen& vt) {
  CellSnapshot s;
  s.rows = screen_text(vt);
  for (int r = 1; r <= vt.rows(); ++r) {
    std::ostringstream colours;
    for (int k = 1; k <= vt.columns(); ++k) {
      const VtCell c = vt.cell(r, k);
      colours << int{c.fg.r} << ',' << int{c.fg.g} << ',' << int{c.fg.b} << '/' << int{c.bg.r}
              << ',' << int{c.bg.g} << ',' << int{c.bg.b} << ' ';
    }
    s.colours.push_back(colours.str());
  }
  s.cursor_row = vt.cursor_row();
  s.cursor_column = vt.cursor_column();
  s.cursor_visible = vt.cursor_visible();
  return s;
}

std::string first_difference(const CellSnapshot& a, const CellSnapshot& b) {
  // Only the rows both snapshots have are compared here, text before colours. Indexing colours by
  // r relies on snapshot() adding one entry to each vector per row.
  for (std::size_t r = 0; r < a.rows.size() && r < b.rows.size(); ++r) {
    if (a.rows[r] != b.rows[r])
      return "row " + std::to_string(r + 1) + " text:\n  " + a.rows[r] + "\n  " + b.rows[r];
    if (a.colours[r] != b.colours[r]) return "row " + std::to_string(r + 1) + " colours";
  }
  if (a.rows.size() != b.rows.size()) return "row count";
  if (a.cursor_row != b.cursor_row || a.cursor_column != b.cursor_column)
    return "cursor " + std::to_string(a.cursor_row) + "," + std::to_string(a.cursor_column) +
           " vs " + std::to_string(b.cursor_row) + "," + std::to_string(b.cursor_column);
  if (a.cursor_visible != b.cursor_visible) return "cursor visibility";
  return "";
}

// Attributes are reset before the erase so that the cleared cells take the default colours and not
// whatever was last set.
void wipe_alternate_screen(VtScreen& vt) { vt.feed("\x1b[?1049h\x1b[0m\x1b[H\x1b[2J\x1b[?1049l"); }

// Both ends are closed again before returning, so current_pty_termios() still finds a single
// master afterwards. If openpty fails, the test is marked failed and a zeroed termios comes back.
termios fresh_pty_termios() {
  int master = -1, slave = -1;
  termios t{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed";
    return t;
  }
  ::tcgetattr(slave, &t);
  ::close(slave);
  ::close(master);
  return t;
}

std::optional<termios> current_pty_termios() {
  // The harness keeps its master to itself; it is the one /dev/ptmx this process has open.
  std::optional<int> master;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (error || (target != "/dev/ptmx" && target != "/dev/pts/ptmx")) continue;
    // With a second master there is no telling which one belongs to the harness, so no answer is
    // given.
    if (master) return std::nullopt;
    master = std::stoi(entry.path().filename().string());
  }
  termios t{};
  // On Linux, tcgetattr on a master reads the modes of the terminal it controls.
  if (!master || ::tcgetattr(*master, &t) != 0) return std::nullopt;
  return t;
}

std::string termios_difference(const termios& want, const termios& got) {
  std::ostringstream out;
  out << std::hex;
  if (want.c_iflag != got.c_iflag) out << " iflag " << want.c_iflag << "/" << got.c_iflag;
  if (want.c_oflag != got.c_oflag) out << " oflag " << want.c_oflag << "/" << got.c_oflag;
  if (want.c_cflag != got.c_cflag) out << " cflag " << want.c_cflag << "/" << got.c_cflag;
  if (want.c_lflag != got.c_lflag) out << " lflag " << want.c_lflag << "/" << got.c_lflag;
  // Indexes print in decimal and values in hex: entry 10 changed from 127 to 0 reads " cc[10]
  // 7f/0".
  for (int i = 0; i < NCCS; ++i)
    if (want.c_cc[i] != got.c_cc[i])
      out << " cc[" << std::dec << i << std::hex << "] " << int{want.c_cc[i]} << "/"
          << int{got.c_cc[i]};
  if (cfgetispeed(&want) != cfgetispeed(&got) || cfgetospeed(&want) != cfgetospeed(&got))
    out << " speed";
  return out.str();
}

// Call this last: the wrap probe writes over the emulator's screen. It is fed to the emulator
// alone, so neither the program nor term.output() sees it.
void expect_terminal_restored(PtyTerminal& term) {
  VtScreen& vt = term.screen();
  EXPECT_FALSE(vt.alt_screen());
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  // A synchronized update left open freezes the display of a terminal that has the mode.
  const std::string_view out = term.output();
  // Only the last use of the mode counts; a program that never used it passes as well.
  const std::size_t sync = out.rfind("\x1b[?2026");
  // The message is built only on failure, when sync is a real position; substr would throw on
  // npos.
  EXPECT_TRUE(sync == std::string::npos || out.substr(sync).starts_with("\x1b[?2026l"))
      << "a synchronized update is still open: "
      << ::testing::PrintToString(std::string(out.substr(sync, 40)));
  // Whatever writes to the terminal next: it must wrap at the margin and use the
  // terminal's own colours.
  vt.feed("\x1b[1;" + std::to_string(vt.columns()) + "HAB");
  // On 80 columns the probe puts A in column 80 of row 1, so B reaches row 2, column 1 only if
  // autowrap is on.
  EXPECT_EQ(vt.cell(2, 1).text, "B") << "autowrap is still off";
  EXPECT_TRUE(vt.cell(2, 1).fg.is_default && vt.cell(2, 1).bg.is_default) << "colours not reset";
  const std::optional<termios> now = current_pty_termios();
  ASSERT_TRUE(now) << "cannot read the terminal's modes";
  EXPECT_EQ(termios_difference(fresh_pty_termios(), *now), "");
}

void expect_ended_restored(PtyTerminal& term, Ending how) {
  const std::optional<int> status = term.wait_exit(kWaitMs);
  ASSERT_TRUE(status) << "still running";
  switch (how.kind) {
    case Ending::Kind::kCode:
      ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
      EXPECT_EQ(WEXITSTATUS(*status), how.value);
      break;
    // Death by a signal does not count as a failing exit.
    case Ending::Kind::kFailure:
      ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
      EXPECT_NE(WEXITSTATUS(*status), 0);
      break;
    case Ending::Kind::kSignal:
      ASSERT_TRUE(WIFSIGNALED(*status)) << "wait status " << *status;
      EXPECT_EQ(WTERMSIG(*status), how.value);
      break;
  }
  expect_terminal_restored(term);
}

// The new emulator takes the terminal's present size, so earlier resizes are not replayed. A count
// beyond the end of the output replays all of it.
std::unique_ptr<VtScreen> replay(PtyTerminal& term, std::size_t bytes) {
  auto vt = std::make_unique<VtScreen>(term.screen().rows(), term.screen().columns());
  vt->feed(std::string_view(term.output()).substr(0, bytes));
  return vt;
}

// piece must be at least 1, or the loop never advances. With 256, 600 bytes go out as 256, 256 and
// 88, with about 3 ms of reading after each.
void send_in_pieces(PtyTerminal& term, std::string_view bytes, std::size_t piece) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(piece, bytes.size());
    term.send(bytes.substr(0, n));
    bytes.remove_prefix(n);
    term.settle(3);
  }
}

}  // namespace lumenohm::testing

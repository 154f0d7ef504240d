#pragma once
// For fault tests of the real program: starts it on a pseudo-terminal, walks it to a
// screen (title, a half-typed entry, the Y/N prompt) and checks that the terminal was
// handed back as it was: primary screen, modes at their defaults, termios unchanged.
#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/entry_form.h"
#include "tests/support/harness/pty_terminal.h"

namespace lumenohm::testing {

inline constexpr int kWaitMs = 5000;
// The result screen is the 80x30 graphics screen: the terminal must hold it.
inline constexpr int kResultRows = 30;

// The built program.
const std::string& program_binary();

enum class Stage { kTitle, kHalfTypedEntry, kPrompt };
const char* stage_name(Stage stage);

// The program at `path` (the built binary by default) started on an rows x columns
// terminal, showing the title screen with the cursor up; nullptr when it never got there.
std::unique_ptr<PtyTerminal> start_program(int rows = kResultRows, int columns = 80,
                                           const std::string& path = program_binary());
std::unique_ptr<PtyTerminal> start_program(SpawnOptions options,
                                           const std::string& path = program_binary());
// From the title: the form with "12" typed in the applied-voltage field (no Enter).
bool go_to_half_typed_entry(PtyTerminal& term);
// From the title: 12 V, the other fields empty or 5 %, up to the Y/N prompt.
bool go_to_prompt(PtyTerminal& term);
bool go_to(PtyTerminal& term, Stage stage);

// Where the applied-voltage entry is read, and the rows the result panel uses.
inline constexpr int kSupplyRow = form::kSupplyEntry.row;
inline constexpr int kSupplyColumn = form::kSupplyEntry.column;
inline constexpr int kPromptRow = 28;

// A process's state letter from /proc ('T' stopped, 'Z' ended but not reaped), '?' if gone.
char process_state(pid_t pid);

// The text (not the colours) of every row, top to bottom.
std::vector<std::string> screen_text(VtScreen& vt);
// The screen as one line of words (runs of blanks made one), for text that may wrap.
std::string screen_words(VtScreen& vt);
bool screen_has_words(VtScreen& vt, std::string_view words);

// Every cell's text and colours, for a whole-screen comparison.
struct CellSnapshot {
  std::vector<std::string> rows;
  std::vector<std::string> colours;  // one entry per row: "fg/bg fg/bg ..."
  int cursor_row = 0, cursor_column = 0;
  bool cursor_visible = false;
  bool operator==(const CellSnapshot&) const = default;
};
CellSnapshot snapshot(VtScreen& vt);
// The first row where two snapshots differ, for a readable failure.
std::string first_difference(const CellSnapshot& a, const CellSnapshot& b);

// Clears the emulator's alternate screen behind the program's back, as another program
// using it would; leaves the primary screen showing.
void wipe_alternate_screen(VtScreen& vt);

// The termios a fresh pseudo-terminal starts with: what the harness's terminal held before
// the program was started.
termios fresh_pty_termios();
// The termios of the terminal the test process is running a program on right now (the one
// pseudo-terminal master this process holds); empty when there is not exactly one.
std::optional<termios> current_pty_termios();
// "" when equal, else the fields that differ.
std::string termios_difference(const termios& want, const termios& got);

// Expects the terminal handed back: primary screen, no synchronized update open, cursor
// visible and a block, autowrap on, colours reset, and (when the pty is still there) termios as
// before the start.
void expect_terminal_restored(PtyTerminal& term);

// How the program is to end: exit(code), any failing exit, or death by a signal.
struct Ending {
  enum class Kind { kCode, kFailure, kSignal } kind;
  int value = 0;
};
inline constexpr Ending exit_code(int code) { return {Ending::Kind::kCode, code}; }
inline constexpr Ending exit_failure() { return {Ending::Kind::kFailure, 0}; }
inline constexpr Ending killed_by(int sig) { return {Ending::Kind::kSignal, sig}; }

// Waits for the program to end, expects it to end as `how`, and the terminal restored.
void expect_ended_restored(PtyTerminal& term, Ending how);

// The emulator as it stood after the first `bytes` of the program's output: the screen
// just before some later output began.
std::unique_ptr<VtScreen> replay(PtyTerminal& term, std::size_t bytes);

// Writes bytes in small pieces, reading the program's output in between, so a long paste
// neither fills the pseudo-terminal nor is cut short by it.
void send_in_pieces(PtyTerminal& term, std::string_view bytes, std::size_t piece = 256);

}  // namespace lumenohm::testing

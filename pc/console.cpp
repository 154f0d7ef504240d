/*
 * Writes text through the machine's Screen and turns device keys into program input. Printing goes
 * character by character through put_at_cursor, which shares the Screen's cursor and window with
 * line_end. read_entry repeats prompt, key reads and finish_entry until an entry is accepted. Both
 * key readers present the screen first, so that the person sees what was printed before a key is
 * awaited.
 */
#include "pc/console.h"

#include "pc/graphics.h"
#include "pc/line_editor.h"
#include "pc/machine.h"
#include "pc/number_format.h"
#include "pc/program_exit.h"
#include "pc/text_cursor.h"

namespace lumenohm {

namespace {

// How long poll_key lets the back end wait for a key that is not there yet: short enough
// to feel immediate, long enough that a polling loop does not keep a CPU busy.
constexpr int kPollWaitMs = 10;

std::string key_text(const Key& key) {
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));
  // The braces build a string of two characters; built from a plain literal it would end at the
  // leading NUL.
  return std::string{'\0', static_cast<char>(key.scan)};
}

// The entry as the program sees it, or nothing when it must be typed again.
std::optional<std::string> entry_result(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return std::string{};
  if (line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    // An unclosed quote takes the rest of the line as it stands, commas and trailing blanks
    // included.
    if (close == std::string::npos) return line.substr(first + 1);
    if (line.find_first_not_of(' ', close + 1) != std::string::npos) return std::nullopt;
    return line.substr(first + 1, close - first - 1);
  }
  // Only a quote that opens the entry shields a comma: say "a,b" is refused just as 1,2 is.
  if (line.find(',', first) != std::string::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

}  // namespace

void line_end(Screen& s) {
  // At or below the bottom, because locate can put the cursor on the last row, outside the window:
  // a line end there scrolls too and goes back up to the window's bottom row.
  if (s.cursor_row() >= s.window_bottom()) {
    s.scroll_window();
    s.set_cursor(s.window_bottom(), 1);
  } else {
    s.set_cursor(s.cursor_row() + 1, 1);
  }
}

void put_at_cursor(Screen& s, std::uint8_t ch) {
  // The cursor may rest at column 81. Wrapping only here keeps a full row followed by a line end
  // from leaving an empty row.
  if (s.cursor_column() > kColumns) line_end(s);
  s.put_char(s.cursor_row(), s.cursor_column(), ch);
  s.set_cursor(s.cursor_row(), s.cursor_column() + 1);
}

void clear_screen() {
  Screen& s = screen();
  if (s.mode() == kGraphicsMode) s.clear_raster(kBlack);
  else s.blank_rows(1, s.window_bottom());
  s.set_cursor(1, 1);
}

void set_color(int foreground, int background) {
  screen().set_colors(foreground & 15, background & 15);
}

void set_color(int colour) { screen().set_colors(colour & 15, screen().background()); }

void locate(int row, int column) {
  Screen& s = screen();
  if (row < 1 || row > s.rows() || column < 1 || column > kColumns)
    throw FatalError("Illegal function call (locate " + std::to_string(row) + ", " +
                     std::to_string(column) + ")");
  s.set_cursor(row, column);
}

void print_text(std::string_view text, bool end_line) {
  Screen& s = screen();
  // From column 75, 81 - 75 = 6 characters fit. At column 81 none do, so a text that is not empty
  // ends the line first.
  const int rest = kColumns + 1 - s.cursor_column();
  if (static_cast<int>(text.size()) > rest && s.cursor_column() != 1) line_end(s);
  for (char c : text) put_at_cursor(s, static_cast<std::uint8_t>(c));
  if (end_line) line_end(s);
}

void print_at(int row, int column, std::string_view text) {
  locate(row, column);
  print_text(text);
}

void print_number(float value) { print_text(format_number(value) + " ", false); }

std::string read_entry(std::string_view prompt) {
  Screen& s = screen();
  for (;;) {
    print_text(prompt, false);
    // Each attempt gets a new editor, made after the prompt has moved the cursor.
    LineEditor editor(s);
    for (bool done = false; !done;) {
      // Repeated before each key, since the last one may have switched insert mode.
      s.show_cursor(true, editor.insert_mode());
      device().present(s);
      const std::optional<Key> key = device().read_key(-1);
      // The read has no time limit, so an empty answer is not a timeout.
      if (!key) throw FatalError("the keyboard stopped answering");
      switch (editor.handle(*key)) {
        case LineEditor::Outcome::kEditing: break;
        case LineEditor::Outcome::kBell: beep(); break;
        case LineEditor::Outcome::kEnter: done = true; break;
      }
    }
    if (std::optional<std::string> result = finish_entry(editor.text())) return *result;
  }
}

std::optional<std::string> finish_entry(const std::string& typed) {
  Screen& s = screen();
  s.show_cursor(false, false);
  line_end(s);
  std::optional<std::string> result = entry_result(typed);
  if (!result) print_text("Redo from start", true);
  return result;
}

std::string poll_key() {
  device().present(screen());
  const std::optional<Key> key = device().read_key(kPollWaitMs);
  return key ? key_text(*key) : std::string{};
}

void beep() { device().bell(); }

void end_program(int status) {
  device().program_ending(screen());
  if (screen().mode() != kTextMode) set_screen_mode(kTextMode);
  throw ProgramExit{status};
}

}  // namespace lumenohm

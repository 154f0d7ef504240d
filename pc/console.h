#pragma once
// The PC text console and keyboard: text screen 80x25 (graphics: 80x30 cells).
// Rows and columns count from 1. The scrolling window is every row but the last.
#include <optional>
#include <string>
#include <string_view>

namespace lumenohm {

// Text: blanks the window in the current colours, last row untouched. Graphics: whole
// screen to 0. Cursor to (1, 1).
void clear_screen();
// Text: foreground and background 0-15 (a cell shows background mod 8).
void set_color(int foreground, int background);
// Graphics: the current colour for text and drawing.
void set_color(int colour);
void locate(int row, int column);
// Prints at the cursor in the current colours; a text longer than the rest of the row
// starts on the next row (unless the cursor is in column 1).
void print_text(std::string_view text, bool end_line = true);
// locate, then print_text with its line end: a fixed text at a fixed place.
void print_at(int row, int column, std::string_view text);
// The display format and one blank, without a line end.
void print_number(float value);
// Prints the prompt and reads an edited line (see line_editor.h); refuses and asks again
// for a comma outside quotes or text after a closing quote.
std::string read_entry(std::string_view prompt);
// What read_entry does once Enter ends the entry `typed` at the cursor: hides the cursor,
// ends the line, and gives the entry as the program sees it; or, when it must be typed
// again, prints "Redo from start" and gives nothing.
std::optional<std::string> finish_entry(const std::string& typed);
// Never waits for a key: "", one character, or "\0" and the scan code of an extended key.
std::string poll_key();
void beep();
// Ends the program with the given status (0 for the user's own quit).
[[noreturn]] void end_program(int status = 0);

}  // namespace lumenohm

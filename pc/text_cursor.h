#pragma once
// How text moves the console cursor: wrapping after column 80 and scrolling at the window's
// bottom, for print_text and for the end of an entry.
#include <cstdint>

#include "pc/screen.h"

namespace lumenohm {

// To column 1 of the next row; from the window's bottom row or the last row the window
// scrolls up one row and the cursor goes to column 1 of the bottom row.
void line_end(Screen& screen);
// The character at the cursor in the current colours. After column 80 the cursor waits;
// the next character starts the next row.
void put_at_cursor(Screen& screen, std::uint8_t ch);

}  // namespace lumenohm

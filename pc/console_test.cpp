/*
 * Checks the console functions against the machine's screen and a scripted device. A test places
 * the cursor, prints or queues keys, then reads back cells, pixels and the cursor. The cases
 * centre on the edges: the wait after column 80, the row outside the scrolling window, refused
 * entries and the change to graphics mode.
 */
#include "pc/console.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pc/glyphs.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm {
namespace {

using testing::row_text;

class ConsoleTest : public testing::MachineTest {
 protected:
  // The same screen the console functions write to, so a test sees their effect through it without
  // fetching it again.
  Screen& s = screen();
};

TEST_F(ConsoleTest, LongTextStartsOnTheNextRowUnlessAtColumnOne) {
  locate(3, 75);
  print_text("123456", false);  // exactly the rest of the row: stays
  EXPECT_EQ(row_text(s, 3, 75, 6), "123456");
  EXPECT_EQ(s.cursor_column(), kColumns + 1);  // waits after column 80
  locate(5, 76);
  print_text("abcdef", false);  // one more than the rest: a line end first
  EXPECT_EQ(row_text(s, 5, 76, 5), "     ");
  EXPECT_EQ(row_text(s, 6, 1, 6), "abcdef");
  locate(7, 1);
  print_text(std::string(85, 'x'), false);  // from column 1 it just wraps
  // 80 of the 85 fill row 7 and five go on to row 8; the blank in the sixth place shows that no
  // more came.
  EXPECT_EQ(row_text(s, 8, 1, 6), "xxxxx ");
}

TEST_F(ConsoleTest, WaitingCursorMovesOnlyWithTheNextCharacter) {
  locate(4, 1);
  print_text(std::string(80, '='));  // 80 columns and a line end: one row down, not two
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_column(), 1);
}

// Three line ends matter here. Those after "top" and "second" only move down; the one on row 25
// scrolls rows 1 to 24, so "top" is lost, "second" rises to row 1 and the cursor lands on row 24.
TEST_F(ConsoleTest, LineEndFromTheBottomScrollsTheWindowOnly) {
  set_color(kWhite, kBlue);
  locate(1, 1);
  print_text("top");
  locate(2, 1);
  print_text("second");
  locate(25, 1);
  print_text("bar");  // the last row lies outside the window
  EXPECT_EQ(row_text(s, 1, 1, 6), "second");
  EXPECT_EQ(row_text(s, 25, 1, 3), "bar");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cell(24, 1), (Cell{' ', kWhite, kBlue, false}));  // new row in the current colours
  locate(24, 1);
  // Printed on row 24, the "x" is carried up to row 23 by its own line end, while row 25 stays
  // put.
  print_text("x");  // from the window's bottom row as well
  EXPECT_EQ(row_text(s, 23, 1, 1), "x");
  EXPECT_EQ(row_text(s, 25, 1, 3), "bar");
}

TEST_F(ConsoleTest, ClearScreenLeavesTheLastTextRow) {
  locate(25, 1);
  print_text("keep", false);
  // New colours after "keep" is printed, so that the blanked cells can be told from ones left
  // alone.
  set_color(kBlack, kCyan);
  clear_screen();
  EXPECT_EQ(row_text(s, 25, 1, 4), "keep");
  EXPECT_EQ(s.cell(24, 80), (Cell{' ', kBlack, kCyan, false}));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST_F(ConsoleTest, BackgroundShowsModuloEight) {
  set_color(kYellow, kLightBlue);
  locate(1, 1);
  print_text("A", false);
  // The stored cell already holds the reduced background, so the reduction is not left to the
  // drawing.
  EXPECT_EQ(s.cell(1, 1), (Cell{'A', kYellow, kBlue, false}));
}

TEST_F(ConsoleTest, PrintNumberAddsOneBlank) {
  locate(1, 1);
  print_number(12.0f);
  print_text("Volts");
  // The blank before 12 comes from the number format, the one after it from print_number.
  EXPECT_EQ(row_text(s, 1, 1, 9), " 12 Volts");
}

TEST_F(ConsoleTest, TextOnTheGraphicsScreenOwnsItsCell) {
  set_screen_mode(kGraphicsMode);
  // Paints the first two cells of row 1 blue: printing must clear the first one's background to 0
  // and leave the second alone.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) screen().set_pixel(x, y, kBlue);
  set_color(kYellow);
  locate(1, 1);
  print_text("V", false);
  const Glyph& g = glyph('V');
  // The glyph's high bit is its leftmost pixel, hence 0x80 shifted right by x.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(s.pixel(x, y), (g[y] & (0x80 >> x)) ? 14 : 0) << x << "," << y;
  EXPECT_EQ(s.pixel(8, 0), 1);  // the next cell is untouched
  EXPECT_TRUE(s.cell(1, 1).glyph);
  screen().set_pixel(3, 3, kGreen);  // drawing over a character makes it a picture cell
  EXPECT_FALSE(s.cell(1, 1).glyph);
}

TEST_F(ConsoleTest, GraphicsWindowIsTwentyNineRows) {
  set_screen_mode(kGraphicsMode);
  locate(30, 1);
  print_text("last");
  // The line end on row 30 goes back to the window's bottom row, 29, and scrolls only the rows
  // above "last".
  EXPECT_EQ(s.cursor_row(), 29);
  EXPECT_EQ(row_text(s, 30, 1, 4), "last");
}

TEST_F(ConsoleTest, ReadEntryResultRules) {
  struct Case {
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {"12", "12"},
      {"   12  ", "12"},
      {"", ""},
      {"\"a, b\"", "a, b"},
      {"  \"  quoted  \"  ", "  quoted  "},
      {"\"open", "open"},
      {"say \"hi\"", "say \"hi\""},
  };
  for (const Case& c : cases) {
    // The keys are queued before the call, because read_entry waits without a time limit.
    keys.enter(c.typed);
    locate(3, 1);
    EXPECT_EQ(read_entry(""), c.result) << c.typed;
  }
}

TEST_F(ConsoleTest, ReadEntryRefusesACommaOrTextAfterTheQuote) {
  for (const char* typed : {"1,2", "\"a\"b"}) {
    reset_machine();
    // One call of read_entry uses up both entries: the refused one and the one that follows it.
    keys.enter(typed).enter("ok");
    locate(3, 10);
    EXPECT_EQ(read_entry("> "), "ok") << typed;
    EXPECT_EQ(row_text(s, 3, 10, 2 + static_cast<int>(std::strlen(typed))),
              std::string("> ") + typed);
    EXPECT_EQ(row_text(s, 4, 1, 15), "Redo from start");
    // The prompt began at column 10, but is repeated at column 1, where the line end after the
    // message left the cursor.
    EXPECT_EQ(row_text(s, 5, 1, 4), "> ok");
    EXPECT_EQ(s.cursor_row(), 6);
  }
}

TEST_F(ConsoleTest, ReadEntryEchoesInTheCurrentColoursAndEndsTheLine) {
  set_color(kWhite, kBlue);
  locate(6, 49);
  keys.enter("5");
  read_entry("");
  EXPECT_EQ(s.cell(6, 49), (Cell{'5', kWhite, kBlue, false}));
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_FALSE(s.cursor_shown());
}

TEST_F(ConsoleTest, PollKeyNeverWaits) {
  keys.type("y").press(extended_key(kScanLeft));
  EXPECT_EQ(poll_key(), "y");
  // The length is given because the string starts with a NUL; K is character 75, the scan code of
  // the left arrow.
  EXPECT_EQ(poll_key(), std::string("\0K", 2));
  EXPECT_EQ(poll_key(), "");
}

TEST_F(ConsoleTest, BeepRingsTheDeviceBell) {
  beep();
  EXPECT_EQ(keys.bells(), 1);
}

TEST_F(ConsoleTest, EndProgramReturnsToTextModeAndUnwinds) {
  set_screen_mode(kGraphicsMode);
  try {
    end_program(0);
    // Reached only if end_program comes back instead of throwing.
    FAIL() << "end_program returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(s.mode(), kTextMode);
}

}  // namespace
}  // namespace lumenohm

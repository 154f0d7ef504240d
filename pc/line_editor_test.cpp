/*
 * Feeds scripted keys to a LineEditor on the machine's screen and compares both the entry and the
 * cells it was echoed to. The table of cases shares one helper and stays on a single row; the
 * length limit, wrapping, scrolling and cursor moves have tests that build the editor directly. In
 * each of them the screen cursor is placed before the editor is made, because the constructor
 * takes the entry's start from it.
 */
#include "pc/line_editor.h"

#include <gtest/gtest.h>

#include "pc/console.h"
#include "pc/machine.h"
#include "pc/pc_keys.h"
#include "tests/support/fakes/machine_fixture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/scripted_device.h"

namespace lumenohm {
namespace {

using testing::row_text;

using namespace testing;  // the named keys

// One step of a script: a non-empty text is typed character by character, and an empty one sends
// the key instead.
struct Step {
  std::string text;  // typed characters, or empty for `key`
  Key key{};
};
Step t(std::string text) { return {std::move(text), {}}; }
Step k(Key key) { return {"", key}; }

class LineEditorTest : public MachineTest {
 protected:
  // Runs the steps in an editor at (10, 5) and returns the entry; the screen shows it too.
  std::string edit(const std::vector<Step>& steps) {
    screen().set_cursor(10, 5);
    LineEditor editor(screen());
    for (const Step& step : steps) {
      if (step.text.empty()) editor.handle(step.key);
      for (char c : step.text) editor.handle(char_key(static_cast<std::uint8_t>(c)));
    }
    // Reads a single row, so an entry may have at most 76 characters here (columns 5 to 80). It
    // reads no further than the entry's end; leftovers beyond that are checked in
    // DeletingBlanksTheCellsLeftBehind.
    EXPECT_EQ(row_text(screen(), 10, 5, static_cast<int>(editor.text().size())), editor.text());
    return editor.text();
  }
};

TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* result;
  };
  // The insert case, traced: after "abc" two Lefts take the cursor from 3 to 1, Ins turns insert
  // on, X gives "aXbc" and Y gives "aXYbc".
  const Case cases[] = {
      {"typing", {t("12.5")}, "12.5"},
      {"overwrite is the default", {t("abc"), k(kKeyLeft), k(kKeyLeft), t("X")}, "aXc"},
      {"Ins toggles insert", {t("abc"), k(kKeyLeft), k(kKeyLeft), k(kKeyIns), t("XY")}, "aXYbc"},
      {"Ins again overwrites", {t("abc"), k(kKeyHome), k(kKeyIns), k(kKeyIns), t("Z")}, "Zbc"},
      {"Backspace", {t("abcd"), k(kKeyBackspace), k(kKeyLeft), k(kKeyBackspace)}, "ac"},
      {"Backspace at the start", {t("ab"), k(kKeyHome), k(kKeyBackspace)}, "ab"},
      {"Del", {t("abcd"), k(kKeyHome), k(kKeyDel), k(kKeyRight), k(kKeyDel)}, "bd"},
      {"Del at the end", {t("ab"), k(kKeyDel)}, "ab"},
      {"Home and End", {t("bc"), k(kKeyHome), k(kKeyIns), t("a"), k(kKeyEnd), t("d")}, "abcd"},
      {"Right stops at the end", {t("ab"), k(kKeyRight), k(kKeyRight), t("c")}, "abc"},
      {"Left stops at the start", {t("ab"), k(kKeyLeft), k(kKeyLeft), k(kKeyLeft), t("X")}, "Xb"},
      {"Esc erases", {t("abc"), k(kKeyEscape), t("9")}, "9"},
      {"controls are not echoed",
       {t("a\tb\x01\x7f"
          "c")},
       "abc"},
      {"other extended keys are ignored", {t("a"), k(extended_key(kScanUp)), t("b")}, "ab"},
  };
  for (const Case& c : cases) {
    reset_everything();
    EXPECT_EQ(edit(c.steps), c.result) << c.name;
  }
}

TEST_F(LineEditorTest, DeletingBlanksTheCellsLeftBehind) {
  // Each Del shortens the text by one and blanks one cell: "bcdef" and a space, then "cdef" and
  // two.
  edit({t("abcdef"), k(kKeyHome), k(kKeyDel), k(kKeyDel)});
  EXPECT_EQ(row_text(screen(), 10, 5, 6), "cdef  ");
  // Without the reset the f in the fourth cell would survive, since Esc blanks only the three
  // cells that "xyz" used.
  reset_everything();
  edit({t("xyz"), k(kKeyEscape)});
  EXPECT_EQ(row_text(screen(), 10, 5, 6), "      ");
}

TEST_F(LineEditorTest, AtMost255CharactersAndTheBellPastThat) {
  screen().set_cursor(1, 1);
  LineEditor editor(screen());
  // From the top left, 255 characters take three full rows and 15 columns of the fourth, so
  // nothing scrolls here.
  for (std::size_t i = 0; i < kMaxEntryLength; ++i)
    EXPECT_EQ(editor.handle(char_key('7')), LineEditor::Outcome::kEditing);
  EXPECT_EQ(editor.handle(char_key('8')), LineEditor::Outcome::kBell);
  // Left goes from index 255 to 254, so the 9 replaces the last 7 and puts the cursor back at 255.
  editor.handle(kKeyLeft);
  EXPECT_EQ(editor.handle(char_key('9')), LineEditor::Outcome::kEditing);  // overwrite fits
  editor.handle(kKeyIns);
  EXPECT_EQ(editor.handle(char_key('9')), LineEditor::Outcome::kBell);  // insert does not
  // The refused 8 and the refused second 9 leave no trace in the entry.
  EXPECT_EQ(editor.text(), std::string(254, '7') + "9");
}

TEST_F(LineEditorTest, TextPastColumn80WrapsAndScrollsAtTheBottom) {
  set_color(kWhite, kBlue);
  locate(24, 75);
  LineEditor editor(screen());
  for (char c : std::string("abcdefghij")) editor.handle(char_key(static_cast<std::uint8_t>(c)));
  // Six characters fit on row 24; the seventh scrolled the window and went to the new row.
  EXPECT_EQ(row_text(screen(), 23, 75, 6), "abcdef");
  // The fifth cell checks that the row scrolled in is blank after the text.
  EXPECT_EQ(row_text(screen(), 24, 1, 5), "ghij ");
  editor.handle(kKeyHome);
  // Home leads to the first character's cell, now on row 23. The Del then pulls the g back across
  // the wrap to column 80 and blanks the cell the j had on row 24.
  editor.handle(kKeyDel);  // the edit follows the scrolled text
  EXPECT_EQ(row_text(screen(), 23, 75, 6), "bcdefg");
  EXPECT_EQ(row_text(screen(), 24, 1, 4), "hij ");
  // Nine characters remain: six on row 23 and "hij" in columns 1 to 3 of row 24, so the cursor
  // ends in column 4.
  EXPECT_EQ(editor.handle(char_key('\r')), LineEditor::Outcome::kEnter);
  EXPECT_EQ(screen().cursor_row(), 24);
  EXPECT_EQ(screen().cursor_column(), 4);
}

TEST_F(LineEditorTest, CursorFollowsTheEditingPosition) {
  screen().set_cursor(10, 5);
  LineEditor editor(screen());
  for (char c : std::string("abc")) editor.handle(char_key(static_cast<std::uint8_t>(c)));
  // Start column 5 plus three characters; no cell is laid out yet for a fourth, so the position
  // comes from the last one.
  EXPECT_EQ(screen().cursor_column(), 8);
  editor.handle(kKeyHome);
  EXPECT_EQ(screen().cursor_column(), 5);
  EXPECT_FALSE(editor.insert_mode());
  editor.handle(kKeyIns);
  EXPECT_TRUE(editor.insert_mode());
}

}  // namespace
}  // namespace lumenohm

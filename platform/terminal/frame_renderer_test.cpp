/*
 * Drives FrameRenderer with built frames and checks its output in two ways: fed to an emulated
 * libvterm screen and compared cell by cell, or matched byte for byte where brevity is the point.
 * A renderer's output depends on what it drew before, so tests that measure an update render a
 * first frame, then clear the string. Screen tests switch autowrap off before feeding any output,
 * so a glyph in the last column does not move the cursor to the next row.
 */
#include "platform/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <vterm.h>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "tests/support/vterm_screen.h"

namespace lumenohm {
namespace {

using testing::VtCell;
using testing::VtScreen;

std::string utf8(char32_t c) {
  std::string s;
  append_utf8(s, c);
  return s;
}

// The colour a terminal cell must have for PC colour pc in the given mode.
void expect_colour(const testing::VtColour& got, int pc, ColourMode mode, const char* what,
                   int row, int column) {
  SCOPED_TRACE(::testing::Message() << what << " at " << row << "," << column);
  ASSERT_FALSE(got.is_default);
  switch (mode) {
    case ColourMode::kTrueColour:
      // An index of -1 marks a direct RGB colour, so a palette entry that merely looks the same
      // fails.
      EXPECT_EQ(got.index, -1);
      EXPECT_EQ(got.r, kPalette[pc].r);
      EXPECT_EQ(got.g, kPalette[pc].g);
      EXPECT_EQ(got.b, kPalette[pc].b);
      break;
    case ColourMode::kXterm256: EXPECT_EQ(got.index, xterm256_index(pc)); break;
    case ColourMode::kAnsi16: EXPECT_EQ(got.index, ansi_index(pc)); break;
  }
}

void expect_shows(const VtScreen& vt, const Frame& f, ColourMode mode) {
  for (int r = 1; r <= f.rows; ++r) {
    for (int k = 1; k <= f.columns; ++k) {
      const VtCell c = vt.cell(r, k);
      const FrameCell& want = f.at(r, k);
      // The emulator reports a cell holding no character as empty text, which counts as a space
      // here.
      ASSERT_EQ(c.text.empty() ? " " : c.text, utf8(want.ch)) << r << "," << k;
      expect_colour(c.fg, want.fg, mode, "fg", r, k);
      expect_colour(c.bg, want.bg, mode, "bg", r, k);
      // A fatal assertion in expect_colour leaves only that helper, so it is checked here to stop
      // after the first bad cell.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(vt.cursor_visible(), f.cursor_shown);
  // A hidden cursor may be left anywhere, so its place and shape count only while it is shown.
  if (f.cursor_shown) {
    EXPECT_EQ(vt.cursor_row(), f.cursor_row);
    EXPECT_EQ(vt.cursor_column(), f.cursor_column);
    EXPECT_EQ(vt.cursor_shape(), f.cursor_shape == CursorShape::kBlock
                                     ? VTERM_PROP_CURSORSHAPE_BLOCK
                                     : VTERM_PROP_CURSORSHAPE_UNDERLINE);
  }
}

// The foreground changes at each column and the background every four, so colour changes are
// frequent. Cell (1, 1) gets code page entry 10, foreground 2 and background 3.
Frame patterned_frame(int rows) {
  Frame f(rows, kColumns);
  for (int r = 1; r <= rows; ++r)
    for (int k = 1; k <= kColumns; ++k)
      f.at(r, k) = FrameCell{kCp437ToUnicode[(r * 7 + k * 3) % 256],
                             static_cast<std::uint8_t>((r + k) % 16),
                             static_cast<std::uint8_t>((r * 3 + k / 4) % 16)};
  return f;
}

class FrameRendererModes : public ::testing::TestWithParam<ColourMode> {};

TEST_P(FrameRendererModes, FullFrameShowsEveryCellInItsColours) {
  const Frame f = patterned_frame(kTextRows);
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(GetParam());
  std::string out;
  renderer.render(f, out);
  vt.feed(out);
  expect_shows(vt, f, GetParam());
}

TEST_P(FrameRendererModes, RandomEditsStayInStep) {
  // Frame after frame of random changes; the terminal must always show the latest one.
  std::mt19937 rng(7);
  // The engine has a fixed seed, so a failing step comes back on the next run. n must be positive.
  auto random = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Frame f = patterned_frame(kGraphicsRows);
  VtScreen vt(kGraphicsRows, kColumns);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(GetParam());
  for (int step = 0; step < 200; ++step) {
    // About a quarter of the steps make 300 edits and the rest 0 to 5, covering both heavy redraws
    // and steps where at most the cursor changes.
    const int edits = random(4) == 0 ? 300 : random(6);
    for (int e = 0; e < edits; ++e) {
      FrameCell& c = f.at(1 + random(f.rows), 1 + random(kColumns));
      c = FrameCell{kCp437ToUnicode[random(256)], static_cast<std::uint8_t>(random(16)),
                    static_cast<std::uint8_t>(random(random(3) == 0 ? 16 : 8))};
    }
    f.cursor_shown = random(3) != 0;
    f.cursor_row = 1 + random(f.rows);
    f.cursor_column = 1 + random(kColumns);
    f.cursor_shape = random(2) ? CursorShape::kBlock : CursorShape::kUnderline;
    // The string is new for each step, but renderer and terminal carry on, so one wrong byte can
    // still show up steps later.
    std::string out;
    renderer.render(f, out);
    vt.feed(out);
    SCOPED_TRACE(step);
    expect_shows(vt, f, GetParam());
    // Later steps build on this screen, so going on after a mismatch would only repeat it.
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRenderer, FrameRendererModes,
                         ::testing::Values(ColourMode::kTrueColour, ColourMode::kXterm256,
                                           ColourMode::kAnsi16),
                         [](const ::testing::TestParamInfo<ColourMode>& p) {
                           // These become test name suffixes, which googletest limits to letters,
                           // digits and underscores.
                           switch (p.param) {
                             case ColourMode::kTrueColour: return "truecolour";
                             case ColourMode::kXterm256: return "xterm256";
                             case ColourMode::kAnsi16: return "ansi16";
                           }
                           return "unknown";
                         });

TEST(FrameRenderer, UnchangedFrameCostsNothing) {
  FrameRenderer renderer(ColourMode::kTrueColour);
  Frame f = patterned_frame(kTextRows);
  f.cursor_shown = true;
  std::string out;
  renderer.render(f, out);
  out.clear();
  renderer.render(f, out);
  EXPECT_EQ(out, "");
}

// The first frame leaves the cursor at (25, 55) with the right colours set. Printing the 7 moves
// it to column 56, just where the new frame wants it, so neither a move nor a colour sequence is
// needed.
TEST(FrameRenderer, CharacterTypedAtTheCursorIsOneByte) {
  Frame f(kTextRows, kColumns);
  for (FrameCell& c : f.cells) c = FrameCell{U' ', 15, 1};
  f.cursor_shown = true;
  f.cursor_row = 25;
  f.cursor_column = 55;
  FrameRenderer renderer(ColourMode::kTrueColour);
  std::string out;
  renderer.render(f, out);
  f.at(25, 55).ch = U'7';
  f.cursor_column = 56;
  out.clear();
  renderer.render(f, out);
  EXPECT_EQ(out, "7");
}

TEST(FrameRenderer, SmallChangesUseShortMoves) {
  struct Case {
    std::vector<std::pair<int, int>> cells;  // changed to 'x', same colours
    const char* bytes;
  };
  // After the x in column 10 the cursor is in column 11. Column 12 is one blank away, cheaper to
  // print than to skip; column 30 is 19 away, hence 19C. A move to column 1 leaves the column out,
  // as it defaults to 1.
  const Case cases[] = {
      {{{3, 10}}, "\x1b[3;10Hx"},
      {{{3, 10}, {3, 12}}, "\x1b[3;10Hx x"},         // one unchanged blank re-sent
      {{{3, 10}, {3, 30}}, "\x1b[3;10Hx\x1b[19Cx"},  // a forward move
      {{{3, 30}, {3, 10}}, "\x1b[3;10Hx\x1b[19Cx"},  // drawn in screen order
      {{{4, 1}, {5, 1}}, "\x1b[4Hx\x1b[5Hx"},
  };
  for (const Case& c : cases) {
    Frame f(kTextRows, kColumns);
    FrameRenderer renderer(ColourMode::kAnsi16);
    std::string out;
    renderer.render(f, out);
    for (auto [r, k] : c.cells) f.at(r, k).ch = U'x';
    out.clear();
    renderer.render(f, out);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(FrameRenderer, MovesBackFromWhereTheLastChangeLeftIt) {
  Frame f(kTextRows, kColumns);
  FrameRenderer renderer(ColourMode::kAnsi16);
  std::string out;
  renderer.render(f, out);
  f.at(3, 10).ch = U'x';
  renderer.render(f, out);
  f.at(3, 7).ch = U'y';  // the terminal's cursor is at (3, 11) now
  out.clear();
  renderer.render(f, out);
  // From column 11 back to column 7 is four columns, and the relative move is shorter than an
  // absolute one.
  EXPECT_EQ(out, "\x1b[4Dy");
}

TEST(FrameRenderer, ControlCharactersNeverReachTheTerminal) {
  Frame f(kTextRows, kColumns);
  // C0 controls, DEL, two C1 controls, a surrogate and the first value past the Unicode range.
  const char32_t hostile[] = {0x1B, 0x07, 0x0D, 0x0A, 0x08, 0x7F, 0x9B, 0x90, 0xD800, 0x110000};
  for (int i = 0; i < static_cast<int>(std::size(hostile)); ++i) f.at(2, 1 + i).ch = hostile[i];
  FrameRenderer renderer(ColourMode::kAnsi16);
  std::string out;
  renderer.render(f, out);
  for (char c : out) {
    // Plain char may be signed, which would make UTF-8 bytes negative. ESC has to pass because the
    // renderer's own sequences begin with it, so the emulated screen below checks that none came
    // from a cell.
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 || b == 0x1B) << "raw control byte " << int(b);
  }
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  vt.feed(out);
  EXPECT_EQ(vt.bells(), 0);
  EXPECT_EQ(vt.row_text(2), std::string(kColumns, ' '));
  EXPECT_EQ(vt.row_text(3), std::string(kColumns, ' '));
}

TEST(FrameRenderer, WiderTerminalShowsFrameTopLeftAndClearsTheRest) {
  VtScreen vt(40, 120);
  // The old text lies both under the frame and below it, on row 38, where only clearing can remove
  // it.
  vt.feed("\x1b[?7lold text everywhere\x1b[38;1Hmore");
  const Frame f = patterned_frame(kTextRows);
  FrameRenderer renderer(ColourMode::kTrueColour);
  std::string out;
  renderer.render(f, out);
  vt.feed(out);
  expect_shows(vt, f, ColourMode::kTrueColour);
  EXPECT_EQ(vt.row_text(38), std::string(120, ' '));
  // Column 81 is the first beyond the frame; it must be erased in the default background, not in
  // the last colour used.
  EXPECT_EQ(vt.cell(1, 81).text, "");
  EXPECT_TRUE(vt.cell(1, 81).bg.is_default);
}

TEST(FrameRenderer, NoticeIsWrappedToTheTerminal) {
  VtScreen vt(6, 24);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(ColourMode::kTrueColour);
  std::string out;
  // This frame is larger than the terminal, so the notice must also remove what it left behind.
  renderer.render(patterned_frame(kTextRows), out);
  renderer.render_notice("lumenohm needs a terminal of at least 80x25; this one is 24x6.", 24,
                         6, out);
  vt.feed(out);
  // Adding "terminal" to the first row would make 25 characters, one too many, while the third row
  // fills all 24 exactly.
  const char* rows[] = {"lumenohm needs a", "terminal of at least", "80x25; this one is 24x6.",
                        "", "", ""};
  for (int r = 1; r <= 6; ++r) {
    std::string want = rows[r - 1];
    want.resize(24, ' ');
    EXPECT_EQ(vt.row_text(r), want) << r;
  }
  EXPECT_FALSE(vt.cursor_visible());
  // Afterwards the frame is drawn whole again.
  out.clear();
  // This equals the frame drawn before the notice, and the new emulator starts empty, so sending
  // only differences from that frame would fail.
  const Frame f = patterned_frame(kTextRows);
  renderer.render(f, out);
  VtScreen big(kTextRows, kColumns);
  big.feed("\x1b[?7l");
  big.feed(out);
  expect_shows(big, f, ColourMode::kTrueColour);
}

}  // namespace
}  // namespace lumenohm

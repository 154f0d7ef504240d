#include "backends/terminal/frame_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "backends/terminal/control_sequences.h"
#include "pc/cp437.h"
#include "pc/palette.h"
#include "tests/support/fakes/title_golden.h"
#include "tests/support/harness/vterm_screen.h"

namespace lumenohm {
namespace {

using testing::VtCell;
using testing::VtScreen;

std::string utf8(char32_t c) {
  std::string s;
  append_utf8(s, c);
  return s;
}

// One update's bytes without the synchronized-output brackets, which must be there, once.
std::string unwrapped(std::string_view out) {
  const bool wrapped = out.starts_with(kSyncBegin) && out.ends_with(kSyncEnd);
  EXPECT_TRUE(wrapped) << "not one synchronized update: " << ::testing::PrintToString(out);
  if (!wrapped) return std::string(out);
  out.remove_prefix(kSyncBegin.size());
  out.remove_suffix(kSyncEnd.size());
  EXPECT_EQ(out.find(kSyncBegin), std::string_view::npos);
  EXPECT_EQ(out.find(kSyncEnd), std::string_view::npos);
  return std::string(out);
}

bool seven_bit_clean(std::string_view out) {
  for (char c : out)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The PC colours' nearest fixed xterm-256 entries and their ANSI numbers, worked out by hand
// (cube levels 0,95,135,175,215,255; grey ramp 8..238), so that a fault in the production
// tables shows here too.
constexpr int kXterm256ByHand[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                     240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kAnsiByHand[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The colour a terminal cell must have for PC colour pc in the given mode.
void expect_colour(const testing::VtColour& got, int pc, ColourMode mode, const char* what, int row,
                   int column) {
  SCOPED_TRACE(::testing::Message() << what << " at " << row << "," << column);
  ASSERT_FALSE(got.is_default);
  switch (mode) {
    case ColourMode::kTrueColour:
      EXPECT_EQ(got.index, -1);
      EXPECT_EQ(got.r, kPalette[pc].r);
      EXPECT_EQ(got.g, kPalette[pc].g);
      EXPECT_EQ(got.b, kPalette[pc].b);
      break;
    case ColourMode::kXterm256: EXPECT_EQ(got.index, kXterm256ByHand[pc]); break;
    case ColourMode::kAnsi16: EXPECT_EQ(got.index, kAnsiByHand[pc]); break;
  }
}

// What libvterm shows for the bytes 0x60-0x7E of DEC Special Graphics (its ≤ and ≥ are the
// slanted forms).
constexpr const char* kDecGraphics[] = {"◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋", "┘",
                                        "┐", "┌", "└", "┼", "⎺", "⎻", "─", "⎼", "⎽", "├", "┤",
                                        "┴", "┬", "│", "⩽", "⩾", "π", "≠", "£", "·"};

// The frame cell as a terminal must show it: its character and colours, or in a 7-bit
// charset the stand-in (a solid one as a blank in swapped colours).
struct Shown {
  std::string text;
  int fg;
  int bg;
};

Shown shown(const FrameCell& cell, Charset charset) {
  if (charset == Charset::kUtf8) return {utf8(cell.ch), cell.fg, cell.bg};
  const SevenBitGlyph g = seven_bit_glyph(cell.ch);
  const std::string text =
      g.line_drawing && g.ch >= 0x60 ? kDecGraphics[g.ch - 0x60] : std::string(1, g.ch);
  if (g.inverse) return {text, cell.bg, cell.fg};
  return {text, cell.fg, cell.bg};
}

void expect_shows(const VtScreen& vt, const Frame& f, ColourMode mode,
                  Charset charset = Charset::kUtf8) {
  for (int r = 1; r <= f.rows; ++r) {
    for (int k = 1; k <= f.columns; ++k) {
      const VtCell c = vt.cell(r, k);
      const Shown want = shown(f.at(r, k), charset);
      ASSERT_EQ(c.text.empty() ? " " : c.text, want.text) << r << "," << k;
      expect_colour(c.fg, want.fg, mode, "fg", r, k);
      expect_colour(c.bg, want.bg, mode, "bg", r, k);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(vt.cursor_visible(), f.cursor_shown);
  if (f.cursor_shown) {
    EXPECT_EQ(vt.cursor_row(), f.cursor_row);
    EXPECT_EQ(vt.cursor_column(), f.cursor_column);
    EXPECT_EQ(vt.cursor_shape(), f.cursor_shape == CursorShape::kBlock
                                     ? VTERM_PROP_CURSORSHAPE_BLOCK
                                     : VTERM_PROP_CURSORSHAPE_UNDERLINE);
  }
}

Frame patterned_frame(int rows) {
  Frame f(rows, kColumns);
  for (int r = 1; r <= rows; ++r)
    for (int k = 1; k <= kColumns; ++k)
      f.at(r, k) =
          FrameCell{kCp437ToUnicode[(r * 7 + k * 3) % 256], static_cast<std::uint8_t>((r + k) % 16),
                    static_cast<std::uint8_t>((r * 3 + k / 4) % 16)};
  return f;
}

class FrameRendererModes : public ::testing::TestWithParam<std::tuple<ColourMode, Charset>> {
 protected:
  ColourMode mode() const { return std::get<0>(GetParam()); }
  Charset charset() const { return std::get<1>(GetParam()); }
  // Checks the update's bytes (7-bit where they must be) and feeds them to the terminal.
  void feed(VtScreen& vt, const std::string& out) const {
    if (charset() == Charset::kSevenBit) {
      EXPECT_TRUE(seven_bit_clean(out));
    }
    vt.feed(out);
  }
};

TEST_P(FrameRendererModes, FullFrameShowsEveryCellInItsColours) {
  const Frame f = patterned_frame(kTextRows);
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(mode(), charset());
  std::string out;
  renderer.render(f, out);
  feed(vt, out);
  expect_shows(vt, f, mode(), charset());
}

TEST_P(FrameRendererModes, RandomEditsStayInStep) {
  // Frame after frame of random changes; the terminal must always show the latest one.
  std::mt19937 rng(7);
  auto random = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Frame f = patterned_frame(kGraphicsRows);
  VtScreen vt(kGraphicsRows, kColumns);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(mode(), charset());
  for (int step = 0; step < 200; ++step) {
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
    std::string out;
    renderer.render(f, out);
    feed(vt, out);
    SCOPED_TRACE(step);
    expect_shows(vt, f, mode(), charset());
    if (HasFailure()) return;
  }
}

std::string mode_name(ColourMode mode) {
  switch (mode) {
    case ColourMode::kTrueColour: return "truecolour";
    case ColourMode::kXterm256: return "xterm256";
    case ColourMode::kAnsi16: return "ansi16";
  }
  return "unknown";
}

INSTANTIATE_TEST_SUITE_P(FrameRenderer, FrameRendererModes,
                         ::testing::Combine(::testing::Values(ColourMode::kTrueColour,
                                                              ColourMode::kXterm256,
                                                              ColourMode::kAnsi16),
                                            ::testing::Values(Charset::kUtf8, Charset::kSevenBit)),
                         [](const ::testing::TestParamInfo<std::tuple<ColourMode, Charset>>& p) {
                           return mode_name(std::get<0>(p.param)) +
                                  (std::get<1>(p.param) == Charset::kUtf8 ? "_utf8" : "_sevenbit");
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
  EXPECT_EQ(unwrapped(out), "7");
}

TEST(FrameRenderer, SmallChangesUseShortMoves) {
  struct Case {
    std::vector<std::pair<int, int>> cells;  // changed to 'x', same colours
    const char* bytes;
  };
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
    EXPECT_EQ(unwrapped(out), c.bytes);
  }
}

// Bold (and underline) from a cell that asks for it to the next one that does not: a blank
// re-sent between two bold cells goes out plain, a skipped one is moved over; after a full
// redraw's reset bold is set again.
TEST(FrameRenderer, BoldAndUnderlineOnlyOnTheCellsThatAskForThem) {
  Frame f(kTextRows, kColumns);
  FrameRenderer renderer(ColourMode::kAnsi16);
  std::string out;
  renderer.render(f, out);
  f.at(3, 10) = FrameCell{U'o', 7, 0, true};
  f.at(3, 11).ch = U'x';
  f.at(3, 13) = FrameCell{U'o', 7, 0, true};
  f.at(3, 15).ch = U'y';
  f.at(3, 16) = FrameCell{U'v', 7, 0, true, true};
  f.at(3, 17) = FrameCell{U'v', 7, 0, false, true};
  f.at(3, 18).ch = U'z';
  out.clear();
  renderer.render(f, out);
  EXPECT_EQ(unwrapped(out),
            "\x1b[3;10H\x1b[1mo\x1b[22mx \x1b[1mo\x1b[C\x1b[22my\x1b[1m\x1b[4mv\x1b[22mv\x1b[24mz");
  renderer.invalidate();
  out.clear();
  renderer.render(f, out);
  // The redraw's reset turns bold off, so it is set again for the first bold cell.
  const std::size_t reset = out.find("\x1b[0m"), bold = out.find("\x1b[1mo");
  ASSERT_NE(reset, std::string::npos);
  ASSERT_NE(bold, std::string::npos);
  EXPECT_LT(reset, bold);
  EXPECT_NE(out.find("\x1b[22mx", bold), std::string::npos);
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
  EXPECT_EQ(unwrapped(out), "\x1b[4Dy");
}

TEST(FrameRenderer, ControlCharactersNeverReachTheTerminal) {
  Frame f(kTextRows, kColumns);
  const char32_t hostile[] = {0x1B, 0x07, 0x0D, 0x0A, 0x08, 0x7F, 0x9B, 0x90, 0xD800, 0x110000};
  for (int i = 0; i < static_cast<int>(std::size(hostile)); ++i) f.at(2, 1 + i).ch = hostile[i];
  FrameRenderer renderer(ColourMode::kAnsi16);
  std::string out;
  renderer.render(f, out);
  for (char c : out) {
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
  vt.feed("\x1b[?7lold text everywhere\x1b[38;1Hmore");
  const Frame f = patterned_frame(kTextRows);
  FrameRenderer renderer(ColourMode::kTrueColour);
  std::string out;
  renderer.render(f, out);
  vt.feed(out);
  expect_shows(vt, f, ColourMode::kTrueColour);
  EXPECT_EQ(vt.row_text(38), std::string(120, ' '));
  EXPECT_EQ(vt.cell(1, 81).text, "");
  EXPECT_TRUE(vt.cell(1, 81).bg.is_default);
}

TEST(FrameRenderer, NoticeIsWrappedToTheTerminal) {
  VtScreen vt(6, 24);
  vt.feed("\x1b[?7l");
  FrameRenderer renderer(ColourMode::kTrueColour);
  std::string out;
  renderer.render(patterned_frame(kTextRows), out);
  renderer.render_notice("lumenohm needs a terminal of at least 80x25; this one is 24x6.", 24, 6,
                         out);
  vt.feed(out);
  const char* rows[] = {
      "lumenohm needs a", "terminal of at least", "80x25; this one is 24x6.", "", "", ""};
  for (int r = 1; r <= 6; ++r) {
    std::string want = rows[r - 1];
    want.resize(24, ' ');
    EXPECT_EQ(vt.row_text(r), want) << r;
  }
  EXPECT_FALSE(vt.cursor_visible());
  // Afterwards the frame is drawn whole again.
  out.clear();
  const Frame f = patterned_frame(kTextRows);
  renderer.render(f, out);
  VtScreen big(kTextRows, kColumns);
  big.feed("\x1b[?7l");
  big.feed(out);
  expect_shows(big, f, ColourMode::kTrueColour);
}

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int n = 1; n <= extra; ++n) c = (c << 6) | (static_cast<unsigned char>(s[i + n]) & 0x3F);
    out += c;
    i += 1 + extra;
  }
  return out;
}

// The finished title screen as a frame, from its golden.
Frame title_frame() {
  Frame f(kTextRows, kColumns);
  for (int r = 1; r <= kTextRows; ++r) {
    const std::u32string row = decode_utf8(testing::kTitleText[r - 1]);
    for (int k = 1; k <= kColumns; ++k) {
      const auto [fg, bg] = testing::kTitleLegend.at(testing::kTitleColours[r - 1][k - 1]);
      f.at(r, k) =
          FrameCell{row[k - 1], static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    }
  }
  f.cursor_shown = true;
  f.cursor_row = 25;
  f.cursor_column = 55;
  return f;
}

class SevenBitModes : public ::testing::TestWithParam<ColourMode> {};

TEST_P(SevenBitModes, TitleFramesAreSingleDecLines) {
  FrameRenderer renderer(GetParam(), Charset::kSevenBit);
  std::string out;
  renderer.render(title_frame(), out);
  EXPECT_TRUE(seven_bit_clean(out));
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  vt.feed(out);
  const std::pair<std::string_view, std::string_view> kSingle[] = {
      {"╔", "┌"}, {"╗", "┐"}, {"╚", "└"}, {"╝", "┘"}, {"═", "─"}, {"║", "│"}};
  for (int r = 1; r <= kTextRows; ++r) {
    std::string want = testing::kTitleText[r - 1];
    for (auto [from, to] : kSingle)
      for (std::size_t at; (at = want.find(from)) != std::string::npos;)
        want.replace(at, from.size(), to);
    EXPECT_EQ(vt.row_text(r), want) << "row " << r;
  }
  for (int r = 1; r <= kTextRows; ++r) {
    for (int k = 1; k <= kColumns; ++k) {
      const auto [fg, bg] = testing::kTitleLegend.at(testing::kTitleColours[r - 1][k - 1]);
      expect_colour(vt.cell(r, k).fg, fg, GetParam(), "fg", r, k);
      expect_colour(vt.cell(r, k).bg, bg, GetParam(), "bg", r, k);
      if (HasFailure()) return;
    }
  }
  // The frame leaves G0 as ASCII: what is written after it shows as letters.
  vt.feed("\x1b[1;1Hqx");
  EXPECT_EQ(vt.cell(1, 1).text, "q");
  EXPECT_EQ(vt.cell(1, 2).text, "x");
}

INSTANTIATE_TEST_SUITE_P(FrameRenderer, SevenBitModes,
                         ::testing::Values(ColourMode::kTrueColour, ColourMode::kXterm256,
                                           ColourMode::kAnsi16),
                         [](const ::testing::TestParamInfo<ColourMode>& p) {
                           return mode_name(p.param);
                         });

TEST(FrameRenderer, SevenBitStandIns) {
  struct Case {
    char32_t ch;
    const char* shows;
    bool swapped = false;  // drawn as a blank in the cell's foreground colour
  };
  // A table, several cases a row.
  // clang-format off
  const Case cases[] = {
      // The line characters the cell form draws with, as DEC Special Graphics has them.
      {U'─', "─"}, {U'│', "│"}, {U'┌', "┌"}, {U'┐', "┐"}, {U'└', "└"}, {U'┘', "┘"},
      {U'├', "├"}, {U'┤', "┤"}, {U'┬', "┬"}, {U'┴', "┴"}, {U'┼', "┼"}, {U'▒', "▒"},
      {U'⎺', "⎺"}, {U'⎻', "⎻"}, {U'⎼', "⎼"}, {U'⎽', "⎽"}, {U'·', "·"}, {U'◆', "◆"},
      {U'°', "°"}, {U'±', "±"}, {U'π', "π"}, {U'≠', "≠"}, {U'£', "£"},
      // Double and heavy lines as single ones; shades as the one shade.
      {U'╔', "┌"}, {U'╬', "┼"}, {U'╡', "┤"}, {U'═', "─"}, {U'║', "│"}, {U'━', "─"},
      {U'░', "▒"}, {U'▓', "▒"},
      // Blocks: edge strips as lines, quadrants as corners, even splits as the shade.
      {U'█', " ", true}, {U'▀', "▒"}, {U'▄', "▒"}, {U'▐', "│"}, {U'▖', "┐"},
      {U'▟', "┘", true}, {U'▁', "⎽"}, {U'▔', "⎺"}, {U'▆', "⎺", true}, {U'▊', "│", true},
      {U'▎', "│"},
      // Sextants: a lit row as its line, two of a column as an upright, else by how many.
      {U'\U0001FB00', " "}, {U'\U0001FB02', "⎺"}, {U'\U0001FB13', "│"},
      {U'\U0001FB0B', "─"}, {U'\U0001FB2D', "⎽"}, {U'\U0001FB3B', "▒"},
      // Letters and signs as the nearest ASCII.
      {U'Ω', "O"}, {U'µ', "u"}, {U'é', "e"}, {U'Ä', "A"}, {U'→', ">"}, {U'▲', "^"},
      {U'⍋', "^"}, {U'↗', "/"}, {U'◢', "/"}, {U'╱', "/"}, {U'\U0001F600', "?"},
      {U'A', "A"}, {U'~', "~"}, {U'q', "q"},
  };
  // clang-format on
  Frame f(kTextRows, kColumns);
  // Every other cell a letter, so the character set switches back and forth.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int r = 1 + static_cast<int>(i / 20), k = 1 + 4 * static_cast<int>(i % 20);
    f.at(r, k) = FrameCell{cases[i].ch, 14, 1};
    f.at(r, k + 1) = FrameCell{U'x', 14, 1};
  }
  f.at(kTextRows, kColumns).ch = U'┘';  // the frame ends on a line character
  FrameRenderer renderer(ColourMode::kTrueColour, Charset::kSevenBit);
  std::string out;
  renderer.render(f, out);
  EXPECT_TRUE(seven_bit_clean(out));
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  vt.feed(out);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int r = 1 + static_cast<int>(i / 20), k = 1 + 4 * static_cast<int>(i % 20);
    const VtCell cell = vt.cell(r, k);
    SCOPED_TRACE(utf8(c.ch));
    EXPECT_EQ(cell.text.empty() ? " " : cell.text, c.shows);
    EXPECT_EQ(cell.bg.b, c.swapped ? 0x55 : 0xAA);  // yellow 55 or blue AA
    EXPECT_EQ(vt.cell(r, k + 1).text, "x");
  }
  EXPECT_EQ(vt.cell(kTextRows, kColumns).text, "┘");
  // and leaves G0 as ASCII for whatever comes next.
  vt.feed("\x1b[1;1Hq");
  EXPECT_EQ(vt.cell(1, 1).text, "q");
}

TEST(FrameRenderer, SevenBitChangesBetweenLettersKeepTheCharacterSet) {
  Frame f(kTextRows, kColumns);
  const char32_t before[] = U"x─q─x─";
  for (int i = 0; i < 6; ++i) f.at(3, 10 + i).ch = before[i];
  FrameRenderer renderer(ColourMode::kAnsi16, Charset::kSevenBit);
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  std::string out;
  renderer.render(f, out);
  vt.feed(out);
  // Only the lines change: the letter between them is cheaper re-sent than skipped.
  const char32_t after[] = U"x┼q┼xq";
  for (int i = 0; i < 6; ++i) f.at(3, 10 + i).ch = after[i];
  out.clear();
  renderer.render(f, out);
  EXPECT_TRUE(seven_bit_clean(out));
  vt.feed(out);
  EXPECT_EQ(vt.row_text(3).substr(9, 10), "x┼q┼xq");
}

TEST(FrameRenderer, SevenBitNoticeHasNoEightBitBytes) {
  FrameRenderer renderer(ColourMode::kTrueColour, Charset::kSevenBit);
  std::string out;
  renderer.render_notice("needs 80×25 — résumé", 40, 5, out);
  EXPECT_TRUE(seven_bit_clean(out));
  VtScreen vt(5, 40);
  vt.feed(out);
  EXPECT_EQ(vt.row_text(1).substr(0, 20), "needs 80?25 ? r?sum?");
}

// The cursor colour across a run of frames: the text colour under the cursor while it shows,
// the terminal's own (as it said) once it is hidden, and nothing sent while it stays the same.
TEST(FrameRenderer, CursorTakesTheColourOfTheTextUnderIt) {
  struct Step {
    bool shown;
    int row;
    int fg;  // of the cell under the cursor
    bool invalidate_first;
    const char* osc;  // the cursor colour sequence this frame sends, "" for none
  };
  const Step steps[] = {
      {true, 5, 15, false, "\x1b]12;rgb:ff/ff/ff\x1b\\"},
      {true, 6, 15, false, ""},  // moved, same colour
      {true, 7, 14, false, "\x1b]12;rgb:ff/ff/55\x1b\\"},
      {false, 7, 14, false, "\x1b]12;rgb:1234/5678/9abc\x1b\\"},
      {false, 8, 14, false, ""},
      {true, 9, 6, false, "\x1b]12;rgb:aa/55/00\x1b\\"},
      {true, 9, 6, true, "\x1b]12;rgb:aa/55/00\x1b\\"},  // the terminal was redrawn
      {false, 9, 6, true, "\x1b]12;rgb:1234/5678/9abc\x1b\\"},
  };
  Frame f(kTextRows, kColumns);
  FrameRenderer renderer(ColourMode::kAnsi16);
  renderer.set_cursor_restore({2, "rgb:1234/5678/9abc"});
  std::string out;
  renderer.render(f, out);
  int step_number = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(step_number++);
    f.cursor_shown = s.shown;
    f.cursor_row = s.row;
    f.cursor_column = 10;
    f.at(s.row, 10).fg = static_cast<std::uint8_t>(s.fg);
    f.at(1, step_number).ch = U'*';  // something changes every frame
    if (s.invalidate_first) renderer.invalidate();
    out.clear();
    renderer.render(f, out);
    const std::size_t osc = out.find("\x1b]12;");
    const std::string sent =
        osc == std::string::npos ? "" : out.substr(osc, out.find("\x1b\\", osc) + 2 - osc);
    EXPECT_EQ(sent, s.osc) << ::testing::PrintToString(out);
    // Set only with the cursor shown and reset only with it hidden.
    if (s.shown && !sent.empty()) {
      EXPECT_LT(out.find(sent), out.rfind("\x1b[?25h"));
    }
    if (!s.shown && !sent.empty()) {
      EXPECT_GT(out.find(sent), out.find("\x1b[?25l"));
    }
  }
}

// What is given back at the end: only what was changed, as the terminal had it. A terminal
// that did not tell its cursor colour never has it changed.
TEST(FrameRenderer, CursorGivenBackAsTheTerminalHadIt) {
  Frame f(kTextRows, kColumns);
  f.at(3, 3) = FrameCell{U'x', 14, 1};
  for (const bool colour_known : {false, true}) {
    SCOPED_TRACE(colour_known ? "colour known" : "colour unknown");
    FrameRenderer renderer(ColourMode::kAnsi16);
    renderer.set_cursor_restore({1, colour_known ? "rgb:ffff/0000/0000" : ""});
    std::string out;
    f.cursor_shown = false;
    renderer.render(f, out);
    EXPECT_EQ(renderer.cursor_restore_bytes(), "");  // nothing changed yet
    f.cursor_shown = true;
    f.cursor_row = f.cursor_column = 3;
    out.clear();
    renderer.render(f, out);
    EXPECT_EQ(out.find("\x1b]112"), std::string::npos);
    if (colour_known) {
      EXPECT_NE(out.find("\x1b]12;rgb:ff/ff/55\x1b\\"), std::string::npos);
      EXPECT_EQ(renderer.cursor_restore_bytes(), "\x1b[1 q\x1b]12;rgb:ffff/0000/0000\x1b\\");
    } else {
      EXPECT_EQ(out.find("\x1b]12;"), std::string::npos);
      EXPECT_EQ(renderer.cursor_restore_bytes(), "\x1b[1 q");
    }
  }
}

TEST(FrameRenderer, NewColourModeRedrawsEverything) {
  const Frame f = patterned_frame(kTextRows);
  FrameRenderer renderer(ColourMode::kAnsi16);
  std::string out;
  renderer.render(f, out);
  renderer.set_colour_mode(ColourMode::kAnsi16);  // no change, nothing to redraw
  std::string again;
  renderer.render(f, again);
  EXPECT_EQ(again, "");
  renderer.set_colour_mode(ColourMode::kTrueColour);
  renderer.render(f, out);
  VtScreen vt(kTextRows, kColumns);
  vt.feed("\x1b[?7l");
  vt.feed(out);
  expect_shows(vt, f, ColourMode::kTrueColour);
}

}  // namespace
}  // namespace lumenohm

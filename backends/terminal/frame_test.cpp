#include "backends/terminal/frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/terminal/charset.h"
#include "backends/terminal/graphics/cell_art.h"
#include "tests/support/fakes/circuit_picture.h"

namespace lumenohm {
namespace {

TEST(FrameFromScreen, TextModeMapsCodePageAndColours) {
  Screen s;
  s.set_colors(14, 9);  // background shows mod 8
  s.put_char(1, 1, 201);
  s.put_char(1, 2, 1);  // a picture character, never a control
  s.put_char(25, 80, 234);
  const Frame f = frame_from_screen(s);
  ASSERT_EQ(f.rows, kTextRows);
  ASSERT_EQ(f.columns, kColumns);
  EXPECT_EQ(f.at(1, 1), (FrameCell{U'\u2554', 14, 1}));
  EXPECT_EQ(f.at(1, 2), (FrameCell{U'\u263A', 14, 1}));
  EXPECT_EQ(f.at(25, 80), (FrameCell{U'\u03A9', 14, 1}));
  EXPECT_EQ(f.at(2, 1), (FrameCell{U' ', 7, 0}));
}

TEST(FrameFromScreen, GraphicsModeCellsArePrintedTextOrCharacterArt) {
  Screen s;
  s.reset(kGraphicsMode);
  for (int y = 16; y < 32; ++y)  // row 2, columns 1-2: blue, a white line down column 2
    for (int x = 0; x < 16; ++x) s.set_pixel(x, y, x == 15 ? 15 : 1);
  s.set_colors(14, 0);
  s.put_char(30, 1, 'V');
  s.put_char(3, 5, 'R');
  s.put_char(28, 80, 234);
  s.set_pixel(4 * kCellWidth + 1, 2 * kCellHeight + 1, 2);  // drawn over: no longer text
  const Frame f = frame_from_screen(s);
  ASSERT_EQ(f.rows, kGraphicsRows);
  EXPECT_EQ(f.at(30, 1), (FrameCell{U'V', 14, 0}));
  EXPECT_EQ(f.at(28, 80), (FrameCell{U'\u03A9', 14, 0}));
  EXPECT_EQ(f.at(2, 1), (FrameCell{U' ', 1, 1}));
  // A line down the edge of the blue, black above it: a line that joins from row to row.
  EXPECT_EQ(f.at(2, 2), (FrameCell{U'\u2502', 15, 1}));
  EXPECT_EQ(f.at(1, 2), (FrameCell{U' ', 0, 0}));
  // The R's pixels, now drawn as a character in its two colours.
  const FrameCell r = f.at(3, 5);
  EXPECT_NE(r.ch, U'R');
  EXPECT_NE(r.ch, U' ');
  EXPECT_TRUE((r.fg == 14 && r.bg == 0) || (r.fg == 0 && r.bg == 14))
      << int(r.fg) << " " << int(r.bg);

  // The character set is the caller's: a non-UTF-8 terminal gets no block element.
  const Frame seven_bit = frame_from_screen(s, PictureCells::kCharacters, CellGlyphs::kSevenBit);
  EXPECT_EQ(seven_bit.at(2, 2).ch, U'\u2502');  // sent as DEC line drawing
  EXPECT_EQ(seven_bit.at(30, 1), (FrameCell{U'V', 14, 0}));
}

TEST(FrameFromScreen, GraphicsModeUnderAnImageIsBlank) {
  Screen s;
  s.reset(kGraphicsMode);
  s.set_pixel(0, 0, 15);
  s.set_colors(14, 0);
  s.put_char(28, 25, 'D');  // the image shows it; the cell must not show through
  const Frame f = frame_from_screen(s, PictureCells::kBlank);
  ASSERT_EQ(f.rows, kGraphicsRows);
  for (const FrameCell& c : f.cells) ASSERT_EQ(c, (FrameCell{U' ', 7, 0}));
  // A text screen is the same either way.
  Screen text;
  text.put_char(1, 1, 'A');
  EXPECT_EQ(frame_from_screen(text, PictureCells::kBlank).at(1, 1).ch, U'A');
}

TEST(FrameFromScreen, Cursor) {
  struct Case {
    bool shown, insert;
    int row, column;
    int shown_column;
    CursorShape shape;
  };
  const Case cases[] = {
      {false, false, 3, 4, 4, CursorShape::kUnderline},
      {true, false, 25, 55, 55, CursorShape::kUnderline},
      {true, true, 12, 1, 1, CursorShape::kBlock},
      {true, false, 7, kColumns + 1, kColumns, CursorShape::kUnderline},  // waiting
  };
  for (const Case& c : cases) {
    Screen s;
    s.set_cursor(c.row, c.column);
    s.show_cursor(c.shown, c.insert);
    const Frame f = frame_from_screen(s);
    EXPECT_EQ(f.cursor_shown, c.shown);
    EXPECT_EQ(f.cursor_row, c.row);
    EXPECT_EQ(f.cursor_column, c.shown_column);
    EXPECT_EQ(f.cursor_shape, c.shape);
  }
}

// Whatever the 7-bit cell form draws, the 7-bit output has a byte for: ASCII as itself, the
// rest from DEC Special Graphics.
TEST(FrameFromScreen, SevenBitCellsAreAllEncodable) {
  for (char32_t c : art_characters(CellGlyphs::kSevenBit)) {
    const SevenBitGlyph g = seven_bit_glyph(c);
    if (c < 0x80) {
      EXPECT_EQ(g, (SevenBitGlyph{static_cast<char>(c), false, false}));
    } else {
      EXPECT_TRUE(g.line_drawing && !g.inverse) << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

// A frame of four-column rows, one letter per row: 'c' blanks on cyan, 'b' blanks on blue,
// 'm' blanks half cyan and half blue, 's' a box's sides on cyan, 'x' a character on cyan,
// 't' the same text on each such row.
Frame rows_frame(std::string_view rows) {
  Frame f(static_cast<int>(rows.size()), 4);
  for (int r = 1; r <= f.rows; ++r) {
    const char kind = rows[static_cast<std::size_t>(r - 1)];
    for (int k = 1; k <= 4; ++k) {
      const std::uint8_t bg = kind == 'b' || (kind == 'm' && k > 2) ? 1 : 3;
      char32_t ch = U' ';
      if (kind == 'x' && k == 2) ch = static_cast<char32_t>(U'A' + r);
      if (kind == 't' && k == 2) ch = U'T';
      if (kind == 's' && (k == 1 || k == 4)) ch = U'\u2551';
      f.at(r, k) = FrameCell{ch, 7, bg};
    }
  }
  return f;
}

TEST(RowsToShow, LeavesOutBlankRowsNearestTheBottomFirst) {
  struct Case {
    const char* what;
    const char* rows;
    int cursor_row;  // 0: no cursor
    int fit;
    std::optional<std::vector<int>> kept;
  };
  const Case cases[] = {
      {"fits as it is", "xccx", 0, 4, std::vector<int>{1, 2, 3, 4}},
      {"a larger terminal", "xccx", 0, 9, std::vector<int>{1, 2, 3, 4}},
      {"one from the lowest run", "xccxcc", 0, 5, std::vector<int>{1, 2, 3, 4, 5}},
      {"each run keeps one first", "xccxcc", 0, 4, std::vector<int>{1, 2, 4, 5}},
      {"then the runs' last rows go", "xccxcc", 0, 3, std::vector<int>{1, 2, 4}},
      {"every blank row gone", "xccxcc", 0, 2, std::vector<int>{1, 4}},
      {"content never goes", "xccxcc", 0, 1, std::nullopt},
      {"a band of another colour stays", "xccbx", 0, 4, std::vector<int>{1, 2, 4, 5}},
      {"two colours in a row are not blank", "xmcx", 0, 3, std::vector<int>{1, 2, 4}},
      {"the cursor's row stays", "xccc", 4, 2, std::vector<int>{1, 4}},
      {"a hidden cursor keeps nothing", "xccc", -4, 2, std::vector<int>{1, 2}},
      {"a box's inside shrinks first", "xcxsssx", 0, 5, std::vector<int>{1, 2, 3, 4, 7}},
      {"a box's last row of sides stays", "xcxsssx", 0, 4, std::vector<int>{1, 3, 4, 7}},
      {"repeated text is content", "xttx", 0, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f = rows_frame(c.rows);
    f.cursor_shown = c.cursor_row > 0;
    f.cursor_row = c.cursor_row > 0 ? c.cursor_row : c.cursor_row < 0 ? -c.cursor_row : 1;
    EXPECT_EQ(rows_to_show(f, c.fit), c.kept);
    if (c.kept) {
      EXPECT_LE(fewest_rows(f), c.fit);
    } else {
      EXPECT_GT(fewest_rows(f), c.fit);
    }
  }
}

TEST(RowsToShow, FrameOfTheKeptRowsKeepsTheCursorOnItsRow) {
  Frame f = rows_frame("xcxccx");
  f.cursor_shown = true;
  f.cursor_row = 6;
  f.cursor_column = 3;
  const Frame shown = frame_rows(f, {1, 3, 6});
  ASSERT_EQ(shown.rows, 3);
  EXPECT_EQ(shown.at(2, 2), f.at(3, 2));
  EXPECT_EQ(shown.at(3, 2), f.at(6, 2));
  EXPECT_EQ(shown.cursor_row, 3);
  EXPECT_EQ(shown.cursor_column, 3);
  EXPECT_TRUE(shown.cursor_shown);
}

// The commonest default terminal, 80x24, shows the circuit in cells whole.
TEST(RowsToShow, CircuitInCellsFitsTwentyFourRows) {
  const Frame f = frame_from_screen(testing::circuit_screen());
  const auto kept = rows_to_show(f, 24);
  ASSERT_TRUE(kept.has_value()) << "needs " << fewest_rows(f);
  const Frame shown = frame_rows(f, *kept);
  // Every row left out repeats a row above it that is shown, or is blank.
  for (int r = 1, at = 0; r <= f.rows; ++r) {
    if (at < shown.rows && (*kept)[at] == r) {
      ++at;
      continue;
    }
    const auto row = [&](const Frame& frame, int n) {
      return std::vector<FrameCell>(frame.cells.begin() + (n - 1) * frame.columns,
                                    frame.cells.begin() + n * frame.columns);
    };
    EXPECT_EQ(row(f, r), row(shown, at)) << "row " << r << " was left out";
  }
}

}  // namespace
}  // namespace lumenohm

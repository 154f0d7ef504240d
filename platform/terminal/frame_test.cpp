#include "platform/terminal/frame.h"

#include <gtest/gtest.h>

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

TEST(FrameFromScreen, GraphicsModeShowsOnlyPrintedCharacters) {
  Screen s;
  s.reset(kGraphicsMode);
  s.set_colors(14, 0);
  s.put_char(30, 1, 'V');
  s.put_char(3, 5, 'R');
  s.set_pixel(4 * kCellWidth + 1, 2 * kCellHeight + 1, 2);  // drawn over: no longer text
  s.set_pixel(10, 10, 4);
  const Frame f = frame_from_screen(s);
  ASSERT_EQ(f.rows, kGraphicsRows);
  EXPECT_EQ(f.at(30, 1), (FrameCell{U'V', 14, 0}));
  EXPECT_EQ(f.at(3, 5), (FrameCell{U' ', 7, 0}));
  EXPECT_EQ(f.at(1, 2), (FrameCell{U' ', 7, 0}));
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

}  // namespace
}  // namespace lumenohm

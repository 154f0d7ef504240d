#include "platform/terminal/frame.h"

#include <gtest/gtest.h>

#include "platform/terminal/charset.h"
#include "platform/terminal/graphics/cell_art.h"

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
  EXPECT_EQ(f.at(2, 2), (FrameCell{U'\u2595', 15, 1}));
  EXPECT_EQ(f.at(1, 2), (FrameCell{U' ', 0, 0}));
  // The R's pixels, now drawn as a character in its two colours.
  const FrameCell r = f.at(3, 5);
  EXPECT_NE(r.ch, U'R');
  EXPECT_NE(r.ch, U' ');
  EXPECT_TRUE((r.fg == 14 && r.bg == 0) || (r.fg == 0 && r.bg == 14))
      << int(r.fg) << " " << int(r.bg);

  // The character set is the caller's: a non-UTF-8 terminal gets no block element.
  const Frame seven_bit = frame_from_screen(s, PictureCells::kCharacters, CellGlyphs::kSevenBit);
  EXPECT_LT(seven_bit.at(2, 2).ch, 0x7F);
  EXPECT_GT(seven_bit.at(2, 2).ch, 0x20);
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

}  // namespace
}  // namespace lumenohm

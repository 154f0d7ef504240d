/*
 * Checks the window's scaling and centring, the pixels drawn for the cursor, and the speaker's
 * square wave, all in memory with no window open. The drawing tests set up a Screen, draw it into
 * a vector with a pitch of kWidth, and read single cells back through cell_lines as strings of
 * letters.
 */
#include "backends/window/window_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/window/speaker_tone.h"
#include "pc/palette.h"

namespace lumenohm {
namespace {

TEST(FitPicture, LargestIntegerFactorCentred) {
  struct Case {
    int w, h, pw, ph;
    PictureFit want;
  };
  // For 1920x1200 and 640x480 the factors are 3 across and 2 down, so 2 is taken; the 1280x960
  // picture then leaves 640 and 240 over, half of which gives x = 320 and y = 120.
  const Case cases[] = {
      {640, 480, 640, 480, {1, 0, 0, 640, 480}},
      {640, 480, 640, 400, {1, 0, 40, 640, 400}},      // text screen between black bars
      {1279, 959, 640, 480, {1, 319, 239, 640, 480}},  // one pixel short of 2x
      {1280, 960, 640, 480, {2, 0, 0, 1280, 960}},
      {1920, 1200, 640, 480, {2, 320, 120, 1280, 960}},  // the height decides
      {1920, 1200, 640, 400, {3, 0, 0, 1920, 1200}},
      {3840, 2160, 640, 480, {4, 640, 120, 2560, 1920}},
      {600, 300, 640, 480, {1, -20, -90, 640, 480}},  // too small: cropped evenly
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_picture(c.w, c.h, c.pw, c.ph), c.want) << c.w << "x" << c.h;
}

TEST(OpeningScale, TwiceWhereTheDesktopHasRoom) {
  EXPECT_EQ(opening_scale(1920, 1050), 2);
  EXPECT_EQ(opening_scale(1280, 960), 2);
  // Wide enough for 2x but not high enough; the next case is high enough and one pixel too narrow.
  EXPECT_EQ(opening_scale(1366, 738), 1);  // a laptop's desktop below its panel
  EXPECT_EQ(opening_scale(1279, 2000), 1);
}

// Built from kPalette and not from kArgbColours, which the drawing uses, so a wrong entry or
// channel order in that table shows up here.
std::uint32_t palette_argb(int colour) {
  const Rgb& c = kPalette[colour];
  return 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
}

// Row by row, the cell's 16 lines as one letter each: f = all text colour, b = all
// background, '.' = anything else.
std::string cell_lines(const std::vector<std::uint32_t>& pixels, int row, int column, int fg,
                       int bg) {
  // The two colours must differ: with fg equal to bg a plain background line would read as 'f'.
  std::string out;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    int f = 0, b = 0;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      // Rows and columns count from 1 and pixels from 0, hence the subtractions. The row step is
      // kWidth, so the buffer must be drawn with that pitch.
      const std::uint32_t p =
          pixels[((row - 1) * kCellHeight + dy) * kWidth + (column - 1) * kCellWidth + dx];
      f += p == palette_argb(fg);
      b += p == palette_argb(bg);
    }
    out += f == kCellWidth ? 'f' : b == kCellWidth ? 'b' : '.';
  }
  return out;
}

TEST(DrawPicture, PcCursorShapeColourAndPlace) {
  struct Case {
    const char* name;
    int mode, row, column;
    bool insert, lit;
    int at_column;      // where the cursor must show
    const char* lines;  // of that cell
  };
  const Case cases[] = {
      {"underline", kTextMode, 5, 10, false, true, 10, "bbbbbbbbbbbbbffb"},
      {"block in insert mode", kTextMode, 5, 10, true, true, 10, "ffffffffffffffff"},
      {"dark half of the blink", kTextMode, 5, 10, false, false, 10, "bbbbbbbbbbbbbbbb"},
      {"waiting after column 80", kTextMode, 5, 81, false, true, 80, "bbbbbbbbbbbbbffb"},
      {"graphics screen", kGraphicsMode, 5, 10, false, true, 10, "bbbbbbbbbbbbbffb"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.reset(c.mode);
    s.set_colors(14, 1);
    if (c.mode == kGraphicsMode) s.clear_raster(1);
    else s.blank_rows(1, s.rows());
    s.set_cursor(c.row, c.column);
    s.show_cursor(true, c.insert);
    // The height depends on the mode, so it is asked for after reset.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * picture_height(s));
    draw_picture(s, c.lit, pixels, kWidth);
    EXPECT_EQ(cell_lines(pixels, c.row, c.at_column, 14, 1), c.lines) << c.name;
    // The cell to the left must stay blank, which catches a cursor drawn too wide or a column
    // early.
    EXPECT_EQ(cell_lines(pixels, c.row, c.at_column - 1, 14, 1), "bbbbbbbbbbbbbbbb") << c.name;
  }
}

TEST(DrawPicture, CursorTakesTheColourOfTheTextUnderIt) {
  Screen s;
  s.set_colors(4, 2);
  s.put_char(3, 3, ' ');  // a red-on-green cell; the current colours are another
  s.set_colors(15, 1);
  s.set_cursor(3, 3);
  s.show_cursor(true, false);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kTextPictureHeight);
  draw_picture(s, true, pixels, kWidth);
  EXPECT_EQ(cell_lines(pixels, 3, 3, 4, 2), "bbbbbbbbbbbbbffb");
}

TEST(DrawPicture, NoCursorOutsideAnEntry) {
  Screen s;
  // No show_cursor call here: a lit blink phase alone must not draw a cursor.
  s.set_cursor(1, 1);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kTextPictureHeight);
  draw_picture(s, true, pixels, kWidth);
  EXPECT_EQ(cell_lines(pixels, 1, 1, 7, 0), "bbbbbbbbbbbbbbbb");
}

TEST(SquareWave, EightHundredHertzForAQuarterSecond) {
  const std::vector<std::int16_t> wave = square_wave(48000, kBeepHz, kBeepMs);
  ASSERT_EQ(wave.size(), 12000u);
  // 60 samples a period: 30 high, 30 low, the same all the way through.
  int flips = 0;
  for (std::size_t i = 1; i < wave.size(); ++i) {
    ASSERT_EQ(std::abs(wave[i]), std::abs(wave[0]));
    if (wave[i] != wave[i - 1]) {
      ++flips;
      EXPECT_EQ(i % 30, 0u) << i;
    }
  }
  // 12000 samples make 400 half periods of 30, with 399 boundaries between them.
  EXPECT_EQ(flips, 399);  // 200 periods
  EXPECT_GT(wave[0], 0);
}

}  // namespace
}  // namespace lumenohm

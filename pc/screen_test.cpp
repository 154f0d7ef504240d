/*
 * Checks the screen model at its edges: coordinates outside the screen, row ranges that reach past
 * it, and pixels shared between copies. Most tests start from a screen filled with non-blank
 * content, so that a stray read or write becomes visible, and compare it with a copy taken
 * earlier. Both modes are run where the rule holds for both, because their row counts differ while
 * the cell storage is the same.
 */
#include "pc/screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "tests/support/fakes/screen_dump.h"

namespace lumenohm {
namespace {

// One pair serves cells and pixels, in different order: row comes first for a cell, x first for a
// pixel.
struct Place {
  int a, b;  // row and column, or x and y
};

// Everything a presenter sees, so that "nothing changed" is checked on the whole screen.
void expect_same(const Screen& s, const Screen& before, const char* what) {
  EXPECT_EQ(testing::text_rows(s), testing::text_rows(before)) << what;
  EXPECT_EQ(testing::colour_rows(s), testing::colour_rows(before)) << what;
  EXPECT_TRUE(s.raster() == before.raster()) << what;
  // ASSERT_EQ leaves only this helper, at the first differing cell; the calling test goes on.
  for (int r = 1; r <= s.rows(); ++r)
    for (int k = 1; k <= kColumns; ++k)
      ASSERT_EQ(s.cell(r, k).glyph, before.cell(r, k).glyph) << what << " " << r << "," << k;
}

// A screen with no blank cell and no pixel of 0, so that a read that wanders into the
// neighbouring memory shows.
Screen filled(int mode) {
  Screen s;
  s.reset(mode);
  s.set_colors(kYellow, kBlue);
  for (int r = 1; r <= s.rows(); ++r)
    for (int k = 1; k <= kColumns; ++k) s.put_char(r, k, 'X');
  // Drawing every pixel also clears each cell's `glyph`, but `ch` remains 'X', so the tests can
  // look for the letter in both modes.
  if (mode == kGraphicsMode)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) s.set_pixel(x, y, kLightRed);
  return s;
}

TEST(ScreenModel, ReadsOffTheScreenGiveABlankCellAndColourZero) {
  // Several of these would land on real storage without the check: column 81 of row 1 has the
  // index of row 2, column 1, and row 26 lies beyond the text screen but inside the 30 rows of
  // cells.
  const Place cells[] = {{0, 1},  {1, 0},  {-1, -1},     {1, kColumns + 1},
                         {26, 1}, {31, 1}, {INT_MAX, 1}, {1, INT_MIN}};
  for (int mode : {kTextMode, kGraphicsMode}) {
    const Screen s = filled(mode);
    for (const Place& p : cells) {
      if (mode == kGraphicsMode && p.a == 26) continue;  // on the 30-row grid
      EXPECT_EQ(s.cell(p.a, p.b), Cell{}) << mode << ": " << p.a << "," << p.b;
    }
    EXPECT_EQ(s.cell(s.rows(), kColumns).ch, 'X') << mode;
  }
  EXPECT_EQ(filled(kGraphicsMode).cell(26, 1).ch, 'X');

  const Screen g = filled(kGraphicsMode);
  // Pixel (640, 0) would index the start of the next line, and (640, 479) the element just past
  // the end of the raster.
  const Place pixels[] = {
      {-1, 0},     {0, -1}, {kWidth, 0}, {0, kHeight}, {kWidth, kHeight - 1}, {INT_MIN, INT_MIN},
      {INT_MAX, 5}};
  for (const Place& p : pixels) EXPECT_EQ(g.pixel(p.a, p.b), 0) << p.a << "," << p.b;
  EXPECT_EQ(g.pixel(kWidth - 1, kHeight - 1), kLightRed);
  EXPECT_EQ(g.pixel(0, 0), kLightRed);
}

TEST(ScreenModel, WritesOffTheScreenDoNothing) {
  for (int mode : {kTextMode, kGraphicsMode}) {
    Screen s = filled(mode);
    // In graphics mode this copy shares the raster with `s`. A write that skipped the bounds check
    // but still separated the two would therefore show as a difference.
    const Screen before = s;
    for (const Place& p :
         {Place{0, 1}, {1, 0}, {1, kColumns + 1}, {s.rows() + 1, 1}, {INT_MIN, INT_MAX}}) {
      s.put_char(p.a, p.b, 'Y');
      expect_same(s, before, "put_char");
    }
    for (const Place& p : {Place{-1, 0}, {kWidth, 0}, {0, kHeight}, {INT_MAX, INT_MIN}}) {
      s.set_pixel(p.a, p.b, kGreen);
      expect_same(s, before, "set_pixel");
    }
    // After clamping, each of the three ranges has its first row beyond its last: below the
    // screen, above it, and reversed.
    s.blank_rows(s.rows() + 1, INT_MAX);
    s.blank_rows(INT_MIN, 0);
    s.blank_rows(5, 4);
    expect_same(s, before, "blank_rows");
  }
}

TEST(ScreenModel, BlankRowsKeepsToTheRowsOnTheScreen) {
  for (int mode : {kTextMode, kGraphicsMode}) {
    Screen s = filled(mode);
    // The part of each range on the screen must still be blanked: -3 to 2 clears rows 1 and 2, and
    // the other clears the last row alone.
    s.blank_rows(-3, 2);
    s.blank_rows(s.rows(), s.rows() + 10);
    EXPECT_EQ(testing::row_text(s, 2, 1, 3), "   ") << mode;
    EXPECT_EQ(testing::row_text(s, 3, 1, 3), "XXX") << mode;
    EXPECT_EQ(testing::row_text(s, s.rows() - 1, 78, 3), "XXX") << mode;
    EXPECT_EQ(testing::row_text(s, s.rows(), 78, 3), "   ") << mode;
    if (mode == kGraphicsMode) {
      EXPECT_EQ(s.pixel(0, 2 * kCellHeight - 1), 0);
      EXPECT_EQ(s.pixel(0, 2 * kCellHeight), kLightRed);
      EXPECT_EQ(s.pixel(0, kHeight - kCellHeight - 1), kLightRed);
      EXPECT_EQ(s.pixel(kWidth - 1, kHeight - 1), 0);
    }
  }
}

// A copy shares the raster until one side draws: each must then keep its own pixels, whichever
// draws, and by every way of drawing.
TEST(ScreenModel, ACopyKeepsItsPixelsWhicheverSideDraws) {
  // clear_raster and reset decide for themselves whether the raster is shared, while the other
  // four rely on writable_raster, so each way needs its own entry.
  const std::vector<std::function<void(Screen&)>> draws = {
      [](Screen& s) { s.set_pixel(10, 20, 4); }, [](Screen& s) { s.put_char(3, 5, 'A'); },
      [](Screen& s) { s.clear_raster(2); },      [](Screen& s) { s.blank_rows(1, 2); },
      [](Screen& s) { s.scroll_window(); },      [](Screen& s) { s.reset(kGraphicsMode); },
  };
  for (std::size_t k = 0; k < draws.size(); ++k) {
    // A new pair is made for each round, since after one draw the two screens no longer share
    // their pixels.
    for (bool draw_on_copy : {false, true}) {
      Screen original;
      original.reset(kGraphicsMode);
      original.clear_raster(1);
      original.set_pixel(0, 0, 9);
      Screen copy = original;
      Screen& drawn = draw_on_copy ? copy : original;
      const Screen& kept = draw_on_copy ? original : copy;
      // A full copy of the vector, not a reference: a reference would follow the shared pixels and
      // hide a change to them.
      const std::vector<std::uint8_t> before = kept.raster();
      draws[k](drawn);
      EXPECT_EQ(kept.raster(), before) << "draw " << k << (draw_on_copy ? " on the copy" : "");
      EXPECT_EQ(kept.pixel(0, 0), 9) << "draw " << k;
    }
  }
}

// A text screen holds no pixels, yet reads as a whole raster of 0, also after a graphics one.
TEST(ScreenModel, ATextScreenReadsAsABlankRaster) {
  Screen s;
  s.reset(kGraphicsMode);
  s.clear_raster(5);
  // Going to text mode gives up the raster that was filled with 5. pixel() then answers 0 without
  // one, and raster() allocates a zeroed one when asked.
  s.reset(kTextMode);
  EXPECT_EQ(s.pixel(3, 4), 0);
  EXPECT_EQ(s.raster(), std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, 0));
  s.reset(kGraphicsMode);
  // The last pixel of the raster is drawn and its neighbour read, to show that the raster is back
  // in use with nothing left of the earlier colour.
  s.set_pixel(639, 479, 7);
  EXPECT_EQ(s.pixel(639, 479), 7);
  EXPECT_EQ(s.pixel(638, 479), 0);
}

}  // namespace
}  // namespace lumenohm

#pragma once
// The window's picture of the emulated screen, as the PC's display would show it: text
// screens from the 8x16 glyphs, the graphics screen from its raster, and the PC cursor.
// Pure: no SDL, so it is tested on its own.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/screen.h"

namespace lumenohm {

inline constexpr int kTextPictureHeight = kTextRows * kCellHeight;  // 640x400
inline constexpr int kGraphicsPictureHeight = kHeight;              // 640x480

// The cursor blinks at about twice a second: this long lit, then this long dark.
inline constexpr int kCursorBlinkMs = 250;

int picture_height(const Screen& screen);

// Writes the picture (kWidth x picture_height) as 0xAARRGGBB, `pitch` pixels a row. The
// cursor is drawn when the screen shows one and `cursor_lit`: scan lines 13-14 of its cell
// in the cell's text colour, the whole cell in insert mode.
void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels,
                  int pitch);

// The cursor's pixels in the picture, in the colour they are drawn in; empty when the
// screen shows no cursor.
struct CursorBox {
  int x, y, width, height;
  int colour;
  bool operator==(const CursorBox&) const = default;
};
std::optional<CursorBox> cursor_box(const Screen& screen);
std::uint32_t argb(int colour);

// Where a picture goes in a drawable: the largest integer factor that fits (at least 1),
// centred.
struct PictureFit {
  int scale = 1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureFit&) const = default;
};
PictureFit fit_picture(int drawable_width, int drawable_height, int picture_width,
                       int picture_height);

// The factor a new window opens at: 2 where the desktop's usable area has room for the
// graphics screen at 2x, else 1.
int opening_scale(int usable_width, int usable_height);

}  // namespace lumenohm

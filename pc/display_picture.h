#pragma once
// The emulated screen as the PC's display shows it, in palette indices: text screens from
// the 8x16 glyphs (a cell's background shows its colour modulo 8), the graphics screen from
// its raster, and the PC cursor with its blink. Every back end that shows pixels, the
// screenshot tool and the test dumps draw through this one picture.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pc/screen.h"

namespace lumenohm {

inline constexpr int kTextPictureHeight = kTextRows * kCellHeight;  // 640x400
inline constexpr int kGraphicsPictureHeight = kHeight;              // 640x480

// The cursor blinks at about twice a second: this long lit, then this long dark.
inline constexpr int kCursorBlinkMs = 250;

// Whether the cursor is in the lit half of its blink `elapsed_ms` after it appeared.
constexpr bool cursor_lit_at(std::uint64_t elapsed_ms) {
  return (elapsed_ms / kCursorBlinkMs) % 2 == 0;
}

int picture_height(const Screen& screen);

// The palette index of pixel (dx, dy) of a text cell.
int cell_pixel(const Cell& cell, int dx, int dy);

// The cursor's pixels in the picture, in the colour they are drawn in: scan lines 13-14 of
// its cell in the cell's text colour, the whole cell in insert mode; empty when the screen
// shows no cursor.
struct CursorBox {
  int x, y, width, height;
  int colour;
  bool operator==(const CursorBox&) const = default;
};
std::optional<CursorBox> cursor_box(const Screen& screen);

// Writes the picture (kWidth x picture_height), `pitch` pixels a row, the cursor when the
// screen shows one and `cursor_lit`. As palette indices, or as 32-bit pixels through a
// table of the 16 colours in the form the caller's surface wants.
void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint8_t> pixels, int pitch);
void draw_picture(const Screen& screen, bool cursor_lit, std::span<std::uint32_t> pixels, int pitch,
                  const std::array<std::uint32_t, 16>& colours);

// The whole picture as palette indices, kWidth a row.
std::vector<std::uint8_t> picture_indices(const Screen& screen, bool cursor_lit = false);

// The palette as 0xAARRGGBB, and as the bytes R, G, B, A read as one little-endian word
// (a canvas's ImageData).
extern const std::array<std::uint32_t, 16> kArgbColours;
extern const std::array<std::uint32_t, 16> kRgbaBytesColours;

}  // namespace lumenohm

#pragma once
// The graphics screen as a kitty-protocol image: a palette PNG, or zlib-compressed RGB where
// the terminal does not take PNG; base64, in chunks.
// Pure: returns the bytes to write; nothing here talks to a terminal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/terminal/graphics/raster_view.h"

namespace lumenohm {

// One fixed id, so each new picture replaces the last and kitty_erase() can remove it.
inline constexpr std::uint32_t kKittyImageId = 7;
// Base64 bytes per escape sequence; every chunk but the last is a multiple of 4.
inline constexpr std::size_t kKittyChunkBytes = 4096;

// How the pixels travel: PNG (f=100) is under a quarter of the RGB's bytes for the picture
// and quicker to make, since zlib has a sixth as much to read.
enum class KittyFormat { kPng, kRgb };

// Transmits `image` and shows it with its top left at the cursor, scaled into `columns` x
// `rows` cells (0 leaves that extent to the terminal). The cursor does not move, so nothing
// scrolls, and the terminal sends no reply.
std::string kitty_image(RasterView image, int columns, int rows, KittyFormat format);

// Removes the image and frees the terminal's copy of it.
std::string kitty_erase();

}  // namespace lumenohm

#pragma once
// PNG files of the program's pictures: palette images (colour type 3) and 8-bit RGB (colour
// type 2), one IDAT. Pure: returns the file's bytes; writing them is the caller's.
#include <cstdint>
#include <span>
#include <string>

#include "pc/palette.h"

namespace lumenohm {

// How hard to pack: kSmallest for files kept (goldens, screenshots, the icon): no filter,
// zlib's best. kFast for pictures sent while the user waits: each row as its difference
// from the one above (PNG's "up" filter: a picture enlarged by a whole factor repeats its
// rows, which then come out as zeros) in zlib's run-length mode, a few milliseconds for the
// 4x picture.
enum class PngPacking { kSmallest, kFast };

// width x height palette indices, row by row, each below palette.size() (at most 256). With
// 16 colours or fewer the pixels are packed 4 bits each, which halves what zlib has to read.
std::string palette_png(int width, int height, std::span<const std::uint8_t> indices,
                        std::span<const Rgb> palette, PngPacking packing = PngPacking::kSmallest);

// width x height RGB triples, row by row.
std::string rgb_png(int width, int height, std::span<const std::uint8_t> rgb,
                    PngPacking packing = PngPacking::kSmallest);

// Writes bytes to path; false when it could not.
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace lumenohm

#pragma once
// Readable dumps of the emulated screen for golden tests.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/screen.h"

namespace lumenohm::testing {

// One UTF-8 string per row, every cell's character as the code page shows it.
std::vector<std::string> text_rows(const Screen& screen);
// One string per row, two hex digits per cell: foreground then background.
std::vector<std::string> colour_rows(const Screen& screen);
// Colour rows written one letter per cell, expanded through a legend (letter -> foreground,
// background) into what colour_rows gives.
template <typename Rows>
std::vector<std::string> expand_colours(const Rows& rows,
                                        const std::map<char, std::pair<int, int>>& legend) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> out;
  for (const auto& row : rows) {
    std::string codes;
    for (char c : std::string_view(row))
      codes += {kHex[legend.at(c).first], kHex[legend.at(c).second]};
    out.push_back(codes);
  }
  return out;
}

// The characters of one row from column `from` for `count` cells.
std::string row_text(const Screen& screen, int row, int from = 1, int count = kColumns);
// The raster as a PNG (palette colours), for looking at and for committed goldens.
void write_png(const Screen& screen, const std::string& path);
// Any image of palette indices as a PNG.
void write_png(int width, int height, const std::vector<std::uint8_t>& pixels,
               const std::string& path);
// An image of 8-bit RGB triples as a PNG (a screenshot, say).
void write_rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb,
                   const std::string& path);
// The text screen as the PC shows it: 8x16 glyphs, 640x400 palette indices.
std::vector<std::uint8_t> render_text_screen(const Screen& screen);

}  // namespace lumenohm::testing

namespace lumenohm::testing {

// The palette indices of a PNG that write_png wrote (empty when it cannot be read).
std::vector<std::uint8_t> read_png_indices(const std::string& path);
// Pixels per colour, as "colour: count" lines: a readable summary of a raster.
std::string colour_summary(const Screen& screen);

}  // namespace lumenohm::testing

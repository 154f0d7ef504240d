// The circuit in 80x30 cells by libchafa's symbol selection and by the program's own, each
// drawn back at 640x480 through the same coverage models and scored on the circuit's lines;
// with the time each takes. Run by hand: bench/chafa_cells [repetitions]
#include <chafa.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backends/terminal/graphics/cell_art.h"
#include "pc/palette.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/harness/line_score.h"

namespace lumenohm {
namespace {

using testing::Colour;
using testing::Image;

struct RgbCell {
  char32_t ch;
  Colour fg, bg;
};

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the casts drop the higher
// bits. For example, 0x0000AA gives 0, 0, 170.
Colour rgb(int packed) {
  return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed)};
}
Colour palette(int index) {
  // The mask keeps the index within sixteen entries, so 17 would read entry 1.
  const Rgb& c = kPalette[index & 15];
  return {c.r, c.g, c.b};
}

// The cells as a terminal draws them; `unknown` counts pixel cells whose character has no
// coverage model (printed cells are put back by keep_text).
Image draw(const Screen& screen, const std::vector<RgbCell>& cells, int& unknown) {
  Image out(kWidth, kHeight);
  unknown = 0;
  for (int row = 0; row < kGraphicsRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      // Cells lie row by row from zero, so row 2, column 5 is entry 2 * 80 + 5 = 165. Both cell
      // sources must deliver them in this order.
      const RgbCell& c = cells[static_cast<std::size_t>(row * kColumns + col)];
      // A character without a model has no mask, and its whole cell is then painted in the
      // background colour.
      const auto mask = art_coverage(c.ch);
      // The screen counts rows and columns from 1, the loops here from 0.
      if (!mask && !screen.cell(row + 1, col + 1).glyph) ++unknown;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
          out.at(col * kCellWidth + x, row * kCellHeight + y) =
              mask && mask->at(x, y) ? c.fg : c.bg;
    }
  return out;
}

// Printed cells stay text in either form, so both are given the screen's own text cells.
void keep_text(const Screen& screen, Image& image) {
  // Overwrites what draw put in the printed cells, so it has to run after draw and before scoring.
  const std::vector<std::uint8_t>& raster = screen.raster();
  for (int row = 1; row <= kGraphicsRows; ++row)
    for (int col = 1; col <= kColumns; ++col) {
      if (!screen.cell(row, col).glyph) continue;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
          // Turns the 1-based cell into 0-based pixels: row 2, column 3 covers x 16 to 23 and y 16
          // to 31.
          const int px = (col - 1) * kCellWidth + x, py = (row - 1) * kCellHeight + y;
          image.at(px, py) = palette(raster[static_cast<std::size_t>(py * kWidth + px)]);
        }
    }
}

// Expects rgba to hold kWidth * kHeight pixels of four bytes with no padding between rows. The
// result has one entry for each cell, row by row, as draw reads them.
std::vector<RgbCell> chafa_cells(const std::vector<std::uint8_t>& rgba,
                                 const std::u32string& chars) {
  ChafaSymbolMap* map = chafa_symbol_map_new();
  // A new map holds no symbols, so adding each character as a range of one limits the choice to
  // exactly those in chars.
  for (char32_t c : chars) chafa_symbol_map_add_by_range(map, c, c);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_geometry(config, kColumns, kGraphicsRows);
  chafa_canvas_config_set_cell_geometry(config, kCellWidth, kCellHeight);
  chafa_canvas_config_set_symbol_map(config, map);
  chafa_canvas_config_set_work_factor(config, 1.0f);  // its most thorough search
  // Preprocessing may change the colours before matching, which would put chafa's cells at a
  // distance from the picture they are scored against.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // The canvas takes its settings from the config when it is created, so all of them are set
  // before this.
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), kWidth, kHeight,
                               kWidth * 4);
  std::vector<RgbCell> out;
  for (int y = 0; y < kGraphicsRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
      out.push_back(
          {static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y)), rgb(fg), rgb(bg)});
    }
  // Characters and colours have been copied into out by now, so nothing returned depends on these
  // objects.
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(map);
  return out;
}

// Turns palette indices into colours, so that draw can treat these cells and chafa's alike.
std::vector<RgbCell> own_cells(const Screen& screen, CellGlyphs glyphs) {
  std::vector<RgbCell> out;
  for (const ArtCell& c : art_cells(screen, glyphs))
    out.push_back({c.ch, palette(c.fg), palette(c.bg)});
  return out;
}

// Only the call to run lies between the two clock readings. After sorting, 21 runs give entry 10,
// the middle one; an even count gives the upper of the two middle values.
double median_ms(int repetitions, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace
}  // namespace lumenohm

int main(int argc, char** argv) {
  using namespace lumenohm;
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 21;
  const Screen circuit = testing::circuit_screen();
  const Image picture = testing::from_palette(kWidth, kHeight, circuit.raster());
  std::vector<std::uint8_t> rgba;
  // Alpha 255 makes every pixel opaque. At 640x480 this comes to 1,228,800 bytes.
  for (const testing::Colour& c : picture.pixels) rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});

  // The functions capture rgba and circuit by reference, so both must outlive the array.
  struct Form {
    const char* name;
    std::function<std::vector<RgbCell>()> cells;
  };
  const Form forms[] = {
      {"chafa, block elements, box drawing and shapes",
       [&] { return chafa_cells(rgba, art_characters(CellGlyphs::kBlocks)); }},
      {"chafa, the same plus sextants",
       [&] { return chafa_cells(rgba, art_characters(CellGlyphs::kSextants)); }},
      {"own, block elements, box drawing and shapes",
       [&] { return own_cells(circuit, CellGlyphs::kBlocks); }},
      {"own, the same plus sextants", [&] { return own_cells(circuit, CellGlyphs::kSextants); }},
  };
  for (const Form& f : forms) {
    int unknown = 0;
    // This selection is for scoring and is not timed.
    Image drawn = draw(circuit, f.cells(), unknown);
    keep_text(circuit, drawn);
    // Repeats the selection alone, without drawing or scoring. For chafa, the time includes
    // building the symbol map, config and canvas on each run, but not the conversion to rgba.
    const double ms = median_ms(repetitions, [&] { f.cells(); });
    // The temporary strings behind the c_str calls live until the whole printf expression ends, so
    // the pointers stay valid during printing.
    std::printf("%s: %.2f ms a frame (median of %d)%s\n%s\n", f.name, ms, repetitions,
                unknown ? (", " + std::to_string(unknown) + " cells without a model").c_str() : "",
                testing::format_scores(testing::score_circuit(picture, drawn)).c_str());
  }
}

// Bytes and time to turn the circuit-like picture into each of the picture forms, the images
// at the sizes terminals commonly get.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/terminal/graphics/cell_art.h"
#include "backends/terminal/graphics/kitty.h"
#include "backends/terminal/graphics/picture_scale.h"
#include "backends/terminal/graphics/sixel.h"
#include "pc/cp437.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/harness/cell_renditions.h"

namespace lumenohm {
namespace {

const Screen& picture() {
  static const Screen s = testing::circuit_screen();
  return s;
}

// What the device does for an image: scale the picture to the size chosen for the terminal,
// then encode it. Sizes: 1x; 80x30 of 8x16 less a row (616x462); 100x40 of 6x13 (600x450);
// 80x25 of 8x16 (512x384); 80x30 of 10x20 (kitty 800x600); a 2x window under the
// 1000x1000 sixel limit (1000x750); 2x; 4x, the most a very large terminal gets.
void picture_sizes(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{640, 480},
                      {616, 462},
                      {600, 450},
                      {512, 384},
                      {800, 600},
                      {1000, 750},
                      {1280, 960},
                      {2560, 1920}})
    b->Args({w, h});
}

template <KittyFormat kFormat>
void BM_Kitty(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> px = scale_picture(raster_view(picture()), w, h);
    std::string out = kitty_image({px, w, h}, w / 10, h / 20, kFormat);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Kitty<KittyFormat::kPng>)
    ->Name("BM_KittyPng")
    ->Apply(picture_sizes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kitty<KittyFormat::kRgb>)
    ->Name("BM_KittyRgb")
    ->Apply(picture_sizes)
    ->Unit(benchmark::kMillisecond);

void BM_Sixel(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> px = scale_picture(raster_view(picture()), w, h);
    std::string out = sixel_image({px, w, h});
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Sixel)->Apply(picture_sizes)->Unit(benchmark::kMillisecond);

// The scaling alone.
void BM_ScalePicture(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(scale_picture(raster_view(picture()), w, h));
}
BENCHMARK(BM_ScalePicture)->Apply(picture_sizes)->Unit(benchmark::kMillisecond);

// The cells as a terminal would get them: UTF-8 plus a 24-bit SGR wherever a colour changes,
// so the byte count is comparable with the image forms.
std::size_t cell_bytes(const std::vector<ArtCell>& cells) {
  std::string out;
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i % kColumns == 0) out += "\x1b[" + std::to_string(i / kColumns + 1) + "H";
    if (cells[i].fg != fg || cells[i].bg != bg) {
      out += "\x1b[38;2;255;255;255;48;2;0;0;170m";  // the length of a real one
      fg = cells[i].fg;
      bg = cells[i].bg;
    }
    append_utf8(out, cells[i].ch);
  }
  return out.size();
}

void BM_Sextant(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto cells = testing::sextant_cells(picture());
    benchmark::DoNotOptimize(cells.data());
    bytes = cell_bytes(cells);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Sextant)->Unit(benchmark::kMicrosecond);

// Arg: the character set (CellGlyphs).
void BM_CellArt(benchmark::State& state) {
  const auto glyphs = static_cast<CellGlyphs>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto cells = art_cells(picture(), glyphs);
    benchmark::DoNotOptimize(cells.data());
    bytes = cell_bytes(cells);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CellArt)
    ->ArgName("glyphs")
    ->Arg(static_cast<int>(CellGlyphs::kBlocks))
    ->Arg(static_cast<int>(CellGlyphs::kSextants))
    ->Arg(static_cast<int>(CellGlyphs::kSevenBit))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumenohm

// Bytes and time to turn the circuit-like picture into each of the picture forms.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/cp437.h"
#include "platform/terminal/graphics/cell_art.h"
#include "platform/terminal/graphics/kitty.h"
#include "platform/terminal/graphics/sextant.h"
#include "platform/terminal/graphics/sixel.h"
#include "tests/support/circuit_picture.h"

namespace lumenohm {
namespace {

const Screen& picture() {
  static const Screen s = testing::circuit_screen();
  return s;
}

void BM_Kitty(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = kitty_image(raster_view(picture()), 80, 30);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Kitty)->Unit(benchmark::kMillisecond);

void BM_Sixel(benchmark::State& state) {
  const SixelScale scale{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = sixel_image(raster_view(picture()), scale);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Sixel)->Args({1, 1})->Args({2, 1})->Args({1, 2})->Unit(benchmark::kMillisecond);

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
    const auto cells = sextant_cells(picture());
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

// Draws the program's icon from its own picture: the circuit as the graphics screen shows
// it, a 256x256 cut around the resistor and the LED, pixel for pixel.
//   make_icon OUT.png
#include <cstdio>
#include <vector>

#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/png/png_writer.h"
#include "present/circuit_diagram.h"

namespace {
constexpr int kSize = 256;
// Centred on the circuit's wire; below the frame's top line, right of the result box.
constexpr int kLeft = 177;
constexpr int kTop = 37;
}  // namespace

int main(int argc, char** argv) {
  using namespace lumenohm;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png\n");
    return 2;
  }
  reset_machine();
  draw_circuit_diagram();
  std::vector<std::uint8_t> icon(static_cast<std::size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) icon[y * kSize + x] = screen().pixel(kLeft + x, kTop + y);
  if (!write_file(argv[1], palette_png(kSize, kSize, icon, kPalette))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Draws the program's icon from its own picture: the circuit as the graphics screen shows
// it, a 256x256 cut around the resistor and the LED, pixel for pixel; at another size, that
// cut scaled with every line kept (whole multiples repeat each pixel).
//   make_icon OUT.png [SIZE]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backends/terminal/graphics/picture_scale.h"
#include "pc/machine.h"
#include "pc/palette.h"
#include "png/png_writer.h"
#include "present/circuit_diagram.h"

namespace {
constexpr int kSize = 256;
// Centred on the circuit's wire; below the frame's top line, right of the result box.
constexpr int kLeft = 177;
constexpr int kTop = 37;
}  // namespace

int main(int argc, char** argv) {
  using namespace lumenohm;
  const int size = argc == 3 ? std::atoi(argv[2]) : kSize;
  if ((argc != 2 && argc != 3) || size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: make_icon OUT.png [SIZE, 16 to 1024]\n");
    return 2;
  }
  reset_machine();
  draw_circuit_diagram();
  std::vector<std::uint8_t> icon(static_cast<std::size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) icon[y * kSize + x] = screen().pixel(kLeft + x, kTop + y);
  if (size != kSize) icon = scale_picture(RasterView{icon, kSize, kSize}, size, size);
  if (!write_file(argv[1], palette_png(size, size, icon, kPalette))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

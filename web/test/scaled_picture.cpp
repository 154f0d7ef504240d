// A golden picture at a fitted size, as the native build scales it: what the page must show
// when it does not draw at a whole factor. The indices go to stdout, width x height of them.
//   scaled_picture NAME.picture WIDTH HEIGHT LIT(0|1)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "backends/terminal/graphics/picture_scale.h"

int main(int argc, char** argv) {
  using namespace lumenohm;
  if (argc != 5) {
    std::fprintf(stderr, "usage: scaled_picture NAME.picture WIDTH HEIGHT LIT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string magic, palette, cursor_line;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  in.ignore(1);
  std::getline(in, palette);
  std::getline(in, cursor_line);
  std::vector<std::uint8_t> pixels((std::istreambuf_iterator<char>(in)), {});
  if (magic != "lumenohm-picture" || width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * height) {
    std::fprintf(stderr, "scaled_picture: %s is no picture\n", argv[1]);
    return 1;
  }
  std::istringstream cursor(cursor_line);
  std::string word;
  int x = 0, y = 0, w = 0, h = 0, colour = 0;
  cursor >> word;
  if (std::string(argv[4]) == "1" && cursor >> x >> y >> w >> h >> colour)
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        pixels[static_cast<std::size_t>(yy) * width + xx] = static_cast<std::uint8_t>(colour);
  const std::vector<std::uint8_t> scaled =
      scale_picture(RasterView{pixels, width, height}, std::stoi(argv[2]), std::stoi(argv[3]));
  std::fwrite(scaled.data(), 1, scaled.size(), stdout);
  return 0;
}

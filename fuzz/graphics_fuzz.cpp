// The screen model and the drawing commands on any coordinates, counts and radii: no
// crash, no undefined behaviour, no command that takes long (libFuzzer's -timeout), and a
// raster that only ever holds palette colours.
//
// Input: commands, each an opcode byte and its operands taken from the bytes that follow
// (missing bytes read as 0). Ints are 4 bytes, little-endian, so the whole int range is
// reached; a radius is the 8 bytes of a double.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "pc/screen.h"

namespace {

using namespace lumenohm;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // sizeof(T) bytes, little-endian, as the bits of a T.
  template <typename T>
  T bits() {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    Bits v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<Bits>(byte()) << (8 * i);
    return std::bit_cast<T>(v);
  }
  int number() { return bits<int>(); }
  Point point() { return {number(), number()}; }
  double real() { return bits<double>(); }
  // A path: mostly letters and digits, so that counts up to the six-digit limit come up.
  std::string path() {
    static constexpr char kAlphabet[] = "UDLRUDLREFGHEFGH0123456789999999 ;xX";
    std::string out(byte() % 24, ' ');
    for (char& c : out) c = kAlphabet[byte() % (sizeof kAlphabet - 1)];
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_machine();
  set_screen_mode(kGraphicsMode);
  Screen& s = screen();
  Input in(data, size);
  while (!in.done()) {
    try {
      switch (in.byte() % 10) {
        case 0: plot_point(in.point()); break;
        case 1: draw_path(in.path()); break;
        case 2: draw_box(in.point(), in.point()); break;
        case 3: draw_circle(in.point(), in.real()); break;
        case 4: flood_fill(in.point(), in.number(), in.number()); break;
        case 5: set_color(in.number()); break;
        case 6: {
          const int row = in.number(), column = in.number();
          s.put_char(row, column, in.byte());
          check(s.cell(row, column).ch == ' ' || s.on_screen(row, column));
          break;
        }
        case 7: s.blank_rows(in.number(), in.number()); break;
        case 8: s.set_pixel(in.number(), in.number(), in.number()); break;
        case 9: {
          const int x = in.number(), y = in.number();
          check(s.pixel(x, y) < 16);
          check(Screen::on_raster(x, y) || s.pixel(x, y) == 0);
          break;
        }
      }
    } catch (const FatalError&) {
      // An illegal path: refused, and the next command goes on from there.
    }
  }
  for (std::uint8_t p : s.raster()) check(p < 16);
  return 0;
}

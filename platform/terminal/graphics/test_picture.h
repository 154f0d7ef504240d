#pragma once
// A picture like the program's circuit screen, for tests and the benchmark: a white frame
// filled blue, a black box framed white, a few lines and diagonals, and three glyph cells.
#include <algorithm>
#include <cstdlib>

#include "platform/screen.h"

namespace lumenohm::test_picture {

inline void line(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
    const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
    s.set_pixel(x, y, colour);
  }
}

inline void box(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  line(s, x0, y0, x1, y0, colour);
  line(s, x1, y0, x1, y1, colour);
  line(s, x1, y1, x0, y1, colour);
  line(s, x0, y1, x0, y0, colour);
}

inline void fill(Screen& s, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s.set_pixel(x, y, colour);
}

inline void draw(Screen& s) {
  s.reset(kGraphicsMode);
  box(s, 1, 18, 638, 463, 15);
  fill(s, 2, 19, 637, 462, 1);
  box(s, 8, 65, 170, 133, 15);
  fill(s, 9, 66, 169, 132, 0);
  line(s, 60, 65, 60, 132, 15);
  line(s, 310, 212, 310, 172, 15);
  for (int i = 0; i < 6; ++i) {  // the zigzag
    const int left = i % 2 == 0;
    line(s, left ? 305 : 315, 167 - 10 * i, left ? 315 : 305, 157 - 10 * i, 15);
  }
  line(s, 310, 112, 310, 72, 15);
  line(s, 300, 222, 320, 222, 15);
  line(s, 310, 222, 300, 212, 15);
  line(s, 300, 212, 320, 212, 15);
  line(s, 320, 212, 310, 222, 15);
  line(s, 310, 222, 310, 272, 15);
  line(s, 300, 272, 320, 272, 15);
  line(s, 280, 180, 280, 80, 15);
  s.set_colors(15, 0);
  s.put_char(9, 42, 'R');
  s.put_char(4, 39, 'V');
  s.put_char(9, 34, 'I');
}

}  // namespace lumenohm::test_picture

#pragma once
// A pixel position on the graphics screen: (0, 0) is the top left.
namespace lumenohm {

struct Point {
  int x = 0;
  int y = 0;
};

}  // namespace lumenohm

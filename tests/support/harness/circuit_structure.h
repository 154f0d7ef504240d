#pragma once
// Whether a drawn circuit (the model's picture, a cell form drawn back, or a terminal's
// screenshot scaled to 640x480) has each part's shape: what a person needs to see, not how
// near its pixels lie to the model's. A line within 3 px of the zigzag is not yet a zigzag.
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/harness/line_score.h"

namespace lumenohm::testing {

struct PartShape {
  std::string_view part;  // "terminal", "zigzag", "led", "arrows", "ground", "arrow_head"
  bool ok = false;
  std::string found;  // what was measured, to show beside the verdict
};

// One verdict per part, over the line pixels of a 640x480 picture (line_pixels):
// - terminal: the line pixels enclose a hole;
// - zigzag: one thin line down its height that changes direction at least 3 times;
// - led: a shape that narrows to an apex, with a bar across under it;
// - arrows: two strokes, each running up and to the right;
// - ground: at least three bars stacked, each lower one shorter;
// - arrow_head: the current arrow's top comes to an apex on its shaft.
// Each part is looked for in an area a cell or two larger than its own, since a cell
// rendition may stand a cell away from the part's pixels.
std::vector<PartShape> circuit_shapes(const LineMask& lines);

// The verdicts as a table, one part a line.
std::string format_shapes(const std::vector<PartShape>& shapes);

}  // namespace lumenohm::testing

#pragma once
// The graphics pen, which carries over from one drawing command to the next.
#include "platform/graphics.h"

namespace lumenohm {

Point& graphics_pen();

}  // namespace lumenohm

#pragma once
// The circuit screen as the program draws it, for tests and benchmarks of the terminal's
// picture forms: the raster is the committed golden image, the printed labels real text cells,
// the parts' cell symbols as the drawing marks them.
#include "pc/screen.h"

namespace lumenohm::testing {

// Throws when the drawing no longer matches present/testdata/circuit_diagram.png, so a test
// built on it never runs on a picture the golden test would refuse.
Screen circuit_screen();

}  // namespace lumenohm::testing

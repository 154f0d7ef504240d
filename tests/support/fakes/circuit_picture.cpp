/*
 * Draws the circuit once on the shared machine and returns copies; that first call also wipes
 * whatever state the machine held.
 */
#include "tests/support/fakes/circuit_picture.h"

#include <stdexcept>
#include <string>

#include "cycle/cycle_state.h"
#include "pc/machine.h"
#include "present/circuit_diagram.h"
#include "tests/support/fakes/screen_dump.h"

namespace lumenohm::testing {

Screen circuit_screen() {
  static const Screen drawn = [] {
    reset_machine();
    draw_circuit_diagram();
    Screen s = screen();
    reset_machine();
    const std::string golden =
        std::string(LUMENOHM_SOURCE_DIR) + "/present/testdata/circuit_diagram.png";
    // A throw leaves the static uninitialised, so the next call tries again.
    if (read_png_indices(golden) != s.raster())
      throw std::runtime_error("the circuit drawing differs from " + golden);
    return s;
  }();
  return drawn;
}

}  // namespace lumenohm::testing

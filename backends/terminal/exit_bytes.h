#pragma once
// What every way out writes before the terminal is restored, as a function of what the view
// has changed of the terminal. The device turns the view's state into these bytes each time
// it writes, so they are never behind what the terminal was sent.
#include <optional>
#include <string>

#include "backends/terminal/picture_form.h"
#include "backends/terminal/terminal_size.h"

namespace lumenohm {

struct ExitState {
  PictureWayOut picture;                       // the image erased, modes given back
  std::optional<TerminalSize> give_size_back;  // the window was made to grow
  std::string cursor;                          // what gives the cursor back
  // The last frame would stay without an alternate screen, the cursor wherever it was.
  bool clear_screen = false;
};

std::string exit_bytes(const ExitState& state);

}  // namespace lumenohm

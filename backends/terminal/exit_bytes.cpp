/*
 * Joins the way-out bytes in a fixed order, with the optional clearing last. Attributes are reset
 * before the erase, since many terminals erase with the current background colour.
 */
#include "backends/terminal/exit_bytes.h"

#include "backends/terminal/control_sequences.h"

namespace lumenohm {

std::string exit_bytes(const ExitState& state) {
  std::string bytes = state.picture.first;
  if (state.give_size_back)
    append_resize_request(bytes, state.give_size_back->rows, state.give_size_back->columns);
  bytes += state.cursor;
  bytes += state.picture.last;
  if (state.clear_screen) {
    bytes += kResetAttributes;
    bytes += kCursorHome;
    bytes += kEraseDisplay;
  }
  return bytes;
}

}  // namespace lumenohm

/*
 * Requests go out as bytes appended to the caller's string, and sized() checks each reported size
 * against the latest request to settle whether give_back() still has a size to return.
 */
#include "backends/terminal/window_growth.h"

#include "backends/terminal/control_sequences.h"

namespace lumenohm {

void WindowGrowth::grow(TerminalSize current, TerminalSize wanted, std::string& out) {
  if (wanted.rows <= requested_.rows && wanted.columns <= requested_.columns) return;
  // Only the first request records the size to go back to.
  if (requested_.rows == 0) original_ = current, give_back_ = true;
  requested_ = wanted;
  append_resize_request(out, wanted.rows, wanted.columns);
}

void WindowGrowth::sized(TerminalSize size, bool resumed) {
  if (resumed) requested_ = {}, give_back_ = false;
  if (requested_.rows > 0 && (size.rows != requested_.rows || size.columns != requested_.columns))
    give_back_ = false;
}

std::optional<TerminalSize> WindowGrowth::give_back() const {
  if (requested_.rows > 0 && give_back_) return original_;
  return std::nullopt;
}

}  // namespace lumenohm

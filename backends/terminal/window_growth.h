#pragma once
// The window asked to grow for a screen it cannot show, and the user's own size given back at
// the end, unless the terminal has since had a size not asked for (the user's or the window
// manager's choice, which stays theirs). Never asks it to shrink.
#include <optional>
#include <string>

#include "backends/terminal/terminal_size.h"

namespace lumenohm {

class WindowGrowth {
 public:
  // Asks a terminal of `current` size for `wanted`, unless that was asked already.
  void grow(TerminalSize current, TerminalSize wanted, std::string& out);
  // The terminal has `size` now; `resumed`: after a stop, which gave the user their size.
  void sized(TerminalSize size, bool resumed);
  // The size the way out gives back, if any.
  std::optional<TerminalSize> give_back() const;

 private:
  TerminalSize requested_;  // 0 rows: never asked
  TerminalSize original_;
  bool give_back_ = false;
};

}  // namespace lumenohm

/*
 * Reads the window size through one ioctl.
 */
#include "backends/terminal/terminal_size.h"

#include <sys/ioctl.h>

namespace lumenohm {

TerminalSize query_terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  // Positional: this order must match TerminalSize's fields.
  return {ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel};
}

}  // namespace lumenohm

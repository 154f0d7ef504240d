#pragma once
// Whether an X display answers at all, asked with a time limit before the window system is
// opened: Xlib's connect (and the D-Bus launcher SDL starts before it, which connects too)
// waits for ever on a server that takes the connection and never replies, as a frozen
// server or a stalled ssh forwarding does. No SDL here.
#include <optional>
#include <string>
#include <string_view>

namespace lumenohm {

// Where a DISPLAY value points: a local socket (tried at the abstract address first, as
// Xlib does) or a TCP port. Empty for forms this does not know, which go unprobed.
struct XDisplayAddress {
  bool local = true;
  std::string host;  // TCP only
  int port = 0;      // TCP only: 6000 + display number
  int display = 0;
  bool operator==(const XDisplayAddress&) const = default;
};
std::optional<XDisplayAddress> x_display_address(std::string_view display);

enum class XProbe {
  kAnswered,      // the server replied (or hung up): Xlib will not wait for ever
  kNoConnection,  // nothing listens there: Xlib fails at once, and says so
  kNoAnswer,      // connected, and no reply within the time limit
};
// Connects, sends the connection set-up and waits up to timeout_ms in all for a byte back.
XProbe probe_x_display(const XDisplayAddress& address, int timeout_ms);
// The same for a local socket at `path`, for the tests.
XProbe probe_x_socket(const std::string& path, int timeout_ms);

}  // namespace lumenohm

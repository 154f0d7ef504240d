/*
 * Finds out within a time limit whether an X server replies, without Xlib. x_display_address turns
 * a DISPLAY value into a local or TCP address, and probe_x_display connects to it and hands the
 * socket to ask, which sends the set-up request and waits for a sign of life. One deadline, fixed
 * at the start, is passed down through the connecting, sending and waiting steps, so retries do
 * not start the time afresh. Sockets are non-blocking, and the waiting for them is done in poll.
 */
#include "backends/window/x_display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace lumenohm {

namespace {

constexpr int kXTcpPort = 6000;
constexpr std::string_view kXSocketDirectory = "/tmp/.X11-unix/X";

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit at all.
int ms_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Closed on every way out.
struct Socket {
  int fd = -1;
  explicit Socket(int f) : fd(f) {}
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
};

// The connection set-up with no authorisation, least significant byte first: protocol 11.0.
// Any server answers it, if only to refuse it.
XProbe ask(int fd, Clock::time_point deadline) {
  // The zeros after 11 stand for minor version 0 and for an empty authorisation name and data, so
  // these 12 bytes are the whole request.
  static constexpr unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::size_t sent = 0;
  while (sent < sizeof kSetup) {
    // MSG_NOSIGNAL turns a cut connection into an error return; run_in_window probes before it
    // ignores SIGPIPE, which would otherwise end the program here.
    const ssize_t n = ::send(fd, kSetup + sent, sizeof kSetup - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, ms_left(deadline)) > 0) continue;
      return XProbe::kNoAnswer;
    }
    return XProbe::kAnswered;  // hung up: Xlib finds that out at once too
  }
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, ms_left(deadline));
    // No byte is read: poll also reports a hang-up or an error as ready, and both count as an
    // answer.
    if (ready > 0) return XProbe::kAnswered;
    if (ready == 0) return XProbe::kNoAnswer;
    if (errno != EINTR) return XProbe::kAnswered;  // no telling: left to Xlib
  }
}

// A local socket; a listener with a full queue is tried again until the deadline.
XProbe probe_local(const sockaddr_un& address, socklen_t length, Clock::time_point deadline) {
  for (;;) {
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Having no socket says nothing about the display, so the caller goes on as if it had
    // answered.
    if (s.fd < 0) return XProbe::kAnswered;
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
      return ask(s.fd, deadline);
    // EAGAIN on a local socket means the listener's queue is full; other errors are taken as
    // nothing listening.
    if (errno != EAGAIN) return XProbe::kNoConnection;
    // Checked after the attempt, so even a spent deadline gets one try.
    if (ms_left(deadline) == 0) return XProbe::kNoAnswer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

XProbe probe_tcp(const XDisplayAddress& address, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string host = address.host.empty() ? "localhost" : address.host;
  if (::getaddrinfo(host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0)
    return XProbe::kNoConnection;
  XProbe result = XProbe::kNoConnection;
  for (addrinfo* a = found; a && result == XProbe::kNoConnection; a = a->ai_next) {
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (s.fd < 0) continue;
    if (::connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) continue;
      pollfd p{s.fd, POLLOUT, 0};
      if (::poll(&p, 1, ms_left(deadline)) <= 0) {
        result = XProbe::kNoAnswer;  // the connection itself hangs
        break;
      }
      int error = 0;
      socklen_t size = sizeof error;
      // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded. After
      // a failure the result is still kNoConnection, and the next address is tried.
      if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
    }
    // ask never returns kNoConnection, so the first address that connects ends the loop.
    result = ask(s.fd, deadline);
  }
  ::freeaddrinfo(found);
  return result;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<XDisplayAddress> x_display_address(std::string_view display) {
  // "[protocol/][host]:display[.screen]"; a path (launchd's) and DECnet's "host::n" are not
  // probed.
  if (display.empty() || display.front() == '/') return std::nullopt;
  // The last colon, since an IPv6 host has its own: "[::1]:1" splits into "[::1]" and "1".
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  // Digits only, and five at most, so stoi cannot throw and adding the port base cannot overflow.
  if (!all_digits(number) || number.size() > 5) return std::nullopt;
  std::string_view host = display.substr(0, colon);
  std::string_view protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string_view::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  // "host::0" splits at its second colon and leaves "host:", the mark of DECnet.
  if (host.ends_with(':')) return std::nullopt;
  XDisplayAddress address;
  address.display = std::stoi(std::string(number));
  if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) return address;
  if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6")
    return std::nullopt;
  // The brackets belong to the DISPLAY syntax; getaddrinfo wants the bare address.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  address.local = false;
  address.host = std::string(host);
  address.port = kXTcpPort + address.display;
  return address;
}

XProbe probe_x_socket(const std::string& path, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return XProbe::kNoConnection;
  std::memcpy(address.sun_path, path.data(), path.size());
  return probe_local(address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size()),
                     deadline);
}

XProbe probe_x_display(const XDisplayAddress& address, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  if (!address.local) return probe_tcp(address, deadline);
  const std::string path = std::string(kXSocketDirectory) + std::to_string(address.display);
  // The abstract address first, as Xlib tries it; it is no file, and needs its own length.
  sockaddr_un abstract{};
  abstract.sun_family = AF_UNIX;
  // The zero byte left in front marks an abstract name. Its length must be exact, as trailing
  // zeros would count as part of the name: 1 + 17 bytes for display 0.
  std::memcpy(abstract.sun_path + 1, path.data(), path.size());
  const XProbe first = probe_local(
      abstract, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size()),
      deadline);
  // Silence ends the probe here; the socket file is tried only when nothing listens at the
  // abstract name.
  if (first != XProbe::kNoConnection) return first;
  return probe_x_socket(path, ms_left(deadline));
}

}  // namespace lumenohm

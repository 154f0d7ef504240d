#include "backends/terminal/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lumenohm {

bool write_all(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A descriptor inherited non-blocking (as under Node.js): wait for the terminal as a
    // blocking one would, however long its reader takes. A terminal that is gone answers
    // the next write with EIO (or EPIPE), not with a stall.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int r;
      do r = ::poll(&p, 1, -1);
      while (r < 0 && errno == EINTR);
      if (r > 0) continue;
    }
    return false;
  }
  return true;
}

}  // namespace lumenohm

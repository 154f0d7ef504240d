#include "platform/terminal/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lumenohm {

namespace {
// A terminal that takes no output for this long (stopped by XOFF, say) is given up on.
constexpr int kBlockedWriteMs = 2000;
}  // namespace

bool write_all(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int r;
      do r = ::poll(&p, 1, kBlockedWriteMs);
      while (r < 0 && errno == EINTR);
      if (r > 0) continue;
    }
    return false;
  }
  return true;
}

}  // namespace lumenohm

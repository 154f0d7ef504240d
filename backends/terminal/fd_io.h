#pragma once
// Writing a whole buffer to a file descriptor. Async-signal-safe, so the signal handlers
// that put the terminal back use it too.
#include <cstddef>

namespace lumenohm {

// Loops over partial writes and EINTR, and waits for a descriptor that would block until it
// takes more. False when the descriptor fails (EIO, EPIPE: the terminal is gone).
bool write_all(int fd, const char* data, std::size_t size) noexcept;

}  // namespace lumenohm

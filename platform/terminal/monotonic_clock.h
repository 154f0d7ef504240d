#pragma once
// The one clock the terminal back end measures waits with: monotonic, in milliseconds.
#include <chrono>
#include <cstdint>

namespace lumenohm {

inline std::int64_t monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace lumenohm

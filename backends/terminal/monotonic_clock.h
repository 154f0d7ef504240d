#pragma once
// The real clock, which the terminal device reads unless it is given another: monotonic, in
// milliseconds. Nothing else in the back end reads a clock.
#include <chrono>
#include <cstdint>

namespace lumenohm {

inline std::int64_t monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace lumenohm

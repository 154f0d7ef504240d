#pragma once
// The PC speaker's beep as samples: a square wave, signed 16-bit mono.
#include <cstdint>
#include <vector>

namespace lumenohm {

inline constexpr int kBeepHz = 800;
inline constexpr int kBeepMs = 250;

std::vector<std::int16_t> square_wave(int sample_rate, int hz, int ms);

}  // namespace lumenohm

#include "backends/window/speaker_tone.h"

namespace lumenohm {

namespace {
// Loud enough to hear, well short of clipping beside other sounds.
constexpr std::int16_t kAmplitude = 6000;
}  // namespace

std::vector<std::int16_t> square_wave(int sample_rate, int hz, int ms) {
  const long long count = static_cast<long long>(sample_rate) * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) {
    // High for the first half of each period, counted in whole samples from the start so
    // that the period never drifts.
    const bool high = (i * hz * 2 / sample_rate) % 2 == 0;
    samples[static_cast<std::size_t>(i)] =
        high ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
  return samples;
}

}  // namespace lumenohm

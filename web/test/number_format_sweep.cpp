// The number format and parser over a sweep of floats, one line each: built natively and for
// the page's runtime, whose outputs must be the same byte for byte.
//   number_format_sweep [COUNT]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/number_format.h"

namespace {

float from_bits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void line(float value) {
  const std::string shown = lumenohm::format_number(value);
  const double back = lumenohm::parse_number(shown);
  std::uint64_t bits;
  std::memcpy(&bits, &back, sizeof bits);
  std::printf("%s %016llx\n", shown.c_str(), static_cast<unsigned long long>(bits));
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 300000;
  // Every bit pattern's neighbourhood is as likely: a fixed linear congruential sequence.
  std::uint32_t state = 12345;
  for (long i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    line(from_bits(state));
  }
  // Values a person types, and the halfway cases of 7 significant digits around them.
  for (int i = 0; i <= 100000; ++i) {
    line(static_cast<float>(i) / 1000.0f);
    line(static_cast<float>(i) * 0.0001f);
    line(static_cast<float>(i) + 0.5f);
  }
  return 0;
}

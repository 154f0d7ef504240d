// parse_number on any text, and format_number against it: no crash, no undefined behaviour,
// and a single whose display holds all its digits reads back as the same single.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pc/number_format.h"

namespace {

// Significant digits of the shortest text that reads back as v.
int shortest_digits(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  int digits = 0;
  for (const char* p = buf; p < end && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
  return digits;
}

bool power_of_two(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0x7FFFFF) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double parsed = lumenohm::parse_number(text);
  (void)lumenohm::format_number(static_cast<float>(parsed));

  if (size >= 4) {
    float v;
    std::memcpy(&v, data, sizeof v);
    const std::string shown = lumenohm::format_number(v);
    if (std::isfinite(v) && v != 0 && !power_of_two(v) && shortest_digits(v) <= 7) {
      const auto back = static_cast<float>(lumenohm::parse_number(shown));
      if (back != v) std::abort();
    }
  }
  return 0;
}

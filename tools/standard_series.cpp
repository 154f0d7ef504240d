#include "tools/standard_series.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumenohm::series {

std::vector<Series> all_series() {
  std::vector<int> e12;
  for (std::size_t i = 0; i < kE24.size(); i += 2) e12.push_back(kE24[i]);
  return {
      {10, "10RESARY.DAT", e12, 2},
      {5, "5RESARY.DAT", {kE24.begin(), kE24.end()}, 2},
      {1, "1RESARY.DAT", {kE96.begin(), kE96.end()}, 3},
  };
}

namespace {

// Parsing the decimal text gives the nearest double; 4.7 * 1000 or 47 * 0.01 would not
// always (47 * 0.01 misses the double nearest 0.47).
double decimal(int digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("cannot parse " + text);
  }
  return value;
}

}  // namespace

std::vector<double> table_values(const Series& series) {
  std::vector<double> values;
  for (int decade = kFirstDecade; decade < kLastDecade; ++decade) {
    for (int digits : series.digits) {
      values.push_back(decimal(digits, decade - (series.digit_count - 1)));
    }
  }
  values.push_back(decimal(1, kLastDecade));  // the top end, 100 Mohm
  return values;
}

std::vector<unsigned char> encode_table(std::span<const double> values) {
  std::vector<unsigned char> bytes;
  bytes.reserve(values.size() * 8);
  for (double value : values) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  }
  return bytes;
}

}  // namespace lumenohm::series

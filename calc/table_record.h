#pragma once
// One record of a standard-value table file: a little-endian IEEE double, 8 bytes, no
// header before the first. The table generator writes records with these and the lookup
// reads them, so the two cannot drift apart.
#include <cstdint>
#include <cstring>

namespace lumenohm {

inline constexpr int kRecordLength = 8;

inline void encode_record(double value, unsigned char* bytes) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < kRecordLength; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline double decode_record(const unsigned char* bytes) {
  std::uint64_t bits = 0;
  for (int i = kRecordLength - 1; i >= 0; --i) bits = bits << 8 | bytes[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace lumenohm

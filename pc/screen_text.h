#pragma once
// Fixed-width screen texts: literals padded with blanks erase what was there before.
#include <string>
#include <string_view>

namespace lumenohm {

inline std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace lumenohm

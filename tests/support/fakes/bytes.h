#pragma once
// Counting what a program wrote.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumenohm::testing {

// How often needle occurs in haystack, without overlaps.
inline std::size_t count_of(const std::string& haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

}  // namespace lumenohm::testing

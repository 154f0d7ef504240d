#pragma once
// What the page's C++ library (the compiler's own libc++ 13) lacks of C++20 and the program
// uses, given in the plainest form; included before every source of the page's build only.
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}
}  // namespace std
#endif

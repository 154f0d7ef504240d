/*
 * Writes decimal numbers through a stack buffer with room for a 32-bit int's sign and ten digits.
 */
#include "platform/terminal/control_sequences.h"

#include <charconv>

namespace lumenohm {

void append_number(std::string& out, int n) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

}  // namespace lumenohm

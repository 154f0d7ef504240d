/*
 * Writes numbers and the resize request onto the caller's string, keeping what it already holds.
 */
#include "backends/terminal/control_sequences.h"

#include <charconv>

namespace lumenohm {

void append_number(std::string& out, int n) {
  // Room for "-2147483648", 11 characters; to_chars adds no terminator.
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

void append_resize_request(std::string& out, int rows, int columns) {
  out += kCsi;
  out += "8;";
  append_number(out, rows);
  out += ';';
  append_number(out, columns);
  out += 't';
}

}  // namespace lumenohm

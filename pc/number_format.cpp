#include "pc/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace lumenohm {

namespace {

constexpr int kSignificant = 7;

// The decimal digits of |value| rounded to 7 significant places, half away from zero on the
// exact binary value (not the round-half-even of printf), without trailing zeros; `exponent`
// is the power of ten of the first digit.
std::string rounded_digits(double magnitude, int& exponent) {
  // A single's exact decimal expansion has at most 112 significant digits, so 120 after the
  // point show all of it (printf prints the exact digits, so nothing is rounded there) and
  // the digit after the 7th decides the carry exactly.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.*e", 120, magnitude);  // "d.ddd...e+XX", ended by a NUL
  const std::string_view text(buf);
  const std::size_t e = text.find('e');
  exponent = std::atoi(buf + e + 1);
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  const bool carry = digits[kSignificant] >= '5';
  digits.resize(kSignificant);
  if (carry) {
    int i = kSignificant - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

std::string format_number(float value) {
  std::string out = std::signbit(value) && value != 0 ? "-" : " ";
  if (std::isnan(value)) return out + "NaN";
  if (std::isinf(value)) return out + "Inf";
  if (value == 0) return out + "0";

  int first = 0;
  const std::string digits = rounded_digits(std::fabs(static_cast<double>(value)), first);
  const int n = static_cast<int>(digits.size());
  const int e = first - n + 1;  // the power of ten of the last digit
  if (std::abs(e) <= kSignificant && n + e <= kSignificant) {
    if (e >= 0) {
      out.append(digits).append(static_cast<std::size_t>(e), '0');
    } else if (n + e > 0) {
      const auto point = static_cast<std::size_t>(n + e);
      out.append(digits, 0, point).append(".").append(digits, point);
    } else {
      out.append(".").append(static_cast<std::size_t>(-(n + e)), '0').append(digits);
    }
    return out;
  }
  out += digits[0];
  if (n > 1) out.append(".").append(digits, 1);
  const int power = n + e - 1;
  out += power < 0 ? "E-" : "E+";
  const int p = std::abs(power);
  out += static_cast<char>('0' + p / 10);
  out += static_cast<char>('0' + p % 10);
  return out;
}

namespace {

// Clinger's fast path: up to 15 significant digits and a power of ten up to 10^22 are exact
// doubles, so one multiplication or division rounds once, to what strtod gives; anything
// else goes to strtod. `clean` is the number as gathered: sign, digits, point, "e" exponent.
std::optional<double> exactly_rounded_fast(std::string_view clean) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  bool negative = false;
  if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) negative = clean[i++] == '-';
  std::uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  bool point = false;
  for (; i < clean.size() && clean[i] != 'e'; ++i) {
    if (clean[i] == '.') {
      point = true;
      continue;
    }
    if (point) --scale;
    if (mantissa == 0 && clean[i] == '0') continue;  // a leading zero
    if (++digits > 15) return std::nullopt;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(clean[i] - '0');
  }
  if (i < clean.size()) {
    ++i;
    bool below = false;
    if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) below = clean[i++] == '-';
    int exponent = 0;
    for (; i < clean.size(); ++i) {
      exponent = exponent * 10 + (clean[i] - '0');
      if (exponent > 1000) return std::nullopt;
    }
    scale += below ? -exponent : exponent;
  }
  if (mantissa == 0) return negative ? -0.0 : 0.0;
  if (scale < -22 || scale > 22) return std::nullopt;
  const auto m = static_cast<double>(mantissa);
  const double value = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
  return negative ? -value : value;
}

}  // namespace

double parse_number(std::string_view text) {
  // Gather the number's characters, blanks dropped, into a form strtod reads exactly.
  std::string clean;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto digits = [&] {
    int count = 0;
    for (skip_blanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip_blanks()) {
      clean += text[i++];
      ++count;
    }
    return count;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
  int mantissa_digits = digits();
  if (i < text.size() && text[i] == '.') {
    clean += text[i++];
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    std::string exponent = "e";
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    std::swap(clean, exponent);  // collect the exponent digits on their own
    const int exponent_digits = digits();
    std::swap(clean, exponent);
    if (exponent_digits > 0) clean += exponent;
  }
  if (const std::optional<double> fast = exactly_rounded_fast(clean)) return *fast;
  return std::strtod(clean.c_str(), nullptr);
}

}  // namespace lumenohm

#include "pc/cp437.h"

#include <algorithm>
#include <utility>

namespace lumenohm {

namespace {

// Unicode -> code, sorted, built once. Code 0 and 255 are left out: they look like blanks.
struct ReverseTable {
  std::array<std::pair<char32_t, std::uint8_t>, 254> entries{};
  constexpr ReverseTable() {
    for (int c = 1; c < 255; ++c)
      entries[c - 1] = {kCp437ToUnicode[c], static_cast<std::uint8_t>(c)};
    std::sort(entries.begin(), entries.end());
  }
};
constexpr ReverseTable kReverse;

}  // namespace

std::optional<std::uint8_t> cp437_from_unicode(char32_t c) {
  // Typed symbols that the code page has in another form.
  if (c == 0x2126) c = 0x03A9;  // OHM SIGN -> GREEK CAPITAL OMEGA
  auto it = std::lower_bound(kReverse.entries.begin(), kReverse.entries.end(),
                             std::pair<char32_t, std::uint8_t>{c, 0});
  if (it == kReverse.entries.end() || it->first != c) return std::nullopt;
  return it->second;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace lumenohm

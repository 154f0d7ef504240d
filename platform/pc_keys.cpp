/*
 * Turns key names and typed text into keys. Names are matched exactly against a small table; text
 * is decoded from UTF-8 one code point at a time, and each is looked up in code page 437.
 */
#include "platform/pc_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace lumenohm {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 11> kNamed{{
    {"Backspace", kKeyBackspace},
    {"Enter", kKeyEnter},
    {"Escape", kKeyEscape},
    {"Home", kKeyHome},
    {"End", kKeyEnd},
    {"Insert", kKeyIns},
    {"Delete", kKeyDel},
    {"ArrowLeft", kKeyLeft},
    {"ArrowRight", kKeyRight},
    {"ArrowUp", kKeyUp},
    {"ArrowDown", kKeyDown},
}};

// One code point from the front of s (advancing it), or U+FFFD for a broken sequence.
char32_t next_code_point(std::string_view& s) {
  const auto lead = static_cast<unsigned char>(s.front());
  s.remove_prefix(1);
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks the sequence stays in s, so the next call reads it as a fresh start.
    if (s.empty() || (static_cast<unsigned char>(s.front()) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s.front()) & 0x3F);
    s.remove_prefix(1);
  }
  return c;
}

}  // namespace

std::optional<Key> pc_key_named(std::string_view name) {
  for (const auto& [n, key] : kNamed)
    if (n == name) return key;
  return std::nullopt;
}

std::vector<Key> text_keys(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty())
    if (const std::optional<std::uint8_t> code = cp437_from_unicode(next_code_point(utf8)))
      keys.push_back(char_key(*code));
  return keys;
}

}  // namespace lumenohm

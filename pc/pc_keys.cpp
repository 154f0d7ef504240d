/*
 * Turns keyboard input into the program's keys by two routes: a named key is looked up in a small
 * table, and typed text is decoded byte by byte and mapped to code page 437.
 */
#include "pc/pc_keys.h"

#include <array>
#include <utility>

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace lumenohm {

namespace {

// The size must match the entries: a surplus element would have an empty name, and
// pc_key_named("") would then find it.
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

}  // namespace

std::optional<Key> pc_key_named(std::string_view name) {
  for (const auto& [n, key] : kNamed)
    if (n == name) return key;
  return std::nullopt;
}

// Only a completed character can add a key, so a sequence still open when the text ends leaves
// nothing behind.
std::vector<Key> text_keys(std::string_view utf8) {
  std::vector<Key> keys;
  Utf8Decoder decoder;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Decoder::Step step = decoder.feed(static_cast<std::uint8_t>(utf8[at]));
    if (step == Utf8Decoder::Step::kCutShort) continue;  // the byte again, from the start
    ++at;
    if (step != Utf8Decoder::Step::kDone) continue;
    if (const std::optional<std::uint8_t> code = cp437_from_unicode(decoder.code_point()))
      keys.push_back(char_key(*code));
  }
  return keys;
}

}  // namespace lumenohm

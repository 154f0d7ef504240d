/*
 * Checks the two ways a key reaches the program: by its standard name and as UTF-8 text, including
 * names and characters that must give no key.
 */
#include "pc/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenohm {
namespace {

TEST(PcKeyNamed, TheLineEditorsKeysByTheirStandardNames) {
  struct Case {
    const char* name;
    std::optional<Key> want;
  };
  // The wanted codes are plain numbers and not the kKey constants, so a changed constant fails
  // here. Matching is exact, down to the case: "enter" is no key.
  const Case cases[] = {
      {"Backspace", char_key(8)},
      {"Enter", char_key(13)},
      {"Escape", char_key(27)},
      {"Home", extended_key(71)},
      {"ArrowUp", extended_key(72)},
      {"ArrowLeft", extended_key(75)},
      {"ArrowRight", extended_key(77)},
      {"End", extended_key(79)},
      {"ArrowDown", extended_key(80)},
      {"Insert", extended_key(82)},
      {"Delete", extended_key(83)},
      {"Tab", std::nullopt},  // no meaning to the editor
      {"F11", std::nullopt},
      {"a", std::nullopt},  // text comes through text_keys
      {"enter", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pc_key_named(c.name), c.want) << c.name;
}

TEST(TextKeys, TypedTextToCodePage437) {
  struct Case {
    const char* name;
    const char* utf8;
    std::vector<Key> want;
  };
  // In the last row E2 84 opens a three-byte sequence that C3 cannot continue; C3 is fed again and
  // starts the e acute, 130. When adding rows, note that a hex escape swallows every hex digit
  // after it, so the letter that follows one must lie outside a-f, as q and z do.
  const Case cases[] = {
      {"digits and a point", "1.8", {char_key('1'), char_key('.'), char_key('8')}},
      {"blank", " ", {char_key(' ')}},
      {"e acute", "\xC3\xA9", {char_key(130)}},
      {"ohm sign as omega", "\xE2\x84\xA6", {char_key(234)}},
      {"micro sign", "\xC2\xB5", {char_key(230)}},
      {"euro sign: not on the code page", "\xE2\x82\xAC", {}},
      {"emoji between letters", "a\xF0\x9F\x98\x80z", {char_key('a'), char_key('z')}},
      {"broken sequence", "a\xC3", {char_key('a')}},
      {"stray continuation byte", "\x80q", {char_key('q')}},
      // One decoder with the terminal's keys: no character by a second spelling.
      {"overlong slash refused", "\xC0\xAFq", {char_key('q')}},
      {"surrogate refused", "\xED\xA0\x80q", {char_key('q')}},
      {"cut short, the next character kept", "\xE2\x84\xC3\xA9", {char_key(130)}},
  };
  for (const Case& c : cases) EXPECT_EQ(text_keys(c.utf8), c.want) << c.name;
}

}  // namespace
}  // namespace lumenohm

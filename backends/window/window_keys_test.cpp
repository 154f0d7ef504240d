/*
 * Checks how key_action sorts SDL key symbols and modifier masks into editor keys, window commands
 * and nothing at all. One table holds the cases and one loop runs them, comparing whole optionals,
 * so that kind and key must both match. The rows that want nullopt matter as much as the others: a
 * letter or digit also comes as text input, and an action for it here would enter it twice.
 */
#include "backends/window/window_keys.h"

#include <gtest/gtest.h>

namespace lumenohm {
namespace {

constexpr KeyAction key(Key k) { return KeyAction{KeyAction::Kind::kKey, k}; }
// The key stays default-made: KeyAction's == compares it for commands too, so key_action must
// leave it unset there.
constexpr KeyAction kFullScreen{KeyAction::Kind::kToggleFullScreen, {}};
constexpr KeyAction kInterrupt{KeyAction::Kind::kInterrupt, {}};

TEST(KeyAction, KeyEventsToEditorKeysAndCommands) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    // Lock states are bits of this mask as well as held keys, hence keypad Enter with KMOD_NUM
    // set.
    Uint16 mod;
    std::optional<KeyAction> want;
  };
  // SDLK_KP_7 stands here twice: Home with KMOD_NUM clear, nothing with it set, when the digit
  // comes as text.
  const Case cases[] = {
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, key(char_key(8))},
      {"Enter", SDLK_RETURN, KMOD_NONE, key(char_key(13))},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key(char_key(13))},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, key(char_key(27))},
      {"Del", SDLK_DELETE, KMOD_NONE, key(extended_key(kScanDel))},
      {"Ins", SDLK_INSERT, KMOD_NONE, key(extended_key(kScanIns))},
      {"Home", SDLK_HOME, KMOD_NONE, key(extended_key(kScanHome))},
      {"End", SDLK_END, KMOD_NONE, key(extended_key(kScanEnd))},
      {"Left", SDLK_LEFT, KMOD_NONE, key(extended_key(kScanLeft))},
      {"Right", SDLK_RIGHT, KMOD_NONE, key(extended_key(kScanRight))},
      {"Up", SDLK_UP, KMOD_NONE, key(extended_key(kScanUp))},
      {"Down", SDLK_DOWN, KMOD_NONE, key(extended_key(kScanDown))},
      {"Shift+Left is still Left", SDLK_LEFT, KMOD_LSHIFT, key(extended_key(kScanLeft))},
      {"keypad 7 without Num Lock", SDLK_KP_7, KMOD_NONE, key(extended_key(kScanHome))},
      {"keypad 1 without Num Lock", SDLK_KP_1, KMOD_NONE, key(extended_key(kScanEnd))},
      {"keypad 0 without Num Lock", SDLK_KP_0, KMOD_NONE, key(extended_key(kScanIns))},
      {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, key(extended_key(kScanDel))},
      {"keypad 7 with Num Lock: text", SDLK_KP_7, KMOD_NUM, std::nullopt},
      {"a letter: text", SDLK_a, KMOD_NONE, std::nullopt},
      {"a digit: text", SDLK_5, KMOD_NONE, std::nullopt},
      {"Tab: nothing", SDLK_TAB, KMOD_NONE, std::nullopt},
      {"F1: nothing", SDLK_F1, KMOD_NONE, std::nullopt},
      {"F11", SDLK_F11, KMOD_NONE, kFullScreen},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, kFullScreen},
      {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, kFullScreen},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, kInterrupt},
      {"right Ctrl+C", SDLK_c, KMOD_RCTRL, kInterrupt},
      {"Ctrl+D: nothing", SDLK_d, KMOD_LCTRL, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(key_action(c.sym, c.mod), c.want) << c.name;
}

}  // namespace
}  // namespace lumenohm

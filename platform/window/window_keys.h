#pragma once
// What the window's keyboard events mean to the program: SDL key events to PC keys and
// window commands, SDL text input to code-page-437 characters.
#include <SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace lumenohm {

struct KeyAction {
  enum class Kind { kKey, kToggleFullScreen, kInterrupt };
  Kind kind = Kind::kKey;
  Key key;  // for kKey
  bool operator==(const KeyAction&) const = default;
};

// A key event: the line editor's keys (Backspace, Del, arrows, Home, End, Ins, Esc, Enter
// and keypad Enter, the keypad's editing keys with Num Lock off), F11 and Alt+Enter (full
// screen), Ctrl+C (interrupt). Empty for keys that come as text input or mean nothing here.
std::optional<KeyAction> key_action(SDL_Keycode key, Uint16 modifiers);

// The characters of a text input event that code page 437 has; others are dropped, as a PC
// keyboard would never send them.
std::vector<Key> text_keys(std::string_view utf8);

}  // namespace lumenohm

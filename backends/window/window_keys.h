#pragma once
// What the window's keyboard events mean to the program: SDL key events to the PC's named
// keys and window commands. Text input goes through text_keys (pc/pc_keys.h).
#include <SDL_keyboard.h>

#include <optional>

#include "pc/pc_keys.h"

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

}  // namespace lumenohm

/*
 * Turns one SDL key press into a full-screen toggle, an interrupt or a key to queue, trying them
 * in that order, and gives nothing for a press that has no such meaning.
 */
#include "backends/window/window_keys.h"

namespace lumenohm {

namespace {

KeyAction key(Key k) { return KeyAction{KeyAction::Kind::kKey, k}; }

// The keypad's second meaning, as the PC keyboard gives it with Num Lock off.
std::optional<Key> keypad_editing_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_KP_7: return kKeyHome;
    case SDLK_KP_8: return kKeyUp;
    case SDLK_KP_4: return kKeyLeft;
    case SDLK_KP_6: return kKeyRight;
    case SDLK_KP_1: return kKeyEnd;
    case SDLK_KP_2: return kKeyDown;
    case SDLK_KP_0: return kKeyIns;
    case SDLK_KP_PERIOD: return kKeyDel;
    // Keypad 5, Enter and the operators have no editing meaning here.
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<KeyAction> key_action(SDL_Keycode k, Uint16 modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool ctrl = modifiers & KMOD_CTRL;
  // Tested before the switch, which ignores Alt: there Alt+Enter would be queued as a plain Enter.
  if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
    return KeyAction{KeyAction::Kind::kToggleFullScreen, {}};
  if (ctrl && k == SDLK_c) return KeyAction{KeyAction::Kind::kInterrupt, {}};
  switch (k) {
    case SDLK_BACKSPACE: return key(kKeyBackspace);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key(kKeyEnter);
    case SDLK_ESCAPE: return key(kKeyEscape);
    case SDLK_DELETE: return key(kKeyDel);
    case SDLK_INSERT: return key(kKeyIns);
    case SDLK_HOME: return key(kKeyHome);
    case SDLK_END: return key(kKeyEnd);
    case SDLK_LEFT: return key(kKeyLeft);
    case SDLK_RIGHT: return key(kKeyRight);
    case SDLK_UP: return key(kKeyUp);
    case SDLK_DOWN: return key(kKeyDown);
    default: break;
  }
  // With Num Lock on the keypad's digits come as text input instead.
  if (!(modifiers & KMOD_NUM))
    if (const std::optional<Key> edit = keypad_editing_key(k)) return key(*edit);
  // Letters and digits end here: WindowDevice::handle queues them from SDL_TEXTINPUT, so a key
  // returned for them as well would be typed twice.
  return std::nullopt;
}

}  // namespace lumenohm

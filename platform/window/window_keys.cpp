/*
 * Turns SDL keyboard input into the program's keys along two separate paths. key_action maps a key
 * code and its modifiers to an editing key or a window command, while text_keys decodes typed
 * UTF-8 and keeps what code page 437 can express. The two must not overlap: a key that also
 * arrives as text, such as a letter, has to come back empty from key_action or it would be entered
 * twice. Neither path keeps state between calls.
 */
#include "platform/window/window_keys.h"

#include "platform/cp437.h"

namespace lumenohm {

namespace {

constexpr Key kBackspace = char_key(8);
constexpr Key kEnter = char_key(13);
constexpr Key kEscape = char_key(27);

KeyAction key(Key k) { return KeyAction{KeyAction::Kind::kKey, k}; }

// The keypad's second meaning, as the PC keyboard gives it with Num Lock off.
std::optional<Key> keypad_editing_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_KP_7: return extended_key(kScanHome);
    case SDLK_KP_8: return extended_key(kScanUp);
    case SDLK_KP_4: return extended_key(kScanLeft);
    case SDLK_KP_6: return extended_key(kScanRight);
    case SDLK_KP_1: return extended_key(kScanEnd);
    case SDLK_KP_2: return extended_key(kScanDown);
    case SDLK_KP_0: return extended_key(kScanIns);
    case SDLK_KP_PERIOD: return extended_key(kScanDel);
    default: return std::nullopt;
  }
}

// One code point from the front of s (advancing it), or U+FFFD for a broken sequence.
char32_t next_code_point(std::string_view& s) {
  // The caller must pass a non-empty view, since front() is undefined on an empty one.
  const auto lead = static_cast<unsigned char>(s.front());
  s.remove_prefix(1);
  // The lead byte gives the count of continuation bytes, -1 for a stray one. For C3 A9, extra is
  // 1, the mask 0x3F >> 1 leaves 3, and (3 << 6) | 0x29 gives U+00E9.
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks a sequence stays in s and starts the next character, so C3 41 gives
    // U+FFFD and then 'A'.
    if (s.empty() || (static_cast<unsigned char>(s.front()) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s.front()) & 0x3F);
    s.remove_prefix(1);
  }
  return c;
}

}  // namespace

std::optional<KeyAction> key_action(SDL_Keycode k, Uint16 modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool ctrl = modifiers & KMOD_CTRL;
  // Tested before the switch, which ignores Alt and would turn Alt+Enter into a plain Enter.
  if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
    return KeyAction{KeyAction::Kind::kToggleFullScreen, {}};
  if (ctrl && k == SDLK_c) return KeyAction{KeyAction::Kind::kInterrupt, {}};
  switch (k) {
    case SDLK_BACKSPACE: return key(kBackspace);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key(kEnter);
    case SDLK_ESCAPE: return key(kEscape);
    case SDLK_DELETE: return key(extended_key(kScanDel));
    case SDLK_INSERT: return key(extended_key(kScanIns));
    case SDLK_HOME: return key(extended_key(kScanHome));
    case SDLK_END: return key(extended_key(kScanEnd));
    case SDLK_LEFT: return key(extended_key(kScanLeft));
    case SDLK_RIGHT: return key(extended_key(kScanRight));
    case SDLK_UP: return key(extended_key(kScanUp));
    case SDLK_DOWN: return key(extended_key(kScanDown));
    default: break;
  }
  // With Num Lock on the keypad's digits come as text input instead.
  if (!(modifiers & KMOD_NUM))
    if (const std::optional<Key> edit = keypad_editing_key(k)) return key(*edit);
  return std::nullopt;
}

std::vector<Key> text_keys(std::string_view utf8) {
  std::vector<Key> keys;
  // Ends even on broken input, because next_code_point removes at least the lead byte each time.
  while (!utf8.empty())
    if (const std::optional<std::uint8_t> code = cp437_from_unicode(next_code_point(utf8)))
      keys.push_back(char_key(*code));
  return keys;
}

}  // namespace lumenohm

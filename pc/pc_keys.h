#pragma once
// The PC's named keys, as every back end's key map gives them to the program, and typed
// text as the PC keyboard would send it. The names are the standard key names of web
// keyboard events, which a desktop toolkit's key codes map onto one by one.
#include <optional>
#include <string_view>
#include <vector>

#include "pc/device.h"

namespace lumenohm {

inline constexpr Key kKeyBackspace = char_key(8);
inline constexpr Key kKeyEnter = char_key(13);
inline constexpr Key kKeyEscape = char_key(27);
inline constexpr Key kKeyHome = extended_key(kScanHome);
inline constexpr Key kKeyUp = extended_key(kScanUp);
inline constexpr Key kKeyLeft = extended_key(kScanLeft);
inline constexpr Key kKeyRight = extended_key(kScanRight);
inline constexpr Key kKeyEnd = extended_key(kScanEnd);
inline constexpr Key kKeyDown = extended_key(kScanDown);
inline constexpr Key kKeyIns = extended_key(kScanIns);
inline constexpr Key kKeyDel = extended_key(kScanDel);

// "Backspace", "Enter", "Escape", "Home", "End", "Insert", "Delete", "ArrowLeft",
// "ArrowRight", "ArrowUp", "ArrowDown": the key; empty for any other name.
std::optional<Key> pc_key_named(std::string_view name);

// The characters of UTF-8 text that code page 437 has; others are dropped, as a PC
// keyboard would never send them.
std::vector<Key> text_keys(std::string_view utf8);

}  // namespace lumenohm

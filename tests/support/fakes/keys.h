/*
 * Builds compile-time Key constants by two routes: extended_key from a scan code for the cursor
 * and editing keys, char_key from a character code for the rest.
 */
#pragma once
// The keys tests type, by name.
#include "platform/device.h"

namespace lumenohm::testing {

inline constexpr Key kUp = extended_key(kScanUp);
inline constexpr Key kDown = extended_key(kScanDown);
inline constexpr Key kLeft = extended_key(kScanLeft);
inline constexpr Key kRight = extended_key(kScanRight);
inline constexpr Key kHome = extended_key(kScanHome);
inline constexpr Key kEnd = extended_key(kScanEnd);
inline constexpr Key kIns = extended_key(kScanIns);
inline constexpr Key kDel = extended_key(kScanDel);
// Enter is carriage return, 13, not line feed, 10.
inline constexpr Key kEnter = char_key(13);
inline constexpr Key kBackspace = char_key(8);
inline constexpr Key kEscKey = char_key(27);

}  // namespace lumenohm::testing

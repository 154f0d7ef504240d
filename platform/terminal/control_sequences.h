#pragma once
// The escape sequences the terminal output is made of, named once, and the one way numbers
// are written into them.
#include <string>
#include <string_view>

namespace lumenohm {

inline constexpr std::string_view kCsi = "\x1b[";
inline constexpr std::string_view kSt = "\x1b\\";  // ends an OSC or DCS string

inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kBold = "\x1b[1m";
inline constexpr std::string_view kNormalIntensity = "\x1b[22m";
inline constexpr std::string_view kUnderline = "\x1b[4m";
inline constexpr std::string_view kNoUnderline = "\x1b[24m";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";

// The terminal holds its screen until the end of the update, so a frame never shows half
// drawn. Terminals without the mode ignore both.
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// G0 as DEC Special Graphics (line drawing on 7-bit bytes) and back to ASCII.
inline constexpr std::string_view kLineDrawingCharset = "\x1b(0";
inline constexpr std::string_view kAsciiCharset = "\x1b(B";

// OSC 12 sets the cursor colour (followed by "rgb:rr/gg/bb" and ST). Its reset, OSC 112,
// is not sent: rxvt-unicode shows its ST as a "\"; the colour asked for is set back instead.
inline constexpr std::string_view kCursorColourSet = "\x1b]12;";

// Appends n in decimal.
void append_number(std::string& out, int n);

}  // namespace lumenohm

#pragma once
// The escape sequences the terminal output and its restore are made of, named once, and the
// one way numbers are written into them. The image protocols' sequences and the start-up
// questions are named beside their encoders (graphics/kitty.h, graphics/sixel.h,
// graphics/probe_answers.h).
#include <string>
#include <string_view>

namespace lumenohm {

inline constexpr std::string_view kCsi = "\x1b[";
inline constexpr std::string_view kSt = "\x1b\\";  // ends an OSC or DCS string

inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kBold = "\x1b[1m";
inline constexpr std::string_view kNormalIntensity = "\x1b[22m";
inline constexpr std::string_view kUnderlined = "\x1b[4m";
inline constexpr std::string_view kNotUnderlined = "\x1b[24m";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";

// The screen modes a session sets for its run and gives back: the alternate screen, and no
// autowrap (a cell in the last column must never scroll).
inline constexpr std::string_view kAltScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAltScreenOff = "\x1b[?1049l";
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";

// DECSDM (sixel display mode): which of its two states stops an image from scrolling
// differs between terminals.
inline constexpr std::string_view kSixelDisplayModeSet = "\x1b[?80h";
inline constexpr std::string_view kSixelDisplayModeReset = "\x1b[?80l";

// The terminal holds its screen until the end of the update, so an update never shows half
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

// XTWINOPS: asks the terminal to resize its text area to rows x columns.
void append_resize_request(std::string& out, int rows, int columns);

}  // namespace lumenohm

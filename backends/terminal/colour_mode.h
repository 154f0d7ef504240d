#pragma once
// How PC palette colours reach the terminal: exact 24-bit RGB, the nearest xterm-256
// entry, or the 16 ANSI colours, picked from the environment and the terminal's answer.
#include <cstdint>
#include <optional>
#include <string>

namespace lumenohm {

enum class ColourMode { kTrueColour, kXterm256, kAnsi16 };

// kTrueColour where COLORTERM says "truecolor"/"24bit", TERM names direct colour or mlterm
// (which draws it but does not say so), or the terminal confirmed a 24-bit SGR
// (true_colour_answer: its reply to asking back the SGR it was sent; nullopt while none has
// come). Else kXterm256 where TERM promises 256 colours
// ("*-256color", "xterm-kitty", ...) or is plain xterm-like and no answer has come; else
// kAnsi16. Either string may be null (unset).
ColourMode colour_mode_from_env(const char* colorterm, const char* term,
                                std::optional<bool> true_colour_answer = std::nullopt);

// The xterm-256 entry nearest to PC colour pc (0-15), chosen among 16-255 only: entries
// 0-15 follow the user's theme and need not look like the PC colours at all.
std::uint8_t xterm256_index(int pc);

// The ANSI colour number (0-7, +8 for bright) that stands for PC colour pc (0-15): the PC
// orders blue, green, cyan, red; ANSI orders red, green, yellow, blue.
int ansi_index(int pc);

// Appends one SGR sequence setting the foreground and/or the background (PC colours 0-15);
// a negative colour is left as it is. Appends nothing when both are negative.
void append_sgr(std::string& out, ColourMode mode, int fg, int bg);

}  // namespace lumenohm

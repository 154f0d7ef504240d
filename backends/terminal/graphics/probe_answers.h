#pragma once
// The start-up questions to the terminal and how to read each answer. Pure: the back end
// writes the questions, its key decoder cuts the replies out of the input, and each reply
// goes through take_probe_reply as it arrives.
#include <optional>
#include <string>
#include <string_view>

namespace lumenohm {

// A kitty graphics query (id 31): answered only by terminals that show kitty images. Then
// one with a 1x1 PNG (id 32): answered OK by those that take PNG.
inline constexpr std::string_view kKittyQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b_Gi=32,a=q,t=d,f=100;iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR42mNgYGAAAAAE"
    "AAHI6uv5AAAAAElFTkSuQmCC\x1b\\";
// XTVERSION: the terminal's name and version.
inline constexpr std::string_view kVersionQuery = "\x1b[>q";
// XTSMGRAPHICS: the largest sixel image the terminal takes.
inline constexpr std::string_view kSixelGeometryQuery = "\x1b[?2;4;0S";
// The text area's size in pixels.
inline constexpr std::string_view kTextAreaPixelsQuery = "\x1b[14t";
// DECRQSS after a 24-bit foreground: the terminal tells which colour it kept. The last SGR
// puts the colours back.
inline constexpr std::string_view kTrueColourQuery = "\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
// DECRQSS of the cursor style (DECSCUSR), to give it back at the end.
inline constexpr std::string_view kCursorStyleQuery = "\x1bP$q q\x1b\\";
// The cursor colour (OSC 12), to give it back at the end.
inline constexpr std::string_view kCursorColourQuery = "\x1b]12;?\x1b\\";
// DECRQM of the alternate screen, asked once it was switched on: whether it was.
inline constexpr std::string_view kAltScreenQuery = "\x1b[?1049$p";
// DECRQM of sixel display mode (DECSDM): terminals disagree on which of set and reset stops
// an image from scrolling, but all start scrolling, so the answer tells which one that is.
inline constexpr std::string_view kSixelScrollingQuery = "\x1b[?80$p";
// DA1. Terminals answer in order, so its reply comes last and marks the end of the replies.
inline constexpr std::string_view kDa1Query = "\x1b[c";

struct ProbeQuestions {
  bool kitty = true;
  bool version = true;
  bool sixel_geometry = true;
  bool pixels = true;
  bool colour = true;
  bool cursor_style = true;
  bool cursor_colour = true;
  bool alt_screen = true;
  bool sixel_scrolling = true;
};

// The questions asked, in the order above; DA1 always, and last.
std::string probe_query(const ProbeQuestions& questions);

struct ProbeResult {
  bool kitty = false;      // "ESC _ G i=31;OK ESC \"
  bool kitty_png = false;  // "ESC _ G i=32;OK ESC \"
  bool sixel = false;      // the DA1 reply lists attribute 4
  int width_px = 0;        // from "CSI 4 ; height ; width t"; 0 when unknown
  int height_px = 0;
  int sixel_max_width = 0;  // from "CSI ? 2 ; 0 ; width ; height S"; 0 when unknown
  int sixel_max_height = 0;
  std::string version;             // "DCS > | text ST": the text; empty when unknown
  std::optional<bool> truecolour;  // from the DECRQSS reply: the 24-bit colour was kept
  // DECSCUSR's number (0-6) in force; nullopt when unknown. An empty DECRQSS reply answers
  // the colour's question when that has no answer yet, else this one (asked after it).
  std::optional<int> cursor_style;
  bool cursor_style_answered = false;
  // The cursor colour as OSC 12 gave it ("rgb:0000/0000/0000"); empty when unknown.
  std::string cursor_colour;
  std::optional<bool> alt_screen;  // the DECRQM reply for mode 1049: it is set
  int sixel_display_mode = 0;      // DECRQM's value for mode 80: 1 set, 2 reset, 0 unknown
  bool complete = false;           // the DA1 reply has arrived: nothing more will come
  bool operator==(const ProbeResult&) const = default;
};

// Takes in one whole escape sequence the terminal sent (from ESC to its final byte or ST,
// as the key decoder cuts it out). False when it answers none of the questions: a key,
// say, or another terminal's report.
bool take_probe_reply(std::string_view reply, ProbeResult& result);

enum class GraphicsForm { kKitty, kSixel, kCells };

// Kitty if supported, else sixel, else cells. Inside tmux never kitty (tmux does not pass
// its images on), but sixel where tmux's own DA1 says it passes sixel.
GraphicsForm choose_graphics_form(const ProbeResult& probe, bool inside_tmux);

}  // namespace lumenohm

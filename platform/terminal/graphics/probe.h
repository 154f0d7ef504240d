#pragma once
// The start-up probe: what to send once, how to read the replies, and which picture form to
// use. Pure: the back end writes kProbeQuery, reads, and hands the bytes to the parser.
#include <string>
#include <string_view>

namespace lumenohm {

// A kitty graphics query (id 31), the text area size in pixels, then DA1. Terminals answer in
// order, so the DA1 reply comes last and marks the end of the replies.
inline constexpr std::string_view kProbeQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[c";

struct ProbeResult {
  bool kitty = false;     // "ESC _ G i=31;OK ESC \"
  bool sixel = false;     // the DA1 reply lists attribute 4
  int width_px = 0;       // from "CSI 4 ; height ; width t"; 0 when unknown
  int height_px = 0;
  bool complete = false;  // the DA1 reply has arrived: stop reading
  std::string leftover;   // every byte that is not one of these replies: typed keys
};

// Call it on everything read so far, until `complete` or the time is up. Only whole replies
// are taken out; any other bytes, a reply cut off at the end among them, stay in `leftover`
// in order, for the key decoder (which drops the rest of such a reply when it comes).
ProbeResult parse_probe_replies(std::string_view bytes);

enum class GraphicsForm { kKitty, kSixel, kCells };

// Kitty if supported, else sixel, else cells; inside tmux always cells, since tmux does not
// pass images through reliably.
GraphicsForm choose_graphics_form(const ProbeResult& probe, bool inside_tmux);

}  // namespace lumenohm

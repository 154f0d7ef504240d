#pragma once
// What the start-up questions and the environment make of a terminal: which questions to
// ask, how the graphics screen is shown, which colours are used. The answers may come at
// any time (or never); every function here is asked again as each one arrives.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/terminal/colour_mode.h"
#include "backends/terminal/frame_renderer.h"
#include "backends/terminal/graphics/cell_glyphs.h"
#include "backends/terminal/graphics/probe_answers.h"
#include "backends/terminal/picture_layout.h"
#include "backends/terminal/terminal_size.h"

namespace lumenohm {

// How long the graphics screen may wait, counted from the questions, for the answers that
// choose its form: long enough for a terminal at the far end of a slow ssh link. Nothing
// else ever waits for them.
inline constexpr int kProbeTimeoutMs = 300;

// What the environment says of the terminal, read once at start.
struct TerminalFacts {
  bool inside_tmux = false;
  std::optional<GraphicsForm> forced_form;  // LUMENOHM_GRAPHICS
  std::optional<CellGlyphs> forced_glyphs;  // LUMENOHM_CELLS
  bool utf8 = true;                         // the locale's character set
  bool draws_sextants = false;              // a terminal known to draw them itself
  std::optional<std::string> colorterm;     // COLORTERM and TERM, where set
  std::optional<std::string> term;
  bool inside_gnu_screen = false;  // which has no alternate screen unless told to
  // What "CSI 0 SP q" gives the cursor: the user's own style (VTE, Alacritty, Konsole, tmux)
  // or, as in xterm, rxvt-unicode and QTerminal, a blinking block.
  bool style_zero_is_default = false;
  // A setting whose value is not one of its own: a line each, for after the end.
  std::vector<std::string> setting_notes;
};

// The process ids above this one, the parent first (a stand-in in tests).
using Ancestors = std::function<std::vector<long>()>;

// Reads the facts through getenv (a stand-in in tests). Where both tmux and GNU screen are
// named (each passes the other's variable on to what runs inside it), the innermost is the
// nearer of their processes among the ancestors; failing that TERM tells ("tmux*" is tmux's,
// "screen.*" screen's); failing that it is taken for tmux.
TerminalFacts terminal_facts(const std::function<const char*(const char*)>& getenv, bool utf8,
                             const Ancestors& ancestors = {});

// LUMENOHM_GRAPHICS: "cells", "sixel" or "kitty" forces that form; anything else (unset
// included) leaves the choice to the answers.
std::optional<GraphicsForm> forced_graphics_form(const char* value);
// LUMENOHM_CELLS: "blocks" or "sextants"; anything else leaves the choice to the program.
std::optional<CellGlyphs> forced_cell_glyphs(const char* value);

// Inside tmux only DA1 and the cursor colour: tmux shows a kitty query as the pane's title,
// and answers the others itself, saying nothing of the terminal outside.
ProbeQuestions probe_questions(const TerminalFacts& facts);

// Whether an XTVERSION reply names a terminal that draws sextants itself.
bool version_draws_sextants(std::string_view version);

// The form (the forced one, unless the answers refuse it; else choose_graphics_form), the
// cell size, the sixel limit and the cell form's characters, for a terminal of `size`.
TerminalGraphics graphics_from_probe(const ProbeResult& probe, TerminalSize size,
                                     const TerminalFacts& facts);

// When the answers refuse the forced form: a line saying so, for the user. Else empty.
std::string refused_form_note(const ProbeResult& probe, const TerminalFacts& facts);

// How the cursor is given back at the end: the style (DECSCUSR's number) and colour the
// terminal said were in force. Where it did not say, the style is "CSI 0 SP q" where that
// means the user's own and a steady block (the common default) elsewhere; the colour is
// then never changed, since it cannot be given back.
CursorRestore cursor_restore(const ProbeResult& probe, const TerminalFacts& facts);

// Whether the alternate screen is in use: as the terminal answered, else not inside GNU
// screen.
bool uses_alt_screen(const ProbeResult& probe, const TerminalFacts& facts);

// The colour decision with the DECRQSS answer, as far as it has come.
ColourMode colour_mode_from_probe(const ProbeResult& probe, const TerminalFacts& facts);

// Everything the answers so far make of the terminal, as one value: what the view uses.
struct TerminalSettings {
  TerminalGraphics graphics;
  ColourMode colours = ColourMode::kAnsi16;
  CursorRestore cursor;
  bool alt_screen = true;
  std::string refused_note;  // refused_form_note
  bool operator==(const TerminalSettings&) const = default;
};
TerminalSettings terminal_settings(const ProbeResult& probe, TerminalSize size,
                                   const TerminalFacts& facts);

}  // namespace lumenohm

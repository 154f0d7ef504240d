/*
 * Turns environment variables and the terminal's replies into the choices for showing pictures,
 * cells, cursor and colours. terminal_facts reads the environment once into a plain record, and
 * the decision functions below take that record, most of them with the probe's result, and do no
 * terminal I/O themselves. In general an explicit reply beats a guess from the environment, while
 * a form the user forces stands unless a completed probe contradicts it.
 */
#include "platform/terminal/terminal_probe.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/control_sequences.h"

namespace lumenohm {

namespace {

constexpr PixelArea kDefaultSixelMax{1000, 1000};

// The leading decimal number of value, or -1.
long leading_number(const char* value) {
  // Null and the empty string give -1, which lies below every version threshold. The digit test
  // also rejects the leading blanks and signs that strtol would accept.
  if (!value || *value < '0' || *value > '9') return -1;
  return std::strtol(value, nullptr, 10);
}

bool starts_with(std::string_view s, std::string_view prefix) {
  // substr clamps the length, so a string shorter than the prefix compares unequal and does not
  // throw.
  return s.substr(0, prefix.size()) == prefix;
}

// Terminals that draw the sextants themselves, whatever the font: foot, kitty, VTE from
// 0.70 (GNOME Terminal, xfce4-terminal and others), Konsole 22.12 on.
bool environment_draws_sextants(const std::function<const char*(const char*)>& getenv) {
  const char* term = getenv("TERM");
  const std::string_view t = term ? term : "";
  if (starts_with(t, "foot") || t == "xterm-kitty" || getenv("KITTY_WINDOW_ID")) return true;
  // A VTE_VERSION of 7001 passes and 6800 does not; an unset variable gives -1 and falls through
  // to Konsole.
  if (leading_number(getenv("VTE_VERSION")) >= 7000) return true;
  return leading_number(getenv("KONSOLE_VERSION")) >= 221200;
}

std::optional<std::string> optional_string(const char* value) {
  if (!value) return std::nullopt;
  return std::string(value);
}

bool forced_form_refused(const ProbeResult& probe, const TerminalFacts& facts) {
  // An unfinished probe proves nothing, so silence never overrules the user's choice.
  if (!facts.forced_form || !probe.complete) return false;
  if (*facts.forced_form == GraphicsForm::kSixel) return !probe.sixel;
  // A missing kitty reply counts only if the question was asked.
  if (*facts.forced_form == GraphicsForm::kKitty)
    return probe_questions(facts).kitty && !probe.kitty;
  return false;
}

}  // namespace

TerminalFacts terminal_facts(const std::function<const char*(const char*)>& getenv, bool utf8) {
  TerminalFacts f;
  f.inside_tmux = getenv("TMUX") != nullptr;
  f.forced_form = forced_graphics_form(getenv("LUMENOHM_GRAPHICS"));
  f.forced_glyphs = forced_cell_glyphs(getenv("LUMENOHM_CELLS"));
  f.utf8 = utf8;
  f.draws_sextants = environment_draws_sextants(getenv);
  f.colorterm = optional_string(getenv("COLORTERM"));
  f.term = optional_string(getenv("TERM"));
  // Needs inside_tmux set above: with both variables present, tmux is taken as the one in charge.
  f.inside_gnu_screen = getenv("STY") != nullptr && !f.inside_tmux;
  const std::string_view term = f.term ? std::string_view(*f.term) : std::string_view();
  f.style_zero_is_default = f.inside_tmux || getenv("VTE_VERSION") || getenv("KONSOLE_VERSION") ||
                            starts_with(term, "alacritty");
  return f;
}

// The match is exact: "KITTY" or "kitty " counts as no choice.
std::optional<GraphicsForm> forced_graphics_form(const char* value) {
  if (!value) return std::nullopt;
  const std::string_view v = value;
  if (v == "cells") return GraphicsForm::kCells;
  if (v == "sixel") return GraphicsForm::kSixel;
  if (v == "kitty") return GraphicsForm::kKitty;
  return std::nullopt;
}

std::optional<CellGlyphs> forced_cell_glyphs(const char* value) {
  if (!value) return std::nullopt;
  const std::string_view v = value;
  if (v == "blocks") return CellGlyphs::kBlocks;
  if (v == "sextants") return CellGlyphs::kSextants;
  return std::nullopt;
}

ProbeQuestions probe_questions(const TerminalFacts& facts) {
  if (facts.inside_tmux) {
    // The values are positional, so reordering the fields of ProbeQuestions would silently change
    // which single question is asked inside tmux.
    ProbeQuestions q{false, false, false, false, false, false, true, false, false};
    return q;
  }
  return {};
}

bool version_draws_sextants(std::string_view version) {
  return starts_with(version, "foot(") || starts_with(version, "kitty(");
}

TerminalGraphics graphics_from_probe(const ProbeResult& probe, TerminalSize size,
                                     const TerminalFacts& facts) {
  TerminalGraphics g;
  // A refused form takes neither branch: g keeps its default form, and choose_graphics_form is not
  // consulted.
  if (facts.forced_form && !forced_form_refused(probe, facts)) g.form = *facts.forced_form;
  else if (!facts.forced_form) g.form = choose_graphics_form(probe, facts.inside_tmux);
  // Integer division: 800x600 pixels over 80 columns and 30 rows gives a 10x20 cell. The size
  // checks also prevent dividing by zero.
  if (probe.width_px > 0 && probe.height_px > 0 && size.columns > 0 && size.rows > 0)
    g.cell = plausible_cell({probe.width_px / size.columns, probe.height_px / size.rows});
  if (g.cell.width == 0) g.cell = cell_pixels(size, {});
  g.kitty_png = probe.kitty_png;
  // Every terminal starts with sixel scrolling on: the other state of the mode turns it off.
  if (probe.sixel_display_mode == 2) g.sixel_no_scrolling = kSixelDisplayModeSet;
  if (probe.sixel_display_mode == 1) g.sixel_no_scrolling = kSixelDisplayModeReset;
  g.sixel_max = probe.sixel_max_width > 0 ? PixelArea{probe.sixel_max_width, probe.sixel_max_height}
                                          : kDefaultSixelMax;
  // Order matters: without UTF-8 even forced glyphs give way to 7-bit ones, and forced glyphs come
  // before detection.
  if (!facts.utf8) g.glyphs = CellGlyphs::kSevenBit;
  else if (facts.forced_glyphs) g.glyphs = *facts.forced_glyphs;
  else if (facts.draws_sextants || version_draws_sextants(probe.version))
    g.glyphs = CellGlyphs::kSextants;
  return g;
}

std::string refused_form_note(const ProbeResult& probe, const TerminalFacts& facts) {
  if (!forced_form_refused(probe, facts)) return {};
  // Only sixel and kitty can be refused, so one flag is enough to pick the name.
  const bool sixel = *facts.forced_form == GraphicsForm::kSixel;
  return std::string("LUMENOHM_GRAPHICS=") + (sixel ? "sixel" : "kitty") +
         ": this terminal does not say it shows " + (sixel ? "sixel" : "kitty") +
         " images, so the picture was drawn in character cells";
}

CursorRestore cursor_restore(const ProbeResult& probe, const TerminalFacts& facts) {
  CursorRestore r;
  // The reported style wins. Otherwise 0 is used where it means the user's default, and 2, a
  // steady block, elsewhere.
  if (probe.cursor_style) r.style = *probe.cursor_style;
  else r.style = facts.style_zero_is_default ? 0 : 2;
  r.colour = probe.cursor_colour;
  return r;
}

bool uses_alt_screen(const ProbeResult& probe, const TerminalFacts& facts) {
  // A reply of false is still an answer; only the lack of one leads to the guess from the
  // environment.
  if (probe.alt_screen) return *probe.alt_screen;
  return !facts.inside_gnu_screen;
}

ColourMode colour_mode_from_probe(const ProbeResult& probe, const TerminalFacts& facts) {
  // Unset variables are passed on as null, which keeps them distinct from empty ones.
  return colour_mode_from_env(facts.colorterm ? facts.colorterm->c_str() : nullptr,
                              facts.term ? facts.term->c_str() : nullptr, probe.truecolour);
}

}  // namespace lumenohm

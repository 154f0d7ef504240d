/*
 * Turns environment variables and the terminal's replies into settings for drawing. terminal_facts
 * reads the environment into one value; the functions after it keep no state and work from those
 * facts and the replies so far, so terminal_settings can be computed afresh after each reply. A
 * forced form holds until a complete set of replies contradicts it. forced_form_refused is the
 * single test behind both the form chosen and the note to the user, which keeps the two in
 * agreement.
 */
#include "backends/terminal/terminal_probe.h"

#include <cstdlib>
#include <string_view>

#include "backends/terminal/control_sequences.h"

namespace lumenohm {

namespace {

constexpr PixelArea kDefaultSixelMax{1000, 1000};

// The leading decimal number of value, or -1.
long leading_number(const char* value) {
  // strtol alone would skip blanks, accept a sign and give 0 for plain text. Here unset, "abc" and
  // "-5" all give -1, which is below both version thresholds and equal to no real process id.
  if (!value || *value < '0' || *value > '9') return -1;
  return std::strtol(value, nullptr, 10);
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Terminals that draw the sextants themselves, whatever the font: foot, kitty, VTE from
// 0.70 (GNOME Terminal, xfce4-terminal and others), Konsole 22.12 on.
bool environment_draws_sextants(const std::function<const char*(const char*)>& getenv) {
  const char* term = getenv("TERM");
  const std::string_view t = term ? term : "";
  if (starts_with(t, "foot") || t == "xterm-kitty" || getenv("KITTY_WINDOW_ID")) return true;
  // VTE packs its version into one number: 0.70.6 is 7006 and 0.68.0 is 6800, so 7000 stands for
  // 0.70.
  if (leading_number(getenv("VTE_VERSION")) >= 7000) return true;
  return leading_number(getenv("KONSOLE_VERSION")) >= 221200;
}

std::optional<std::string> optional_string(const char* value) {
  if (!value) return std::nullopt;
  return std::string(value);
}

bool forced_form_refused(const ProbeResult& probe, const TerminalFacts& facts) {
  // Until the replies are complete, a missing capability may only be late, so nothing is refused
  // yet.
  if (!facts.forced_form || !probe.complete) return false;
  if (*facts.forced_form == GraphicsForm::kSixel) return !probe.sixel;
  // Where the kitty question was not asked, as inside tmux, silence proves nothing and the forced
  // form stands.
  if (*facts.forced_form == GraphicsForm::kKitty)
    return probe_questions(facts).kitty && !probe.kitty;
  return false;
}

// "/tmp/tmux-0/default,1234,0": tmux's server is process 1234. -1 when it does not say.
long tmux_server(std::string_view tmux) {
  const std::size_t comma = tmux.find(',');
  if (comma == std::string_view::npos) return -1;
  // The copy supplies the terminating NUL that strtol needs and a string_view does not promise.
  // From "1234,0" strtol stops at the comma and gives 1234.
  return leading_number(std::string(tmux.substr(comma + 1)).c_str());
}

// Whether GNU screen runs inside tmux, both being named: see terminal_facts.
bool screen_inside_tmux(const char* tmux, const char* sty, std::string_view term,
                        const Ancestors& ancestors) {
  const long tmux_pid = tmux_server(tmux);
  const long screen_pid = leading_number(sty);  // "1234.pts-0.host"
  if (ancestors) {
    // The list runs from the parent outwards, so the first of the two processes met is the inner
    // one. With screen 200 and tmux 100, {300, 200, 150, 100} gives true.
    for (long pid : ancestors()) {
      if (pid == screen_pid) return true;
      if (pid == tmux_pid) return false;
    }
  }
  // A bare "screen" does not count, since tmux can set that name too; only the dotted form points
  // to GNU screen.
  return starts_with(term, "screen.");
}

// One line about a setting whose value is not one of `known`; the value shown printable.
std::string unknown_setting_note(const char* name, std::string_view value, const char* known,
                                 const char* instead) {
  std::string shown;
  // The value is cut at 40 bytes and each byte outside printable ASCII becomes '?', so an escape
  // sequence in the variable does not act on the terminal when the note is printed.
  for (char c : value.substr(0, 40))
    shown +=
        static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f ? c : '?';
  if (value.size() > 40) shown += "...";
  return std::string(name) + "=" + shown + ": not one of " + known + ", so " + instead;
}

}  // namespace

TerminalFacts terminal_facts(const std::function<const char*(const char*)>& getenv, bool utf8,
                             const Ancestors& ancestors) {
  TerminalFacts f;
  f.term = optional_string(getenv("TERM"));
  // A view into f.term, so f.term must not be reassigned while this is in use.
  const std::string_view term = f.term ? std::string_view(*f.term) : std::string_view();
  const char* tmux = getenv("TMUX");
  const char* sty = getenv("STY");
  // The ancestors are looked at only when both variables are set. The !tmux test has to come
  // first, because screen_inside_tmux makes a string_view of tmux, which must not be null.
  const bool screen_innermost = sty && (!tmux || screen_inside_tmux(tmux, sty, term, ancestors));
  f.inside_tmux = tmux && !screen_innermost;
  f.inside_gnu_screen = screen_innermost;
  const char* graphics = getenv("LUMENOHM_GRAPHICS");
  f.forced_form = forced_graphics_form(graphics);
  if (graphics && *graphics && !f.forced_form)
    f.setting_notes.push_back(unknown_setting_note("LUMENOHM_GRAPHICS", graphics,
                                                   "cells, sixel or kitty",
                                                   "the terminal's answers chose the picture"));
  const char* cells = getenv("LUMENOHM_CELLS");
  f.forced_glyphs = forced_cell_glyphs(cells);
  if (cells && *cells && !f.forced_glyphs)
    f.setting_notes.push_back(unknown_setting_note("LUMENOHM_CELLS", cells, "blocks or sextants",
                                                   "the terminal chose the cell characters"));
  f.utf8 = utf8;
  f.draws_sextants = environment_draws_sextants(getenv);
  f.colorterm = optional_string(getenv("COLORTERM"));
  // Reads f.inside_tmux, so it has to come after the multiplexer has been settled.
  f.style_zero_is_default = f.inside_tmux || getenv("VTE_VERSION") || getenv("KONSOLE_VERSION") ||
                            starts_with(term, "alacritty");
  return f;
}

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
    // The flags follow the field order of ProbeQuestions; the one true is the cursor colour.
    // Reordering those fields would silently change what is asked.
    ProbeQuestions q{false, false, false, false, false, false, true, false, false};
    return q;
  }
  return {};
}

bool version_draws_sextants(std::string_view version) {
  // The parenthesis is part of the prefix, so "footer(1)" does not match.
  return starts_with(version, "foot(") || starts_with(version, "kitty(");
}

TerminalGraphics graphics_from_probe(const ProbeResult& probe, TerminalSize size,
                                     const TerminalFacts& facts) {
  TerminalGraphics g;
  // A forced form that was refused takes neither branch and leaves g.form at its default,
  // character cells.
  if (facts.forced_form && !forced_form_refused(probe, facts)) g.form = *facts.forced_form;
  else if (!facts.forced_form) g.form = choose_graphics_form(probe, facts.inside_tmux);
  // The tests for zero also guard the divisions. 800 by 600 pixels over 80 columns and 30 rows
  // gives a cell of 10 by 20.
  if (probe.width_px > 0 && probe.height_px > 0 && size.columns > 0 && size.rows > 0)
    g.cell = plausible_cell({probe.width_px / size.columns, probe.height_px / size.rows});
  // Width 0 means that no reply came or that plausible_cell turned it down; the pixel size held in
  // `size` is tried next.
  if (g.cell.width == 0) g.cell = cell_pixels(size, {});
  g.kitty_png = probe.kitty_png;
  // Every terminal starts with sixel scrolling on: the other state of the mode turns it off.
  if (probe.sixel_display_mode == 2) g.sixel_no_scrolling = kSixelDisplayModeSet;
  // In a mode report 1 means set and 2 means reset. With other values the string stays empty and
  // the mode is left alone.
  if (probe.sixel_display_mode == 1) g.sixel_no_scrolling = kSixelDisplayModeReset;
  g.sixel_max = probe.sixel_max_width > 0 ? PixelArea{probe.sixel_max_width, probe.sixel_max_height}
                                          : kDefaultSixelMax;
  // The locale comes first because it must be able to encode the characters: even forced sextants
  // give way to seven-bit ones.
  if (!facts.utf8) g.glyphs = CellGlyphs::kSevenBit;
  else if (facts.forced_glyphs) g.glyphs = *facts.forced_glyphs;
  else if (facts.draws_sextants || version_draws_sextants(probe.version))
    g.glyphs = CellGlyphs::kSextants;
  return g;
}

std::string refused_form_note(const ProbeResult& probe, const TerminalFacts& facts) {
  if (!forced_form_refused(probe, facts)) return {};
  // Only sixel and kitty can be refused, so anything but sixel is kitty here.
  const bool sixel = *facts.forced_form == GraphicsForm::kSixel;
  return std::string("LUMENOHM_GRAPHICS=") + (sixel ? "sixel" : "kitty") +
         ": this terminal does not say it shows " + (sixel ? "sixel" : "kitty") +
         " images, so the picture was drawn in character cells";
}

CursorRestore cursor_restore(const ProbeResult& probe, const TerminalFacts& facts) {
  CursorRestore r;
  if (probe.cursor_style) r.style = *probe.cursor_style;
  else r.style = facts.style_zero_is_default ? 0 : 2;
  r.colour = probe.cursor_colour;
  return r;
}

bool uses_alt_screen(const ProbeResult& probe, const TerminalFacts& facts) {
  // Tests whether an answer came, not what it was: a "no" returns here too and overrides the
  // environment.
  if (probe.alt_screen) return *probe.alt_screen;
  return !facts.inside_gnu_screen;
}

ColourMode colour_mode_from_probe(const ProbeResult& probe, const TerminalFacts& facts) {
  return colour_mode_from_env(facts.colorterm ? facts.colorterm->c_str() : nullptr,
                              facts.term ? facts.term->c_str() : nullptr, probe.truecolour);
}

TerminalSettings terminal_settings(const ProbeResult& probe, TerminalSize size,
                                   const TerminalFacts& facts) {
  return {graphics_from_probe(probe, size, facts), colour_mode_from_probe(probe, facts),
          cursor_restore(probe, facts), uses_alt_screen(probe, facts),
          refused_form_note(probe, facts)};
}

}  // namespace lumenohm

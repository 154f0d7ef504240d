#include "backends/terminal/graphics/probe_answers.h"

#include <vector>

namespace lumenohm {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kMaxPixels = 32767;  // a larger size is not a real window; treat it as unknown
constexpr std::size_t kMaxVersion = 64;

// Decimal numbers split at any of `separators`, empty ones -1; nullopt when anything else
// is there.
std::optional<std::vector<int>> numbers(std::string_view s, std::string_view separators = ";") {
  std::vector<int> out{-1};
  for (char c : s) {
    if (separators.find(c) != std::string_view::npos) {
      out.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      v = v < 0 ? c - '0' : v > 100000 ? v : v * 10 + (c - '0');  // saturate, no overflow
    } else {
      return std::nullopt;
    }
  }
  return out;
}

bool sane_size(int w, int h) { return w > 0 && h > 0 && w <= kMaxPixels && h <= kMaxPixels; }

// body: what lies between "ESC _ G" and "ESC \"; whether it says OK to the query of this id.
bool kitty_ok(std::string_view body, std::string_view id) {
  const std::size_t semi = body.find(';');
  if (semi == std::string_view::npos || body.substr(semi + 1) != "OK") return false;
  std::string_view keys = body.substr(0, semi);
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    if (keys.substr(0, comma) == id) return true;
    keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
  }
  return false;
}

bool take_csi(std::string_view params, char final, ProbeResult& out) {
  if (final == 'c' && !params.empty() && params[0] == '?') {
    const auto n = numbers(params.substr(1));
    if (!n) return false;
    // The first number is the terminal's class; the features follow it.
    for (std::size_t i = 1; i < n->size(); ++i)
      if ((*n)[i] == 4) out.sixel = true;
    out.complete = true;
    return true;
  }
  if (final == 't') {
    const auto n = numbers(params);
    if (!n || n->size() != 3 || (*n)[0] != 4) return false;
    const int h = (*n)[1];
    const int w = (*n)[2];
    out.width_px = sane_size(w, h) ? w : 0;
    out.height_px = sane_size(w, h) ? h : 0;
    return true;
  }
  if (final == 'y' && params.size() > 2 && params[0] == '?' && params.back() == '$') {
    // DECRQM: "? mode ; value $ y"; 1 set, 3 permanently set, others not.
    const auto n = numbers(params.substr(1, params.size() - 2));
    if (!n || n->size() != 2) return false;
    if ((*n)[0] == 1049) out.alt_screen = (*n)[1] == 1 || (*n)[1] == 3;
    else if ((*n)[0] == 80) out.sixel_display_mode = (*n)[1] == 1 || (*n)[1] == 2 ? (*n)[1] : 0;
    else return false;
    return true;
  }
  if (final == 'S' && !params.empty() && params[0] == '?') {
    // "? 2 ; status ; width ; height": status 0 is success; others say nothing of the size.
    const auto n = numbers(params.substr(1));
    if (!n || n->size() < 2 || (*n)[0] != 2) return false;
    if ((*n)[1] == 0 && n->size() == 4 && sane_size((*n)[2], (*n)[3])) {
      out.sixel_max_width = (*n)[2];
      out.sixel_max_height = (*n)[3];
    }
    return true;
  }
  return false;
}

// Whether the SGR parameters name the foreground 1,2,3 in 24 bits, in any of the forms
// terminals give it back: "38:2::1:2:3", "38:2:1:2:3" or "38;2;1;2;3".
bool keeps_true_colour(std::string_view sgr) {
  const auto n = numbers(sgr, ";:");
  if (!n) return false;
  const std::vector<int>& v = *n;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i] != 38 || v[i + 1] != 2) continue;
    std::size_t j = i + 2;
    if (j < v.size() && v[j] == -1) ++j;  // the colon form's empty colour-space id
    if (j + 2 < v.size() && v[j] == 1 && v[j + 1] == 2 && v[j + 2] == 3) return true;
  }
  return false;
}

// A DCS reply: "ESC P body ESC \".
bool take_dcs(std::string_view body, ProbeResult& out) {
  if (body.substr(0, 2) == ">|") {
    std::string text;
    for (char c : body.substr(2, kMaxVersion))
      if (c >= 0x20 && c <= 0x7e) text += c;
    out.version = text;
    return true;
  }
  // DECRQSS: "1 $ r" with the setting, "0 $ r" for a request it does not know. Terminals
  // disagree on which digit means what, so only the setting itself counts.
  if (body.size() >= 3 && (body[0] == '0' || body[0] == '1') && body.substr(1, 2) == "$r") {
    std::string_view setting = body.substr(3);
    if (!setting.empty() && setting.back() == 'm') {
      setting.remove_suffix(1);
      out.truecolour = keeps_true_colour(setting);
    } else if (setting.size() == 3 && setting.substr(1) == " q" && setting[0] >= '0' &&
               setting[0] <= '6') {
      out.cursor_style = setting[0] - '0';
      out.cursor_style_answered = true;
    } else if (setting.empty()) {
      if (!out.truecolour) out.truecolour = false;
      else out.cursor_style_answered = true;
    } else {
      return false;  // the answer to another question
    }
    return true;
  }
  return false;
}

// An OSC 12 reply's colour: "rgb:" and hex digits with slashes, nothing else.
bool take_cursor_colour(std::string_view body, ProbeResult& out) {
  if (body.substr(0, 3) != "12;") return false;
  const std::string_view colour = body.substr(3);
  if (colour.size() < 5 || colour.size() > 32 || colour.substr(0, 4) != "rgb:") return false;
  for (char c : colour.substr(4))
    if (!(c == '/' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  out.cursor_colour = std::string(colour);
  return true;
}

// The body of a string sequence "ESC x body ESC \", or nullopt.
std::optional<std::string_view> string_body(std::string_view reply, char kind) {
  if (reply.size() < 4 || reply[1] != kind || reply.substr(reply.size() - 2) != "\x1b\\")
    return std::nullopt;
  return reply.substr(2, reply.size() - 4);
}

}  // namespace

std::string probe_query(const ProbeQuestions& q) {
  std::string out;
  if (q.kitty) out += kKittyQuery;
  if (q.version) out += kVersionQuery;
  if (q.sixel_geometry) out += kSixelGeometryQuery;
  if (q.pixels) out += kTextAreaPixelsQuery;
  if (q.colour) out += kTrueColourQuery;
  if (q.cursor_style) out += kCursorStyleQuery;
  if (q.cursor_colour) out += kCursorColourQuery;
  if (q.alt_screen) out += kAltScreenQuery;
  if (q.sixel_scrolling) out += kSixelScrollingQuery;
  out += kDa1Query;
  return out;
}

bool take_probe_reply(std::string_view reply, ProbeResult& out) {
  if (reply.size() < 3 || reply[0] != kEsc) return false;
  if (reply[1] == '[') {
    const char final = reply.back();
    const std::string_view params = reply.substr(2, reply.size() - 3);
    for (char c : params)
      if (c < 0x20 || c > 0x3f) return false;
    return take_csi(params, final, out);
  }
  if (const auto apc = string_body(reply, '_')) {
    if (apc->empty() || apc->front() != 'G') return false;
    for (char c : *apc)
      if (c < 0x20 || c > 0x7e) return false;
    if (kitty_ok(apc->substr(1), "i=31")) out.kitty = true;
    if (kitty_ok(apc->substr(1), "i=32")) out.kitty_png = true;
    return true;  // any graphics reply, an error too, is a reply and not a key
  }
  if (const auto dcs = string_body(reply, 'P')) return take_dcs(*dcs, out);
  if (reply[1] == ']') {
    // OSC replies end with ST or, as many terminals send them, BEL.
    std::string_view body = reply.substr(2);
    if (body.ends_with("\x1b\\")) body.remove_suffix(2);
    else if (body.ends_with('\a')) body.remove_suffix(1);
    else return false;
    return take_cursor_colour(body, out);
  }
  return false;
}

GraphicsForm choose_graphics_form(const ProbeResult& probe, bool inside_tmux) {
  if (probe.kitty && !inside_tmux) return GraphicsForm::kKitty;
  if (probe.sixel) return GraphicsForm::kSixel;
  return GraphicsForm::kCells;
}

}  // namespace lumenohm

#include "backends/terminal/frame_renderer.h"

#include <vector>

#include "backends/terminal/control_sequences.h"
#include "pc/cp437.h"
#include "pc/palette.h"

namespace lumenohm {

constinit const std::string_view kFrameRendererReset = kAsciiCharset;

namespace {

// Controls (C0, DEL, C1), surrogates and non-characters past Unicode never reach the
// terminal: they would be obeyed rather than shown.
char32_t printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
    return U' ';
  return c;
}

std::size_t encoded_length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// A short relative move, e.g. "\x1b[3C"; n >= 1.
void append_move(std::string& out, int n, char final_byte) {
  out += kCsi;
  if (n != 1) append_number(out, n);
  out += final_byte;
}

std::size_t move_cost(int n) { return n == 1 ? 3 : n < 10 ? 4 : 5; }

void append_hex_byte(std::string& out, int v) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[(v >> 4) & 15];
  out += kDigits[v & 15];
}

std::vector<std::string_view> wrap_words(std::string_view text, int width) {
  std::vector<std::string_view> lines;
  const auto w = static_cast<std::size_t>(width < 1 ? 1 : width);
  while (!text.empty()) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t cut = text.size();
    if (cut > w) {
      cut = text.rfind(' ', w);
      if (cut == std::string_view::npos || cut == 0) cut = w;  // one word longer than a line
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(cut);
  }
  return lines;
}

}  // namespace

void FrameRenderer::invalidate() {
  valid_ = false;
  row_ = column_ = 0;
  fg_ = bg_ = -1;
  cursor_visible_ = -1;
  cursor_shape_ = -1;
  cursor_colour_ = kCursorColourUnknown;
}

void FrameRenderer::set_colour_mode(ColourMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  invalidate();
}

FrameRenderer::Glyph FrameRenderer::glyph(const FrameCell& cell) const {
  const char32_t c = printable(cell.ch);
  if (charset_ == Charset::kUtf8) return {c, false, cell.fg, cell.bg, cell.bold, cell.underline};
  const SevenBitGlyph g = seven_bit_glyph(c);
  const auto ch = static_cast<char32_t>(g.ch);
  if (g.inverse) return {ch, g.line_drawing, cell.bg, cell.fg, cell.bold, cell.underline};
  return {ch, g.line_drawing, cell.fg, cell.bg, cell.bold, cell.underline};
}

void FrameRenderer::append_glyph(const Glyph& g, std::string& out) {
  set_line_drawing(g.line_drawing, out);
  if (charset_ == Charset::kUtf8) append_utf8(out, g.ch);
  else out += static_cast<char>(g.ch);
}

void FrameRenderer::set_colours(int fg, int bg, std::string& out) {
  append_sgr(out, mode_, fg == fg_ ? -1 : fg, bg == bg_ ? -1 : bg);
  fg_ = fg;
  bg_ = bg;
}

void FrameRenderer::set_attributes(bool bold, bool underline, std::string& out) {
  if (bold != bold_) out += bold ? kBold : kNormalIntensity;
  if (underline != underline_) out += underline ? kUnderlined : kNotUnderlined;
  bold_ = bold;
  underline_ = underline;
}

void FrameRenderer::set_line_drawing(bool on, std::string& out) {
  if (on == line_drawing_) return;
  out += on ? kLineDrawingCharset : kAsciiCharset;
  line_drawing_ = on;
}

void FrameRenderer::put_cell(const FrameCell& cell, int columns, std::string& out) {
  const Glyph g = glyph(cell);
  set_colours(g.fg, g.bg, out);
  set_attributes(g.bold, g.underline, out);
  append_glyph(g, out);
  // After the frame's last column the cursor is at the next column of a wider terminal,
  // or stays put on one just as wide: unknown, so the next cell moves there explicitly.
  column_ = column_ >= 1 && column_ < columns ? column_ + 1 : 0;
}

void FrameRenderer::move_to(int row, int column, const Frame& frame, std::string& out) {
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ > 0) {
    if (column > column_) {
      // Re-sending a few unchanged cells can be cheaper than a move, if neither a colour nor
      // the character set changes.
      const int gap = column - column_;
      std::size_t cost = 0;
      bool same_state = true;
      for (int k = column_; k < column && same_state; ++k) {
        const Glyph g = glyph(frame.at(row, k));
        same_state = g.fg == fg_ && g.bg == bg_ && g.line_drawing == line_drawing_ &&
                     g.bold == bold_ && g.underline == underline_;
        cost += encoded_length(g.ch);
      }
      if (same_state && cost <= move_cost(gap)) {
        for (int k = column_; k < column; ++k) append_glyph(glyph(frame.at(row, k)), out);
      } else {
        append_move(out, gap, 'C');
      }
    } else {
      append_move(out, column_ - column, 'D');
    }
  } else {
    out += kCsi;
    append_number(out, row);
    if (column != 1) {
      out += ';';
      append_number(out, column);
    }
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

void FrameRenderer::set_cursor_restore(const CursorRestore& restore) {
  if (restore.colour != restore_.colour) {
    // What the terminal shows now was set against the old colour, if any.
    if (cursor_colour_ != kCursorColourDefault) cursor_colour_ = kCursorColourUnknown;
  }
  restore_ = restore;
}

std::string FrameRenderer::cursor_restore_bytes() const {
  std::string out;
  if (style_changed_) {
    out += kCsi;
    append_number(out, restore_.style);
    out += " q";
  }
  if (colour_changed_ && !restore_.colour.empty()) {
    out += kCursorColourSet;
    out += restore_.colour;
    out += kSt;
  }
  return out;
}

void FrameRenderer::set_cursor_colour(int pc, std::string& out) {
  if (pc == cursor_colour_ || restore_.colour.empty()) return;
  if (pc == kCursorColourDefault) {
    out += kCursorColourSet;
    out += restore_.colour;
    out += kSt;
  } else {
    colour_changed_ = true;
    const Rgb c = kPalette[pc & 15];
    out += kCursorColourSet;
    out += "rgb:";
    append_hex_byte(out, c.r);
    out += '/';
    append_hex_byte(out, c.g);
    out += '/';
    append_hex_byte(out, c.b);
    out += kSt;
  }
  cursor_colour_ = pc;
}

void FrameRenderer::show_cursor(const Frame& frame, std::string& out) {
  move_to(frame.cursor_row, frame.cursor_column, frame, out);
  const int shape = frame.cursor_shape == CursorShape::kBlock ? 2 : 4;
  if (cursor_shape_ != shape) {
    out += kCsi;
    append_number(out, shape);
    out += " q";
    cursor_shape_ = shape;
    style_changed_ = true;
  }
  // The terminal's own cursor colour may vanish on the entry's background (black on the
  // blue boxes): draw it in the text colour it stands on, as the PC does.
  set_cursor_colour(glyph(frame.at(frame.cursor_row, frame.cursor_column)).fg, out);
  if (cursor_visible_ != 1) {
    out += kShowCursor;
    cursor_visible_ = 1;
  }
}

void FrameRenderer::hide_cursor(std::string& out) {
  if (cursor_visible_ != 0) {
    out += kHideCursor;
    cursor_visible_ = 0;
  }
  set_cursor_colour(kCursorColourDefault, out);
}

void FrameRenderer::render(const Frame& frame, std::string& out) {
  const std::size_t start = out.size();
  out += kSyncBegin;
  const std::size_t body = out.size();
  const bool full = redraws_all(frame);
  if (full) {
    // Hidden while the whole screen is drawn, so it does not race across it. G0 may have
    // been left as line drawing by whatever ran before.
    out += kResetAttributes;
    out += kAsciiCharset;
    out += kHideCursor;
    out += kCursorHome;
    out += kEraseDisplay;
    row_ = column_ = 1;
    fg_ = bg_ = -1;
    cursor_visible_ = 0;
    line_drawing_ = false;
    bold_ = underline_ = false;
  }
  if (!frame.cursor_shown) hide_cursor(out);
  for (int r = 1; r <= frame.rows; ++r) {
    for (int k = 1; k <= frame.columns; ++k) {
      const FrameCell& cell = frame.at(r, k);
      if (!full && cell == last_.at(r, k)) continue;
      move_to(r, k, frame, out);
      put_cell(cell, frame.columns, out);
    }
  }
  // Whatever is written after the frame (an image, the restore) finds G0 as ASCII.
  set_line_drawing(false, out);
  if (frame.cursor_shown) show_cursor(frame, out);
  last_ = frame;
  valid_ = true;
  if (out.size() == body) out.resize(start);
  else out += kSyncEnd;
}

void FrameRenderer::append_text(std::string_view text, std::string& out) const {
  if (charset_ == Charset::kUtf8) {
    out += text;
    return;
  }
  // Each UTF-8 sequence becomes one '?': its bytes would be read as Latin-1 or C1 controls.
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) out += c;
    else if (b >= 0xC0) out += '?';
  }
}

void FrameRenderer::render_notice(std::string_view text, int width, int height, std::string& out) {
  invalidate();
  out += kSyncBegin;
  out += kResetAttributes;
  bold_ = underline_ = false;
  out += kAsciiCharset;
  out += kHideCursor;
  out += kCursorHome;
  out += kEraseDisplay;
  int row = 1;
  for (std::string_view line : wrap_words(text, width)) {
    if (row > height) break;
    out += kCsi;
    append_number(out, row);
    out += 'H';
    append_text(line, out);
    ++row;
  }
  cursor_visible_ = 0;
  hide_cursor(out);
  out += kSyncEnd;
}

}  // namespace lumenohm

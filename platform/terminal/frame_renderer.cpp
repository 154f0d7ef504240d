#include "platform/terminal/frame_renderer.h"

#include <vector>

#include "platform/cp437.h"

namespace lumenohm {

namespace {

// Controls (C0, DEL, C1), surrogates and non-characters past Unicode never reach the
// terminal: they would be obeyed rather than shown.
char32_t printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
    return U' ';
  return c;
}

std::size_t utf8_length(char32_t c) {
  c = printable(c);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

// A short relative move, e.g. "\x1b[3C"; n >= 1.
void append_move(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final_byte;
}

std::size_t move_cost(int n) { return n == 1 ? 3 : n < 10 ? 4 : 5; }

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
}

void FrameRenderer::set_colours(int fg, int bg, std::string& out) {
  append_sgr(out, mode_, fg == fg_ ? -1 : fg, bg == bg_ ? -1 : bg);
  fg_ = fg;
  bg_ = bg;
}

void FrameRenderer::put_cell(const FrameCell& cell, int columns, std::string& out) {
  set_colours(cell.fg, cell.bg, out);
  append_utf8(out, printable(cell.ch));
  // After the frame's last column the cursor is at the next column of a wider terminal,
  // or stays put on one just as wide: unknown, so the next cell moves there explicitly.
  column_ = column_ >= 1 && column_ < columns ? column_ + 1 : 0;
}

void FrameRenderer::move_to(int row, int column, const Frame& frame, std::string& out) {
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ > 0) {
    if (column > column_) {
      // Re-sending a few unchanged cells can be cheaper than a move, if no colour changes.
      const int gap = column - column_;
      std::size_t cost = 0;
      bool same_colours = true;
      for (int k = column_; k < column && same_colours; ++k) {
        const FrameCell& c = frame.at(row, k);
        same_colours = c.fg == fg_ && c.bg == bg_;
        cost += utf8_length(c.ch);
      }
      if (same_colours && cost <= move_cost(gap)) {
        for (int k = column_; k < column; ++k) append_utf8(out, printable(frame.at(row, k).ch));
      } else {
        append_move(out, gap, 'C');
      }
    } else {
      append_move(out, column_ - column, 'D');
    }
  } else {
    out += "\x1b[";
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

void FrameRenderer::render(const Frame& frame, std::string& out) {
  const bool full = redraws_all(frame);
  if (full) {
    // Hidden while the whole screen is drawn, so it does not race across it.
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    row_ = column_ = 1;
    fg_ = bg_ = -1;
    cursor_visible_ = 0;
  } else if (!frame.cursor_shown && cursor_visible_ != 0) {
    out += "\x1b[?25l";
    cursor_visible_ = 0;
  }
  for (int r = 1; r <= frame.rows; ++r) {
    for (int k = 1; k <= frame.columns; ++k) {
      const FrameCell& cell = frame.at(r, k);
      if (!full && cell == last_.at(r, k)) continue;
      move_to(r, k, frame, out);
      put_cell(cell, frame.columns, out);
    }
  }
  if (frame.cursor_shown) {
    move_to(frame.cursor_row, frame.cursor_column, frame, out);
    const int shape = frame.cursor_shape == CursorShape::kBlock ? 2 : 4;
    if (cursor_shape_ != shape) {
      out += "\x1b[";
      append_number(out, shape);
      out += " q";
      cursor_shape_ = shape;
    }
    if (cursor_visible_ != 1) {
      out += "\x1b[?25h";
      cursor_visible_ = 1;
    }
  }
  last_ = frame;
  valid_ = true;
}

void FrameRenderer::render_notice(std::string_view text, int width, int height,
                                  std::string& out) {
  invalidate();
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  int row = 1;
  for (std::string_view line : wrap_words(text, width)) {
    if (row > height) break;
    out += "\x1b[";
    append_number(out, row);
    out += 'H';
    out += line;
    ++row;
  }
  cursor_visible_ = 0;
}

}  // namespace lumenohm

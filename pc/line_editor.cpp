/*
 * Keeps an entry as a string plus the screen cell of each character, and turns one key at a time
 * into an edit, a partial redraw and a cursor move. Layout is lazy: a cell is assigned when a
 * character first needs it, and that is when the window may scroll. Cells outlive deletions, so
 * blanking and retyping reuse them.
 */
#include "pc/line_editor.h"

#include <algorithm>

#include "pc/pc_keys.h"

namespace lumenohm {

LineEditor::LineEditor(Screen& screen)
    : screen_(screen), start_{screen.cursor_row(), screen.cursor_column()} {
  place_cursor();
}

LineEditor::Pos LineEditor::cell_of(std::size_t index) {
  while (cells_.size() <= index) {
    // The first cell is derived from an imaginary one just left of start_, so it lands on start_
    // itself.
    const Pos prev = cells_.empty() ? Pos{start_.row, start_.column - 1} : cells_.back();
    if (prev.column < kColumns) {
      cells_.push_back({prev.row, prev.column + 1});
      continue;
    }
    if (prev.row < screen_.window_bottom()) {
      cells_.push_back({prev.row + 1, 1});
      continue;
    }
    // Past the end of the window's bottom row (or of the last row): the window scrolls and
    // everything already laid out inside it moves up with the text.
    screen_.scroll_window();
    const int bottom = screen_.window_bottom();
    // Rows below the window do not move. Without this shift later redraws would hit the wrong
    // rows; a row that drops below 1 has left the top of the screen.
    for (Pos& p : cells_)
      if (p.row <= bottom) --p.row;
    if (start_.row <= bottom) --start_.row;
    cells_.push_back({bottom, 1});
  }
  return cells_[index];
}

LineEditor::Pos LineEditor::cursor_pos(std::size_t index) const {
  if (index < cells_.size()) return cells_[index];
  if (index == 0) return start_;
  // This can be column 81: six characters from column 75 put the cursor there, and the wrap waits
  // for the seventh.
  return {cells_[index - 1].row, cells_[index - 1].column + 1};
}

void LineEditor::redraw_from(std::size_t index) {
  // Runs to the longer of the new and the drawn text, so a deleted tail is blanked: deleting the b
  // of "abcd" writes c and d to cells 1 and 2 and a space to cell 3.
  for (std::size_t i = index; i < std::max(text_.size(), drawn_); ++i) {
    const Pos p = i < text_.size() ? cell_of(i) : cells_[i];
    if (p.row >= 1)  // scrolled off the top
      screen_.put_char(p.row, p.column,
                       i < text_.size() ? static_cast<std::uint8_t>(text_[i]) : ' ');
  }
  drawn_ = text_.size();
}

void LineEditor::place_cursor() {
  const Pos p = cursor_pos(cursor_);
  screen_.set_cursor(std::max(p.row, 1), p.column);
}

LineEditor::Outcome LineEditor::handle(const Key& key) {
  Outcome outcome = Outcome::kEditing;
  if (key.code == 0) {
    switch (key.scan) {
      // Subtracts 1 or 0, so the unsigned index cannot wrap below zero.
      case kScanLeft: cursor_ -= cursor_ > 0; break;
      case kScanRight: cursor_ += cursor_ < text_.size(); break;
      case kScanHome: cursor_ = 0; break;
      case kScanEnd: cursor_ = text_.size(); break;
      case kScanIns: insert_ = !insert_; break;
      case kScanDel:
        if (cursor_ < text_.size()) {
          text_.erase(cursor_, 1);
          redraw_from(cursor_);
        }
        break;
      default: break;
    }
  } else if (key.code == kKeyEnter.code) {
    cursor_ = text_.size();
    outcome = Outcome::kEnter;
  } else if (key.code == kKeyBackspace.code) {
    if (cursor_ > 0) {
      text_.erase(--cursor_, 1);
      redraw_from(cursor_);
    }
  } else if (key.code == kKeyEscape.code) {
    text_.clear();
    cursor_ = 0;
    redraw_from(0);
  } else if (key.code >= 32 && key.code != 127) {
    const char ch = static_cast<char>(key.code);
    if (cursor_ < text_.size() && !insert_) {
      text_[cursor_] = ch;
    } else if (text_.size() >= kMaxEntryLength) {
      // Returns before any change to text or cursor. Overwriting at the end of the text appends,
      // so it meets this limit too.
      return Outcome::kBell;
    } else {
      text_.insert(cursor_, 1, ch);
    }
    redraw_from(cursor_++);
  }
  place_cursor();
  return outcome;
}

}  // namespace lumenohm

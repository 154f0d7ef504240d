#pragma once
// The line editor of read_entry: echoes an entry at the screen's cursor and edits it.
// Overwrite mode (Ins toggles insert), Backspace, Del, Left, Right, Home, End, Esc erases,
// at most 255 characters. Text past column 80 wraps and may scroll the window.
#include <string>
#include <vector>

#include "pc/device.h"
#include "pc/screen.h"

namespace lumenohm {

inline constexpr std::size_t kMaxEntryLength = 255;

class LineEditor {
 public:
  enum class Outcome { kEditing, kBell, kEnter };

  // Starts an empty entry at the screen's cursor.
  explicit LineEditor(Screen& screen);

  Outcome handle(const Key& key);
  // The entry as typed, in code-page-437 codes. After Enter the cursor stands after it.
  const std::string& text() const { return text_; }
  bool insert_mode() const { return insert_; }

 private:
  struct Pos {
    int row, column;
  };
  Pos cell_of(std::size_t index);           // lays out (and may scroll) as far as index
  Pos cursor_pos(std::size_t index) const;  // where the cursor shows before index
  void redraw_from(std::size_t index);
  void place_cursor();

  Screen& screen_;
  Pos start_;
  std::vector<Pos> cells_;  // screen cell of each character position laid out so far
  std::size_t drawn_ = 0;   // characters on screen, including ones since deleted
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace lumenohm

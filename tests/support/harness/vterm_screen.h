#pragma once
// For tests: a real terminal emulator (libvterm) in the test process. Feed it what a
// program writes; read back characters, colours and the terminal's modes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace lumenohm::testing {

struct VtColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool is_default = false;  // never set by SGR
  int index = -1;           // the palette entry when set by an indexed SGR, else -1
  bool operator==(const VtColour&) const = default;
};

struct VtCell {
  std::string text;  // UTF-8, "" for an empty cell
  VtColour fg;
  VtColour bg;
};

class VtScreen {
 public:
  VtScreen(int rows, int columns);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  // APC strings (kitty graphics) are taken out and kept, as a terminal would swallow them:
  // libvterm 0.1 does not know them and would print their bodies.
  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  // What the terminal answers (to DA1 and the like), taken out; a harness sends it back.
  std::string take_replies();

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // 1-based row and column.
  VtCell cell(int row, int column) const;
  // The row's text, empty cells as blanks, all columns.
  std::string row_text(int row) const;

  bool alt_screen() const { return alt_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  int cursor_row() const;                             // 1-based
  int cursor_column() const;
  int bells() const { return bells_; }
  // The bodies of the APC strings received so far (what lies between "ESC _" and "ESC \").
  const std::vector<std::string>& apc_strings() const { return apc_strings_; }

  // Reached from libvterm's C callbacks only.
  static int on_settermprop_thunk(VtScreen* self, int prop, const void* value);
  static void on_bell_thunk(VtScreen* self);
  static void on_output_thunk(VtScreen* self, const char* bytes, std::size_t size);

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
  int bells_ = 0;
  std::string replies_;
  enum class Apc { kNone, kEscape, kBody, kBodyEscape };
  Apc apc_ = Apc::kNone;
  std::vector<std::string> apc_strings_;
};

}  // namespace lumenohm::testing

/*
 * Feeds a program's output to libvterm and reads the resulting screen back. Bytes enter through
 * feed(), which takes APC strings out before libvterm parses the rest; while it parses, its C
 * callbacks forward mode changes, bells and replies to static functions that update the VtScreen
 * passed as the user pointer. Replies pile up until take_replies() collects them. Rows and columns
 * count from 1 for callers and from 0 inside libvterm.
 */
#include "tests/support/harness/vterm_screen.h"

#include <vterm.h>

#include "pc/cp437.h"

namespace lumenohm::testing {

namespace {

// The default and index marks are read first, since the conversion overwrites c with plain RGB and
// drops them. c is a copy, so the caller's cell keeps its colour.
VtColour convert(const VTermScreen* screen, VTermColor c) {
  VtColour out;
  out.is_default = VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (VTERM_COLOR_IS_INDEXED(&c)) out.index = c.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &c);
  out.r = c.rgb.red;
  out.g = c.rgb.green;
  out.b = c.rgb.blue;
  return out;
}

int settermprop(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<VtScreen*>(user);
  return VtScreen::on_settermprop_thunk(self, prop, value);
}

int bell(void* user) {
  VtScreen::on_bell_thunk(static_cast<VtScreen*>(user));
  return 1;
}

void output(const char* bytes, size_t len, void* user) {
  VtScreen::on_output_thunk(static_cast<VtScreen*>(user), bytes, len);
}

// Filled by position: settermprop is the fourth member and bell the fifth.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, settermprop, bell, nullptr, nullptr, nullptr,
};

}  // namespace

int VtScreen::on_settermprop_thunk(VtScreen* self, int prop, const void* value) {
  const auto* v = static_cast<const VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN: self->alt_screen_ = v->boolean != 0; break;
    case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = v->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE: self->cursor_shape_ = v->number; break;
    default: break;
  }
  // 1 accepts the property, ignored ones included; on 0 libvterm would not store the new value.
  return 1;
}

void VtScreen::on_bell_thunk(VtScreen* self) { ++self->bells_; }

void VtScreen::on_output_thunk(VtScreen* self, const char* bytes, std::size_t size) {
  self->replies_.append(bytes, size);
}

VtScreen::VtScreen(int rows, int columns)
    : vt_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vt_)),
      rows_(rows),
      columns_(columns) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, output, this);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this libvterm refuses the switch to the alternate screen and alt_screen_ stays false.
  // The reset comes after the callbacks are set, so the initial cursor properties reach this
  // object.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtScreen::~VtScreen() { vterm_free(vt_); }

void VtScreen::feed(std::string_view bytes) {
  std::string pass;
  pass.reserve(bytes.size());
  for (char c : bytes) {
    switch (apc_) {
      case Apc::kNone:
        if (c == '\x1b') apc_ = Apc::kEscape;
        else pass += c;
        break;
      case Apc::kEscape:
        if (c == '_') {
          apc_ = Apc::kBody;
          apc_strings_.emplace_back();
        } else {
          pass += '\x1b';
          if (c != '\x1b') {  // a second ESC may yet start an APC
            pass += c;
            apc_ = Apc::kNone;
          }
        }
        break;
      case Apc::kBody:
        if (c == '\x1b') apc_ = Apc::kBodyEscape;
        else apc_strings_.back() += c;
        break;
      case Apc::kBodyEscape:
        // ST ends the string; any other ESC sequence ends it too and is read as such.
        if (c == '\\') {
          apc_ = Apc::kNone;
        } else if (c == '_') {
          apc_ = Apc::kBody;
          apc_strings_.emplace_back();
        } else if (c == '\x1b') {
          apc_ = Apc::kEscape;
        } else {
          pass += '\x1b';
          pass += c;
          apc_ = Apc::kNone;
        }
        break;
    }
  }
  vterm_input_write(vt_, pass.data(), pass.size());
  vterm_screen_flush_damage(screen_);
}

void VtScreen::resize(int rows, int columns) {
  // columns_ has to follow libvterm's size, as row_text() walks it.
  vterm_set_size(vt_, rows, columns);
  rows_ = rows;
  columns_ = columns;
}

std::string VtScreen::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

VtCell VtScreen::cell(int row, int column) const {
  VTermScreenCell c{};
  VtCell out;
  // Outside the grid the result is a default VtCell, with empty text.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c)) return out;
  // A cell holds a base character and its combining ones, ended by 0 unless the array is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
    append_utf8(out.text, c.chars[i]);
  out.fg = convert(screen_, c.fg);
  out.bg = convert(screen_, c.bg);
  return out;
}

// Characters may take several UTF-8 bytes, so an offset in this string is not a column.
std::string VtScreen::row_text(int row) const {
  std::string out;
  for (int k = 1; k <= columns_; ++k) {
    const std::string t = cell(row, k).text;
    out += t.empty() ? " " : t;
  }
  return out;
}

int VtScreen::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtScreen::cursor_column() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace lumenohm::testing

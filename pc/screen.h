#pragma once
// The emulated PC screen: text cells, the 640x480 raster, mode, cursor and colours.
// A plain in-memory model: no I/O, nothing about terminals. Every operation takes any
// coordinates: reads off the screen give a blank cell or colour 0, writes there do nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pc/cell_symbol.h"
#include "pc/pc_colours.h"

namespace lumenohm {

inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

inline constexpr int kTextMode = 0;
inline constexpr int kGraphicsMode = 12;

// One character cell. In text mode every cell is a character; on the graphics screen a cell
// is a character only while `glyph` is set (printed there and not drawn over since), and has
// a symbol for its pixels while `symbol` is set (marked and not drawn or printed over since).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = kLightGrey;  // the character's colour, or the symbol's
  std::uint8_t bg = kBlack;      // 0-7: what the cell shows, or the symbol's inside colour
  bool glyph = false;
  CellSymbol symbol = CellSymbol::kNone;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  int mode() const { return mode_; }
  int rows() const { return mode_ == kGraphicsMode ? kGraphicsRows : kTextRows; }
  int window_bottom() const { return rows() - 1; }  // the last row lies outside the window

  // 1-based row and column, rows up to rows().
  bool on_screen(int row, int column) const {
    return row >= 1 && row <= rows() && column >= 1 && column <= kColumns;
  }
  const Cell& cell(int row, int column) const;
  static bool on_raster(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
  std::uint8_t pixel(int x, int y) const {
    return on_raster(x, y) && raster_ ? (*raster_)[static_cast<std::size_t>(y) * kWidth + x] : 0;
  }
  // All kWidth x kHeight pixels, 0 where nothing was drawn.
  const std::vector<std::uint8_t>& raster() const {
    if (!raster_) raster_ = std::make_shared<std::vector<std::uint8_t>>(kRasterSize, 0);
    return *raster_;
  }

  // Cursor: column kColumns + 1 means "waiting" after the last column.
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // True while a line is being entered; insert_mode picks the cursor shape.
  bool cursor_shown() const { return cursor_shown_; }
  bool insert_mode() const { return insert_mode_; }
  // Where the line being entered began (the cursor's place when it was shown), and a count of
  // the entries begun, so a reader of the screen can tell a new entry from one being typed.
  int entry_row() const { return entry_row_; }
  int entry_column() const { return entry_column_; }
  std::uint64_t entries() const { return entries_; }

  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Bumped by every change, so a presenter can skip an unchanged screen.
  std::uint64_t revision() const { return revision_; }

  // --- mutation, used by the console and graphics operations ---
  void reset(int mode);  // blank screen, cursor (1,1); the graphics mode draws in 15
  void set_colors(int fg, int bg);
  void set_cursor(int row, int column);
  void show_cursor(bool shown, bool insert);
  void put_char(int row, int column, std::uint8_t ch);  // in the current colours
  void blank_rows(int first, int last);  // in the current colours; the rows on the screen
  void scroll_window();                  // rows 1..window_bottom up by one, new bottom row blank
  void set_pixel(int x, int y, int colour);  // clears the cell's glyph and symbol
  // Graphics mode: what the cell's pixels stand for, in the current colours.
  void mark_cell(int row, int column, CellSymbol symbol);
  void clear_raster(int colour);

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void touch() { ++revision_; }
  void blank_cell(Cell& c) const;
  // The raster is allocated at its first use, and a copy of the screen shares it until one
  // of them draws: a text screen, and the copy a presenter keeps of the screen it showed,
  // then cost no 300 KB of pixels of their own.
  static constexpr std::size_t kRasterSize = static_cast<std::size_t>(kWidth) * kHeight;
  std::vector<std::uint8_t>& writable_raster();

  int mode_ = kTextMode;
  std::vector<Cell> cells_;
  mutable std::shared_ptr<std::vector<std::uint8_t>> raster_;  // null: every pixel 0
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_shown_ = false;
  bool insert_mode_ = false;
  int entry_row_ = 1;
  int entry_column_ = 1;
  std::uint64_t entries_ = 0;
  int fg_ = kLightGrey;
  int bg_ = kBlack;
  std::uint64_t revision_ = 0;
};

}  // namespace lumenohm

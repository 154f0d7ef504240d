#include "backends/web/page_text.h"

#include <algorithm>

#include "pc/cp437.h"

namespace lumenohm {
namespace {

bool blank(char c) { return c == ' '; }

// Blanks at the ends dropped, runs of them made one.
std::string tidy(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (blank(c) && (out.empty() || blank(out.back()))) continue;
    out += c;
  }
  while (!out.empty() && blank(out.back())) out.pop_back();
  return out;
}

// Frames, shades and blocks draw; they say nothing a reader needs, letter by letter.
bool drawing(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// The row's characters from `first` to `last` (columns, inclusive) as UTF-8; on the graphics
// screen only cells printed on, the rest blank. Code 0 and 255 and drawing characters read as
// blanks.
std::string row_text(const Screen& screen, int row, int first = 1, int last = kColumns) {
  std::string out;
  const bool graphics = screen.mode() == kGraphicsMode;
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.cell(row, column);
    const char32_t c = graphics && !cell.glyph ? U' ' : kCp437ToUnicode[cell.ch];
    append_utf8(out, c == 0x00A0 || drawing(c) ? U' ' : c);
  }
  return out;
}

// The words for a drawn part, by what stands for its cells; empty for the lines between.
const char* part_name(CellSymbol symbol) {
  switch (symbol) {
    case CellSymbol::kTerminal: return "a terminal";
    case CellSymbol::kZigzagOutLeft:
    case CellSymbol::kZigzagOutRight: return "a resistor";
    case CellSymbol::kDiode:
    case CellSymbol::kDiodeBarLeft:
    case CellSymbol::kDiodeBarRight:
    case CellSymbol::kDiodeTopLeft:
    case CellSymbol::kDiodeTop:
    case CellSymbol::kDiodeTopRight: return "an LED";
    case CellSymbol::kLightArrow:
    case CellSymbol::kLightArrowHead: return "light";
    case CellSymbol::kGroundLongEndLeft:
    case CellSymbol::kGroundLongLeft:
    case CellSymbol::kGroundLongWire:
    case CellSymbol::kGroundLongRight:
    case CellSymbol::kGroundLongEndRight:
    case CellSymbol::kGroundMiddleLeft:
    case CellSymbol::kGroundMiddle:
    case CellSymbol::kGroundMiddleRight:
    case CellSymbol::kGroundShort: return "ground";
    case CellSymbol::kArrowTipUp: return "an arrow for the current";
    default: return "";
  }
}

std::string picture_words(const Screen& screen) {
  std::vector<std::string> parts;
  for (int row = 1; row <= screen.rows(); ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const std::string name = part_name(screen.cell(row, column).symbol);
      if (!name.empty() && std::find(parts.begin(), parts.end(), name) == parts.end())
        parts.push_back(name);
    }
  if (parts.empty()) return "";
  // The light arrows belong to the LED, whichever cell comes first.
  const auto light = std::find(parts.begin(), parts.end(), "light");
  const auto led = std::find(parts.begin(), parts.end(), "an LED");
  if (light != parts.end() && led != parts.end()) {
    *led = "an LED giving light";
    parts.erase(light);
  }
  std::string out = "A circuit drawing, from the top: ";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out + ".";
}

}  // namespace

PageText page_text(const Screen& screen) {
  PageText text;
  for (int row = 1; row <= screen.rows(); ++row) text.rows.push_back(tidy(row_text(screen, row)));
  if (screen.mode() == kGraphicsMode) text.picture = picture_words(screen);
  if (!screen.cursor_shown()) return text;
  text.entry = screen.entries();
  const int row = screen.entry_row(), column = screen.entry_column();
  text.prompt = tidy(row_text(screen, row, 1, column - 1));
  if (row < screen.rows() && !text.rows[row].empty())
    text.prompt = tidy(text.prompt + " " + text.rows[row]);
  // An entry that ran past the row's end goes on at the start of the next rows.
  std::string typed = row_text(screen, row, column);
  for (int r = row + 1; r <= std::min(screen.cursor_row(), screen.rows()); ++r)
    typed += row_text(screen, r);
  text.typed = tidy(typed);
  return text;
}

}  // namespace lumenohm

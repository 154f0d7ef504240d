#pragma once
// The screen as text for the page's accessibility layer, read from the screen model (never a
// copy of the program's strings), so it says what the screen says and nothing else. Pure.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace lumenohm {

struct PageText {
  // Each row's text, blanks at its ends dropped and runs of blanks made one; on the graphics
  // screen only what was printed there. One entry a row, empty for a row with no text.
  std::vector<std::string> rows;
  // While a line is entered: which entry it is (a new one for every entry begun), its prompt
  // (the row's text before it, with the row under it) and what it holds so far.
  std::uint64_t entry = 0;
  std::string prompt;
  std::string typed;
  // On the graphics screen, the drawing's parts a person sees, top to bottom, in words.
  std::string picture;
  bool operator==(const PageText&) const = default;
};

PageText page_text(const Screen& screen);

}  // namespace lumenohm

/*
 * Turns the 16 PC colours into terminal colour sequences. colour_mode_from_env picks one of three
 * modes from the environment and the terminal's own answer; append_sgr then writes a foreground, a
 * background or both in that mode. True colour sends the palette's RGB values, the 256-colour mode
 * uses a table of nearest entries worked out at compile time, and the 16-colour mode reorders the
 * PC index.
 */
#include "backends/terminal/colour_mode.h"

#include <array>
#include <string_view>

#include "backends/terminal/control_sequences.h"
#include "pc/palette.h"

namespace lumenohm {

namespace {

constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr int square(int v) { return v * v; }

// The squared distance is enough, since only the order of distances matters.
constexpr int distance(Rgb a, int r, int g, int b) {
  return square(a.r - r) + square(a.g - g) + square(a.b - b);
}

// Searches entries 16 to 255 only, as terminals commonly let users change the first 16. A tie
// keeps the earlier entry, because a later one must be strictly nearer. White (255, 255, 255), for
// example, would match level 5 in each channel: 16 + 180 + 30 + 5 = 231.
constexpr std::array<std::uint8_t, 16> make_xterm256_table() {
  std::array<std::uint8_t, 16> table{};
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb c = kPalette[pc];
    int best = -1;
    int best_distance = 0;
    auto consider = [&](int index, int r, int g, int b) {
      const int d = distance(c, r, g, b);
      if (best < 0 || d < best_distance) {
        best = index;
        best_distance = d;
      }
    };
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          consider(16 + 36 * r + 6 * g + b, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
    for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
    table[pc] = static_cast<std::uint8_t>(best);
  }
  return table;
}

constexpr std::array<std::uint8_t, 16> kXterm256 = make_xterm256_table();
// PC colours count blue as 1 and red as 4, ANSI the reverse, so those two bits swap: 1 becomes 4,
// 3 becomes 6, and 5 stays.
constexpr std::array<int, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};

void append_one(std::string& out, ColourMode mode, int pc, bool background) {
  pc &= 15;
  switch (mode) {
    case ColourMode::kTrueColour: {
      const Rgb c = kPalette[pc];
      out += background ? "48;2;" : "38;2;";
      append_number(out, c.r);
      out += ';';
      append_number(out, c.g);
      out += ';';
      append_number(out, c.b);
      return;
    }
    case ColourMode::kXterm256:
      out += background ? "48;5;" : "38;5;";
      append_number(out, kXterm256[pc]);
      return;
    case ColourMode::kAnsi16: {
      const int ansi = ansi_index(pc);
      // PC colour 12 becomes ANSI 9, a bright one: 90 + 1 = 91 as foreground, 101 as background.
      const int base = background ? (ansi < 8 ? 40 : 100) : (ansi < 8 ? 30 : 90);
      append_number(out, base + (ansi & 7));
      return;
    }
  }
}

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Terminal types whose terminfo entries promise 256 colours without saying so in the name.
constexpr std::string_view kTerms256[] = {"xterm-kitty", "alacritty", "foot",
                                          "foot-extra",  "wezterm",   "contour"};

bool promises_256(std::string_view term) {
  if (contains(term, "256color") || contains(term, "256colour")) return true;
  for (std::string_view t : kTerms256)
    if (term == t) return true;
  return false;
}

// xterm and the many terminals that call themselves xterm do 256 colours; a name that
// counts its colours ("xterm-16color", "xterm-mono") means what it says.
bool xterm_like(std::string_view term) {
  if (term != "xterm" && !term.starts_with("xterm-")) return false;
  // Names with "256color" were already accepted by promises_256, which the caller asks first.
  return !contains(term, "color") && !contains(term, "mono");
}

}  // namespace

ColourMode colour_mode_from_env(const char* colorterm, const char* term,
                                std::optional<bool> true_colour_answer) {
  const std::string_view ct = colorterm ? colorterm : "";
  const std::string_view t = term ? term : "";
  // mlterm draws 24-bit colour but answers the question with the nearest of 256.
  if (ct == "truecolor" || ct == "24bit" || t.ends_with("-direct") || t == "mlterm" ||
      t.starts_with("mlterm-") || true_colour_answer.value_or(false))
    return ColourMode::kTrueColour;
  // A true answer has returned above, so an answer present here is a no. It rules out the guess
  // for xterm-like names, but not a name that promises 256 colours.
  if (promises_256(t) || (xterm_like(t) && !true_colour_answer.has_value()))
    return ColourMode::kXterm256;
  return ColourMode::kAnsi16;
}

std::uint8_t xterm256_index(int pc) { return kXterm256[pc & 15]; }

int ansi_index(int pc) { return kPcToAnsi[pc & 7] + (pc & 8); }

void append_sgr(std::string& out, ColourMode mode, int fg, int bg) {
  // A negative colour means leave it alone. With both negative nothing may be written, since a
  // sequence without parameters would reset all attributes.
  if (fg < 0 && bg < 0) return;
  out += kCsi;
  if (fg >= 0) append_one(out, mode, fg, false);
  if (fg >= 0 && bg >= 0) out += ';';
  if (bg >= 0) append_one(out, mode, bg, true);
  out += 'm';
}

}  // namespace lumenohm

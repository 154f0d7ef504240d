/*
 * Compares the colour choice, the two palette mappings and the SGR bytes with literal expected
 * values. The mappings are checked for all sixteen PC colours, so a change to one entry shows up
 * under its own number. The SGR cases then rest on both mappings, so a wrong mapping can fail
 * there too.
 */
#include "backends/terminal/colour_mode.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumenohm {
namespace {

TEST(ColourMode, FromEnvironmentAndAnswer) {
  // No answer and a denial are different inputs: plain "xterm" gives kXterm256 with nullopt but
  // kAnsi16 with false.
  constexpr std::optional<bool> kNoAnswer;
  struct Case {
    const char* colorterm;
    const char* term;
    std::optional<bool> true_colour;  // the terminal's answer, if one came
    ColourMode mode;
  };
  const Case cases[] = {
      {"truecolor", "xterm", kNoAnswer, ColourMode::kTrueColour},
      {"24bit", nullptr, kNoAnswer, ColourMode::kTrueColour},
      {"truecolor", "xterm-256color", false, ColourMode::kTrueColour},  // the user's word
      {nullptr, "xterm-direct", kNoAnswer, ColourMode::kTrueColour},
      {nullptr, "xterm", true, ColourMode::kTrueColour},  // xterm confirms 38:2
      {nullptr, "screen", true, ColourMode::kTrueColour},
      {nullptr, "mlterm", false, ColourMode::kTrueColour},  // it says 256, draws 24-bit
      {nullptr, "mlterm-256color", kNoAnswer, ColourMode::kTrueColour},
      {nullptr, "xterm-256color", kNoAnswer, ColourMode::kXterm256},
      {nullptr, "xterm-256color", false, ColourMode::kXterm256},
      {"", "tmux-256color", kNoAnswer, ColourMode::kXterm256},
      {nullptr, "xterm-kitty", kNoAnswer, ColourMode::kXterm256},
      {nullptr, "alacritty", false, ColourMode::kXterm256},
      {nullptr, "xterm", kNoAnswer, ColourMode::kXterm256},  // xterm-like, nothing said yet
      {nullptr, "xterm-new", kNoAnswer, ColourMode::kXterm256},
      {nullptr, "xterm", false, ColourMode::kAnsi16},  // asked, and it is not
      {nullptr, "xterm-16color", kNoAnswer, ColourMode::kAnsi16},
      {nullptr, "xterm-color", kNoAnswer, ColourMode::kAnsi16},
      {nullptr, "xtermish", kNoAnswer, ColourMode::kAnsi16},
      {"yes", "screen", kNoAnswer, ColourMode::kAnsi16},
      {nullptr, "linux", kNoAnswer, ColourMode::kAnsi16},
      {nullptr, nullptr, kNoAnswer, ColourMode::kAnsi16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colour_mode_from_env(c.colorterm, c.term, c.true_colour), c.mode)
        << (c.colorterm ? c.colorterm : "(unset)") << " / " << (c.term ? c.term : "(unset)")
        << " / " << (c.true_colour ? (*c.true_colour ? "confirmed" : "denied") : "no answer");
}

// Red and blue trade places as bits 0 and 2 of the number, while bit 3, bright, stays: PC 6 (110)
// becomes 3 (011), and PC 9 becomes 12.
TEST(ColourMode, AnsiNumbersFollowPcOrder) {
  // PC: black blue green cyan red magenta brown grey; ANSI swaps red/blue and cyan/yellow.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_index(pc), expected[pc]) << pc;
}

// A cube entry is 16 + 36r + 6g + b, with r, g and b as level indices 0-5. Brown (170, 85, 0) is
// nearest levels 175, 95 and 0, indices 3, 1 and 0, so 16 + 108 + 6 = 130. Grey 170 lies nearer
// the ramp's 168, entry 232 + 16 = 248, than the cube's 175.
TEST(ColourMode, Xterm256PicksNearestFixedEntries) {
  // Cube levels 0,95,135,175,215,255; grey ramp 8..238. Never the themeable 0-15.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(xterm256_index(pc), expected[pc]) << pc;
}

// In 16 colours the bright half has its own codes, 90-97 and 100-107: PC 14 is ANSI 11, sent as 90
// + 3 = 93, and PC 9 as background is ANSI 12, sent as 104.
TEST(ColourMode, SgrSequences) {
  struct Case {
    ColourMode mode;
    int fg, bg;
    const char* sgr;
  };
  const Case cases[] = {
      {ColourMode::kTrueColour, 15, 1, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
      {ColourMode::kTrueColour, 6, -1, "\x1b[38;2;170;85;0m"},
      {ColourMode::kXterm256, -1, 3, "\x1b[48;5;37m"},
      {ColourMode::kAnsi16, 14, 1, "\x1b[93;44m"},
      {ColourMode::kAnsi16, 4, 9, "\x1b[31;104m"},
      {ColourMode::kAnsi16, -1, -1, ""},
  };
  for (const Case& c : cases) {
    // Starts empty for each case because append_sgr adds to what is there.
    std::string out;
    append_sgr(out, c.mode, c.fg, c.bg);
    EXPECT_EQ(out, c.sgr) << c.fg << "/" << c.bg;
  }
}

}  // namespace
}  // namespace lumenohm

/*
 * Checks parse_probe_replies on streams where terminal replies and typed keys are mixed. Whole
 * replies must fill the result, and everything else, unfinished sequences included, must come back
 * in `leftover` in its old order. A table covers typical streams, and a second test cuts one
 * stream at every byte. The remaining two pin the exact query bytes and the choice of graphics
 * form, where both tmux rows expect cells.
 */
#include "platform/terminal/graphics/probe.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenohm {
namespace {

// The split test adds up the lengths of this and kSize to find where each reply ends, so each must
// stay exactly one complete reply.
constexpr const char* kKittyOk = "\x1b_Gi=31;OK\x1b\\";
// Height comes before width: 960 high, 1280 wide.
constexpr const char* kSize = "\x1b[4;960;1280t";

struct Case {
  const char* name;
  // Everything read so far, with any number of replies and keys.
  std::string bytes;
  bool kitty, sixel;
  int width, height;
  // True only for rows that hold a whole DA1 reply.
  bool complete;
  std::string leftover;
};

// In "keys around replies" three replies are cut out and the keys between them close up in order.
// In "Esc then a reply" the first ESC is a key of its own and must not spoil the reply that starts
// at the next one.
TEST(ParseProbeReplies, TerminalsAndTypedKeys) {
  const Case cases[] = {
      {"xterm with sixel", std::string(kSize) + "\x1b[?64;1;2;4;6;9;15;18;21;22c", false, true,
       1280, 960, true, ""},
      {"kitty", std::string(kKittyOk) + kSize + "\x1b[?62;c", true, false, 1280, 960, true, ""},
      {"only DA1", "\x1b[?1;2c", false, false, 0, 0, true, ""},
      {"class 4 is not sixel", "\x1b[?4;6c", false, false, 0, 0, true, ""},
      {"graphics error reply", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;22c", false, false, 0,
       0, true, ""},
      {"OK for another id", "\x1b_Gi=32;OK\x1b\\\x1b[?62c", false, false, 0, 0, true, ""},
      {"nothing yet", "", false, false, 0, 0, false, ""},
      {"keys around replies", std::string("a") + kKittyOk + "\x1b[A" + kSize + "b\x7f" +
       "\x1b[?65;4c" + "\r\x1b[3~",
       true, true, 1280, 960, true, "a\x1b[Ab\x7f\r\x1b[3~"},
      {"Esc then a reply", std::string("\x1b") + kKittyOk + "\x1b[?62c", true, false, 0, 0,
       true, "\x1b"},
      {"DA1 not in yet", std::string(kKittyOk) + kSize + "\x1b[?62;4", true, false, 1280, 960,
       false, "\x1b[?62;4"},
      {"absurd size is unknown", "\x1b[4;99999999999;5t\x1b[?62c", false, false, 0, 0, true,
       ""},
      {"other size replies are keys", "\x1b[8;24;80t", false, false, 0, 0, false,
       "\x1b[8;24;80t"},
      {"control byte inside APC", "\x1b_Gi=31\r;OK\x1b\\", false, false, 0, 0, false,
       "\x1b_Gi=31\r;OK\x1b\\"},
  };
  for (const Case& c : cases) {
    const ProbeResult r = parse_probe_replies(c.bytes);
    EXPECT_EQ(r.kitty, c.kitty) << c.name;
    EXPECT_EQ(r.sixel, c.sixel) << c.name;
    EXPECT_EQ(r.width_px, c.width) << c.name;
    EXPECT_EQ(r.height_px, c.height) << c.name;
    EXPECT_EQ(r.complete, c.complete) << c.name;
    // Catches typed keys that were lost as well as reply bytes passed on as keys.
    EXPECT_EQ(r.leftover, c.leftover) << c.name;
  }
}

// The back end parses everything read so far after each read; wherever the reads split the
// stream, a reply counts only once whole, and the final answer is the same.
TEST(ParseProbeReplies, AnySplitPointGivesTheWholeAnswerAtTheEnd) {
  // Lists feature 4, so sixel and complete both turn true with its final byte.
  const std::string da1 = "\x1b[?63;4c";
  const std::string all = std::string("x") + kKittyOk + kSize + "y" + da1;
  // The 1 is the typed "x" before the reply. The reply has 12 bytes, so kitty must be false at cut
  // 12, where the closing backslash is missing, and true at 13.
  const std::size_t kitty_end = 1 + std::string(kKittyOk).size();
  const std::size_t size_end = kitty_end + std::string(kSize).size();
  // Runs up to and including all.size(), so the last cut is the whole stream and the first is
  // empty.
  for (std::size_t cut = 0; cut <= all.size(); ++cut) {
    const ProbeResult part = parse_probe_replies(std::string_view(all).substr(0, cut));
    EXPECT_EQ(part.kitty, cut >= kitty_end) << cut;
    EXPECT_EQ(part.width_px, cut >= size_end ? 1280 : 0) << cut;
    EXPECT_EQ(part.sixel, cut == all.size()) << cut;
    EXPECT_EQ(part.complete, cut == all.size()) << cut;
  }
  const ProbeResult whole = parse_probe_replies(all);
  EXPECT_TRUE(whole.kitty && whole.sixel && whole.complete);
  EXPECT_EQ(whole.leftover, "xy");
}

TEST(ProbeQuery, AsksInOrderAndEndsWithDa1) {
  // Compared with a literal, so a changed order or a single changed byte shows.
  EXPECT_EQ(kProbeQuery,
            std::string_view("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[c"));
}

TEST(ChooseGraphicsForm, PrefersKittyThenSixelAndCellsInTmux) {
  struct FormCase {
    bool kitty, sixel, tmux;
    GraphicsForm want;
  };
  const FormCase cases[] = {
      {true, true, false, GraphicsForm::kKitty},  {true, false, false, GraphicsForm::kKitty},
      {false, true, false, GraphicsForm::kSixel}, {false, false, false, GraphicsForm::kCells},
      {true, true, true, GraphicsForm::kCells},   {false, true, true, GraphicsForm::kCells},
  };
  for (const FormCase& c : cases) {
    ProbeResult p;
    p.kitty = c.kitty;
    p.sixel = c.sixel;
    EXPECT_EQ(choose_graphics_form(p, c.tmux), c.want)
        << c.kitty << c.sixel << c.tmux;
  }
}

}  // namespace
}  // namespace lumenohm

/*
 * Checks how terminal replies are read into a ProbeResult and how that result picks a graphics
 * form. A table feeds one literal escape sequence per row to take_probe_reply, starting from a
 * fresh result, and compares the return value and the whole struct. Two further tests keep one
 * result across several replies, because the meaning of an empty DECRQSS reply depends on what was
 * answered before it. The last test sets the flags by hand and looks at choose_graphics_form
 * alone.
 */
#include "backends/terminal/graphics/probe_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenohm {
namespace {

// Starts from the defaults, so a row names just the fields its reply changes and the comparison
// holds the others to their defaults. The parameter is a plain function pointer, so the lambdas
// passed in cannot capture.
ProbeResult with(void (*set)(ProbeResult&)) {
  ProbeResult r;
  set(r);
  return r;
}

struct ReplyCase {
  const char* name;
  // A \x escape takes in every hex digit after it, so a byte followed by 0-9 or a-f would need a
  // split literal.
  std::string reply;
  // True for refusals too: a kitty error belongs to a question asked, though it changes no field.
  bool taken;
  ProbeResult want;
};

// Sizes arrive height first: "4;960;1280t" gives width 1280 and height 960. One number too large
// for a 32-bit int voids the pair, so the 5 beside 99999999999 is dropped as well. In DA1 the
// first number is the class, so a 4 there does not mean sixel.
TEST(TakeProbeReply, EachAnswerAndWhatIsNotOne) {
  // For DECRQSS the body decides and not the digit before "$r": the colour 1, 2, 3 counts as kept
  // after 0 as well as after 1. Mode value 0 reads as false for the alternate screen, while value
  // 4 leaves the sixel display mode at 0.
  const ReplyCase cases[] = {
      {"xterm DA1 with sixel", "\x1b[?64;1;2;4;6;9;15;18;21;22c", true,
       with([](ProbeResult& r) { r.sixel = r.complete = true; })},
      {"DA1 without sixel, empty last", "\x1b[?62;c", true,
       with([](ProbeResult& r) { r.complete = true; })},
      {"class 4 is not sixel", "\x1b[?4;6c", true, with([](ProbeResult& r) { r.complete = true; })},
      {"kitty OK", "\x1b_Gi=31;OK\x1b\\", true, with([](ProbeResult& r) { r.kitty = true; })},
      {"kitty error is a reply", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", true, {}},
      {"kitty PNG OK", "\x1b_Gi=32;OK\x1b\\", true,
       with([](ProbeResult& r) { r.kitty_png = true; })},
      {"kitty PNG refused", "\x1b_Gi=32;EBADPNG:no\x1b\\", true, {}},
      {"OK for another id", "\x1b_Gi=33;OK\x1b\\", true, {}},
      {"control byte inside APC", "\x1b_Gi=31\r;OK\x1b\\", false, {}},
      {"text area pixels", "\x1b[4;960;1280t", true,
       with([](ProbeResult& r) { r.width_px = 1280, r.height_px = 960; })},
      {"absurd size is unknown", "\x1b[4;99999999999;5t", true, {}},
      {"other window reports", "\x1b[8;24;80t", false, {}},
      {"sixel geometry, xterm -ti vt340", "\x1b[?2;0;1000;1000S", true,
       with([](ProbeResult& r) { r.sixel_max_width = r.sixel_max_height = 1000; })},
      {"sixel geometry, large", "\x1b[?2;0;2560;1600S", true,
       with([](ProbeResult& r) { r.sixel_max_width = 2560, r.sixel_max_height = 1600; })},
      {"sixel geometry refused", "\x1b[?2;3;0S", true, {}},
      {"sixel geometry of zero", "\x1b[?2;0;0;0S", true, {}},
      {"colour registers are another answer", "\x1b[?1;0;256S", false, {}},
      {"XTVERSION", "\x1bP>|XTerm(379)\x1b\\", true,
       with([](ProbeResult& r) { r.version = "XTerm(379)"; })},
      {"XTVERSION with a space", "\x1bP>|tmux 3.3a\x1b\\", true,
       with([](ProbeResult& r) { r.version = "tmux 3.3a"; })},
      {"XTVERSION control bytes dropped", "\x1bP>|fo\x01ot(1.13)\x1b\\", true,
       with([](ProbeResult& r) { r.version = "foot(1.13)"; })},
      {"DECRQSS, xterm's colon form", "\x1bP1$r0;38:2::1:2:3m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = true; })},
      {"DECRQSS, semicolon form", "\x1bP1$r0;38;2;1;2;3m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = true; })},
      {"DECRQSS, colon form without the id", "\x1bP1$r38:2:1:2:3m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = true; })},
      {"DECRQSS, other digit", "\x1bP0$r0;38:2::1:2:3m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = true; })},
      {"DECRQSS, the nearest of 256 kept", "\x1bP1$r0;38;5;16m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = false; })},
      {"DECRQSS, another colour kept", "\x1bP1$r0;38:2::1:2:4m\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = false; })},
      {"DECRQSS, not understood", "\x1bP0$r\x1b\\", true,
       with([](ProbeResult& r) { r.truecolour = false; })},
      {"DECRQSS of the cursor style", "\x1bP1$r2 q\x1b\\", true,
       with([](ProbeResult& r) { r.cursor_style = 2, r.cursor_style_answered = true; })},
      {"DECRQSS of a style past 6", "\x1bP1$r7 q\x1b\\", false, {}},
      {"DECRQSS of another setting", "\x1bP1$r1;24r\x1b\\", false, {}},
      {"cursor colour, ST", "\x1b]12;rgb:0000/0000/0000\x1b\\", true,
       with([](ProbeResult& r) { r.cursor_colour = "rgb:0000/0000/0000"; })},
      {"cursor colour, BEL", "\x1b]12;rgb:cccc/cccc/cccc\a", true,
       with([](ProbeResult& r) { r.cursor_colour = "rgb:cccc/cccc/cccc"; })},
      {"cursor colour that could carry a sequence", "\x1b]12;rgb:00;2;1/00/00\a", false, {}},
      {"alternate screen set", "\x1b[?1049;1$y", true,
       with([](ProbeResult& r) { r.alt_screen = true; })},
      {"alternate screen reset", "\x1b[?1049;2$y", true,
       with([](ProbeResult& r) { r.alt_screen = false; })},
      {"alternate screen unknown", "\x1b[?1049;0$y", true,
       with([](ProbeResult& r) { r.alt_screen = false; })},
      {"sixel display mode reset", "\x1b[?80;2$y", true,
       with([](ProbeResult& r) { r.sixel_display_mode = 2; })},
      {"sixel display mode set", "\x1b[?80;1$y", true,
       with([](ProbeResult& r) { r.sixel_display_mode = 1; })},
      {"sixel display mode permanent", "\x1b[?80;4$y", true, {}},
      {"another mode", "\x1b[?25;1$y", false, {}},
      {"a key", "\x1b[A", false, {}},
      {"cursor position report", "\x1b[12;40R", false, {}},
      {"an OSC", "\x1b]11;rgb:0000/0000/0000\x1b\\", false, {}},
  };
  for (const ReplyCase& c : cases) {
    // A result shared between rows would make them depend on their order, as an empty DECRQSS
    // reply is read by what is already answered.
    ProbeResult r;
    EXPECT_EQ(take_probe_reply(c.reply, r), c.taken) << c.name;
    // Also run for replies not taken, which must leave the result untouched.
    EXPECT_EQ(r, c.want) << c.name;
  }
}

// Both DECRQSS questions may get the empty "not understood" reply: colour's first.
TEST(TakeProbeReply, EmptyDecrqssAnswersTheQuestionsInOrder) {
  ProbeResult r;
  // Settles the colour, so that the next empty reply can only belong to the cursor style.
  EXPECT_TRUE(take_probe_reply("\x1bP1$r0;38:2::1:2:3m\x1b\\", r));
  // On a fresh result these same bytes would set truecolour to false, as the table above shows.
  EXPECT_TRUE(take_probe_reply("\x1bP0$r\x1b\\", r));
  EXPECT_EQ(r.truecolour, true);
  // The flag tells a refusal from a reply that has not come: cursor_style is nullopt in both
  // cases.
  EXPECT_TRUE(r.cursor_style_answered);
  EXPECT_EQ(r.cursor_style, std::nullopt);
}

// Each reply must keep what the earlier ones stored. DA1 stands last, as it does in the query.
TEST(TakeProbeReply, AnswersAddUp) {
  ProbeResult r;
  for (const char* reply : {"\x1b_Gi=31;OK\x1b\\", "\x1bP>|kitty(0.26.5)\x1b\\", "\x1b[4;600;800t",
                            "\x1bP1$r0;38:2:1:2:3m\x1b\\", "\x1b[?62;c"})
    EXPECT_TRUE(take_probe_reply(reply, r)) << reply;
  // The comparison with true matters: an optional holding false would itself count as true.
  EXPECT_TRUE(r.kitty && r.complete && r.truecolour == true);
  EXPECT_FALSE(r.sixel);
  EXPECT_EQ(r.version, "kitty(0.26.5)");
  EXPECT_EQ(r.width_px, 800);
  EXPECT_EQ(r.height_px, 600);
}

TEST(ChooseGraphicsForm, PrefersKittyThenSixelAndNoKittyInTmux) {
  struct FormCase {
    bool kitty, sixel, tmux;
    GraphicsForm want;
  };
  // Kitty without sixel inside tmux falls through to cells, while kitty with sixel there gives
  // sixel.
  const FormCase cases[] = {
      {true, true, false, GraphicsForm::kKitty},  {true, false, false, GraphicsForm::kKitty},
      {false, true, false, GraphicsForm::kSixel}, {false, false, false, GraphicsForm::kCells},
      {true, true, true, GraphicsForm::kSixel},   {false, true, true, GraphicsForm::kSixel},
      {true, false, true, GraphicsForm::kCells},
  };
  for (const FormCase& c : cases) {
    // The other fields stay at their defaults, so the choice must not need a known size or a
    // finished probe.
    ProbeResult p;
    p.kitty = c.kitty;
    p.sixel = c.sixel;
    // A failure prints the three flags as digits: 101 is kitty, no sixel, inside tmux.
    EXPECT_EQ(choose_graphics_form(p, c.tmux), c.want) << c.kitty << c.sixel << c.tmux;
  }
}

}  // namespace
}  // namespace lumenohm

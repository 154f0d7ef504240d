/*
 * Checks the start-up decisions along two routes. In the question tests a fake terminal answers
 * the real query string, and its replies pass through the real key decoder and take_probe_reply
 * into a ProbeResult. The other tests hand ready-made facts, results or environment maps straight
 * to the functions, so the process's own environment plays no part. Many expected values are whole
 * structs, which makes an unintended change in a neighbouring field fail as well.
 */
#include "backends/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backends/terminal/key_decoder.h"

namespace lumenohm {
namespace {

// Resumes one past the start of each hit, so overlapping matches count as well.
std::size_t count(std::string_view haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

// A terminal that answers, in order, each question it finds in what it is sent.
struct FakeTerminal {
  // When false, the query is still recognised but gets an empty answer, as from a terminal that
  // ignores it.
  bool kitty = true;
  // Shown by the 4 in the DA1 reply. DA1 itself is answered either way, so the probe still
  // completes.
  bool sixel = true;
  bool answers_version = true;

  std::string answer(std::string_view asked) const {
    // Queries that are not listed, such as those for the cursor style and the alternate screen,
    // get no reply, so their results must stay at the defaults. The text area reply gives height
    // before width: 600, then 800.
    const std::pair<std::string_view, std::string> known[] = {
        {kKittyQuery, kitty ? "\x1b_Gi=31;OK\x1b\\\x1b_Gi=32;OK\x1b\\" : ""},
        {kVersionQuery, answers_version ? "\x1bP>|foot(1.13.1)\x1b\\" : ""},
        {kSixelGeometryQuery, "\x1b[?2;0;1000;800S"},
        {kTextAreaPixelsQuery, "\x1b[4;600;800t"},
        {kTrueColourQuery, "\x1bP1$r0;38:2::1:2:3m\x1b\\"},
        {kDa1Query, sixel ? "\x1b[?62;4;22c" : "\x1b[?62;22c"},
    };
    std::string out;
    std::size_t at = 0;
    for (;;) {
      std::size_t first = std::string_view::npos;
      const std::pair<std::string_view, std::string>* which = nullptr;
      for (const auto& k : known) {
        const std::size_t found = asked.find(k.first, at);
        // npos is the largest size_t, so a query that is not found never wins, and the strict
        // comparison keeps the one that was asked earliest.
        if (found < first) first = found, which = &k;
      }
      if (!which) return out;
      out += which->second;
      // Moves past the query just answered, so the search goes forward and ends when none is left.
      at = first + which->first.size();
    }
  }
};

// The answers as the device takes them: cut out by the key decoder, one at a time, with
// whether the DA1 reply was the last of them.
struct Taken {
  ProbeResult result;
  // Turns false when another reply follows the one that completed the result.
  bool complete_only_at_the_end = true;
};

Taken take_all(std::string_view answers) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  std::vector<std::string> replies;
  // Everything is fed in one piece at time 0, so no timing comes into it; the decoder sorts
  // replies from keys.
  decoder.feed(answers, 0, keys, &replies);
  Taken t;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    // Looked at before reply i is taken. If the last reply sets `complete`, the loop ends without
    // seeing it; if an earlier one does, the next round catches it.
    if (t.result.complete) t.complete_only_at_the_end = false;
    EXPECT_TRUE(take_probe_reply(replies[i], t.result)) << i;
  }
  // A reply must not leak into the keys, where the program would take it for typing.
  EXPECT_TRUE(keys.empty());
  return t;
}

TEST(ProbeQuestions, AnsweredInOrderTheyGiveEverythingBeforeDa1) {
  const FakeTerminal foot;
  // Default facts mean no tmux, so the full set of questions is sent.
  const Taken t = take_all(foot.answer(probe_query(probe_questions({}))));
  EXPECT_TRUE(t.complete_only_at_the_end);
  ProbeResult want;
  // The kitty query draws two OK replies, numbered 31 and 32, which between them account for kitty
  // and kitty_png.
  want.kitty = want.kitty_png = want.sixel = want.complete = true;
  want.width_px = 800;
  want.height_px = 600;
  want.sixel_max_width = 1000;
  want.sixel_max_height = 800;
  want.version = "foot(1.13.1)";
  // Comes from the reply that reports a 38:2 colour, the direct RGB form.
  want.truecolour = true;
  EXPECT_EQ(t.result, want);
}

TEST(ProbeQuestions, InsideTmuxOnlyDa1AndTheCursorColour) {
  TerminalFacts tmux;
  tmux.inside_tmux = true;
  const std::string asked = probe_query(probe_questions(tmux));
  const Taken t = take_all(FakeTerminal{}.answer(asked));
  ProbeResult want;
  // Sixel is known from DA1 alone. This terminal could show kitty images too, but want.kitty stays
  // false because that was not asked.
  want.sixel = want.complete = true;
  EXPECT_EQ(t.result, want);
  // tmux would show a string sequence it does not know as the pane's title.
  EXPECT_EQ(asked.find("\x1b_"), std::string::npos);
  // ESC P opens a device control string, ESC _ an application one.
  EXPECT_EQ(asked.find("\x1bP"), std::string::npos);
  // Comparing the whole string makes any question added to the tmux branch fail here, and holds
  // DA1 in last place.
  EXPECT_EQ(asked, std::string(kCursorColourQuery) + std::string(kDa1Query));
}

// Everything asked outside tmux, DA1 last: what the start sends besides the screen modes.
TEST(ProbeQuestions, EveryQuestionOnceAndDa1Last) {
  const std::string asked = probe_query(probe_questions({}));
  for (std::string_view q :
       {kKittyQuery, kVersionQuery, kSixelGeometryQuery, kTextAreaPixelsQuery, kTrueColourQuery,
        kCursorStyleQuery, kCursorColourQuery, kAltScreenQuery, kSixelScrollingQuery})
    EXPECT_EQ(count(asked, q), 1u) << ::testing::PrintToString(std::string(q));
  // The DA1 reply is what marks the result complete, and a forced form can be refused from then
  // on. A question placed after it could be answered too late to count.
  EXPECT_TRUE(asked.ends_with(kDa1Query));
  // OSC 112 resets the cursor colour. The start may ask for the colour but must not alter it, or
  // the user's own could not be given back.
  EXPECT_EQ(asked.find("\x1b]112"), std::string::npos);
}

TEST(CursorRestore, AsTheTerminalSaidElseWhatZeroMeansThere) {
  ProbeResult told;
  told.cursor_style = 2;
  told.cursor_colour = "rgb:0000/0000/0000";
  TerminalFacts xterm;
  TerminalFacts vte;
  vte.style_zero_is_default = true;
  // These facts would give style 0 by themselves; the 2 the terminal reported comes first.
  EXPECT_EQ(cursor_restore(told, vte), (CursorRestore{2, "rgb:0000/0000/0000"}));
  EXPECT_EQ(cursor_restore({}, xterm), (CursorRestore{2, ""}));  // 0 would blink there
  EXPECT_EQ(cursor_restore({}, vte), (CursorRestore{0, ""}));
}

TEST(CursorRestore, WhichTerminalsTakeZeroAsTheirOwnStyle) {
  struct Case {
    std::map<std::string, std::string> env;
    bool zero_is_default;
    bool gnu_screen;
  };
  // The last two rows differ only in TMUX. With both variables set, no ancestors given and a bare
  // "screen" as TERM, the case goes to tmux, whose style 0 is the user's own.
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, false, false},
      {{{"TERM", "rxvt-unicode-256color"}}, false, false},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7200"}}, true, false},
      {{{"TERM", "alacritty"}}, true, false},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230800"}}, true, false},
      {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/t,1,0"}}, true, false},
      {{{"TERM", "screen"}, {"STY", "123.pts-0"}}, false, true},
      {{{"TERM", "screen"}, {"STY", "123.pts-0"}, {"TMUX", "/tmp/t,1,0"}}, true, false},
  };
  for (const Case& c : cases) {
    const TerminalFacts f = terminal_facts(
        [&](const char* name) -> const char* {
          const auto it = c.env.find(name);
          // The pointer leads into c.env, which stays unchanged while terminal_facts runs. A
          // missing name gives null, as the real getenv does.
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        true);
    // at() throws when TERM is absent, so each row of the table has to set it.
    EXPECT_EQ(f.style_zero_is_default, c.zero_is_default) << c.env.at("TERM");
    EXPECT_EQ(f.inside_gnu_screen, c.gnu_screen) << c.env.at("TERM");
  }
}

TEST(ForcedSettings, OnlyTheirNames) {
  EXPECT_EQ(forced_graphics_form("cells"), GraphicsForm::kCells);
  EXPECT_EQ(forced_graphics_form("sixel"), GraphicsForm::kSixel);
  EXPECT_EQ(forced_graphics_form("kitty"), GraphicsForm::kKitty);
  EXPECT_EQ(forced_cell_glyphs("blocks"), CellGlyphs::kBlocks);
  EXPECT_EQ(forced_cell_glyphs("sextants"), CellGlyphs::kSextants);
  // The match is exact: capitals, a trailing blank, the empty string and "sevenbit", which exists
  // as a character set but not as a setting, all leave the choice open.
  for (const char* other : {"", "KITTY", "auto", "kitty ", "sevenbit"}) {
    EXPECT_EQ(forced_graphics_form(other), std::nullopt) << other;
    EXPECT_EQ(forced_cell_glyphs(other), std::nullopt) << other;
  }
  EXPECT_EQ(forced_graphics_form(nullptr), std::nullopt);
  EXPECT_EQ(forced_cell_glyphs(nullptr), std::nullopt);
}

// Passes no ancestors, so where both multiplexers are named only TERM can tell them apart.
TerminalFacts facts_from(const std::map<std::string, std::string>& env, bool utf8 = true) {
  return terminal_facts(
      [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      utf8);
}

TEST(TerminalFacts, TerminalsThatDrawSextantsThemselves) {
  struct EnvCase {
    std::map<std::string, std::string> env;
    bool sextants;
  };
  // The version rows lie on both sides of the limits: 7006 and 6800 around 7000, 221203 and 210800
  // around 221200. The tmux row shows that VTE_VERSION still counts inside tmux, and the last row
  // that an empty environment claims nothing.
  const EnvCase cases[] = {
      {{{"TERM", "foot"}}, true},
      {{{"TERM", "foot-extra"}}, true},
      {{{"TERM", "xterm-kitty"}}, true},
      {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}}, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "6800"}}, false},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "221203"}}, true},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "210800"}}, false},
      {{{"TERM", "xterm-256color"}}, false},
      {{{"TERM", "alacritty"}}, false},
      {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/t,1,0"}, {"VTE_VERSION", "7200"}}, true},
      {{}, false},
  };
  for (const EnvCase& c : cases) {
    std::string what;
    for (const auto& [k, v] : c.env) what += k + "=" + v + " ";
    EXPECT_EQ(facts_from(c.env).draws_sextants, c.sextants) << what;
  }
  // TMUX is "x", which names no process: being set is enough when STY is not. The forced blocks
  // are recorded although the locale is not UTF-8, since graphics_from_probe settles precedence
  // later.
  const TerminalFacts f = facts_from({{"TMUX", "x"},
                                      {"LUMENOHM_GRAPHICS", "sixel"},
                                      {"LUMENOHM_CELLS", "blocks"},
                                      {"COLORTERM", "truecolor"},
                                      {"TERM", "foot"}},
                                     false);
  EXPECT_TRUE(f.inside_tmux);
  EXPECT_EQ(f.forced_form, GraphicsForm::kSixel);
  EXPECT_EQ(f.forced_glyphs, CellGlyphs::kBlocks);
  EXPECT_FALSE(f.utf8);
  EXPECT_EQ(f.colorterm, "truecolor");
  EXPECT_EQ(f.term, "foot");
}

// Each of tmux and GNU screen passes the other's variable on to what runs inside it.
TEST(TerminalFacts, TheInnermostMultiplexerOfTmuxAndScreen) {
  const std::map<std::string, std::string> tmux = {{"TMUX", "/tmp/tmux-0/default,100,0"}};
  const std::map<std::string, std::string> screen = {{"STY", "200.pts-1.host"}};
  std::map<std::string, std::string> both = tmux;
  // The two maps share no key, so insert, which keeps existing entries, loses nothing.
  both.insert(screen.begin(), screen.end());
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string term;
    std::vector<long> ancestors;  // the parent first
    bool tmux, screen;
  };
  // By the variables above, tmux's server is 100 and screen's process is 200, and whichever comes
  // first in the list is the innermost. {300, 100, 150, 200} meets 100 first and gives tmux. In
  // the last row 1234 matches neither and a bare "screen" does not decide, so the default, tmux,
  // applies.
  const Case cases[] = {
      {"tmux alone", tmux, "tmux-256color", {300, 100}, true, false},
      {"screen alone", screen, "screen", {300, 200}, false, true},
      {"screen inside tmux", both, "screen", {300, 200, 150, 100}, false, true},
      {"tmux inside screen", both, "screen", {300, 100, 150, 200}, true, false},
      {"neither among the ancestors: screen's own TERM",
       both,
       "screen.xterm-256color",
       {},
       false,
       true},
      {"neither among the ancestors: tmux's own TERM", both, "tmux-256color", {}, true, false},
      {"nothing tells: tmux, as before", both, "screen", {1234}, true, false},
  };
  for (const Case& c : cases) {
    // A copy, because TERM is added for each row; it must outlive the call below, which holds
    // pointers into it.
    std::map<std::string, std::string> env = c.env;
    env["TERM"] = c.term;
    const TerminalFacts f = terminal_facts(
        [&](const char* name) -> const char* {
          const auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        true, [&] { return c.ancestors; });
    EXPECT_EQ(f.inside_tmux, c.tmux) << c.what;
    EXPECT_EQ(f.inside_gnu_screen, c.screen) << c.what;
  }
}

// A setting that is set to what it does not know is said after the end; unset or empty, it
// is nothing to say.
TEST(TerminalFacts, AnUnknownSettingValueIsNamed) {
  // Names are case-sensitive, so "SIXEL" is unknown and is quoted back as it was written.
  EXPECT_EQ(facts_from({{"LUMENOHM_GRAPHICS", "SIXEL"}}).setting_notes,
            std::vector<std::string>{"LUMENOHM_GRAPHICS=SIXEL: not one of cells, sixel or kitty, "
                                     "so the terminal's answers chose the picture"});
  EXPECT_EQ(facts_from({{"LUMENOHM_CELLS", "sextant"}}).setting_notes,
            std::vector<std::string>{"LUMENOHM_CELLS=sextant: not one of blocks or sextants, so "
                                     "the terminal chose the cell characters"});
  // The escape character and the newline each become '?', while "[31mred" between them is
  // printable and stays.
  const std::vector<std::string> shown =
      facts_from({{"LUMENOHM_GRAPHICS", "\x1b[31mred\n"}}).setting_notes;
  // An assertion rather than an expectation, since the next line reads shown[0], which an empty
  // vector does not have.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("LUMENOHM_GRAPHICS=?[31mred?: ")) << shown[0];
  for (const auto& env : std::vector<std::map<std::string, std::string>>{
           {},
           {{"LUMENOHM_GRAPHICS", ""}, {"LUMENOHM_CELLS", ""}},
           {{"LUMENOHM_GRAPHICS", "kitty"}, {"LUMENOHM_CELLS", "blocks"}}})
    EXPECT_TRUE(facts_from(env).setting_notes.empty());
}

TEST(VersionDrawsSextants, FootAndKittyOnly) {
  for (const char* yes : {"foot(1.13.1)", "kitty(0.26.5)"})
    EXPECT_TRUE(version_draws_sextants(yes));
  // "footer(1)" begins with "foot" but lacks the parenthesis right after it, and the empty string
  // is shorter than either prefix.
  for (const char* no : {"XTerm(379)", "tmux 3.3a", "", "footer(1)", "WezTerm 2023"})
    EXPECT_FALSE(version_draws_sextants(no)) << no;
}

TEST(GraphicsFromProbe, FormCellSizeLimitAndCharacters) {
  // At 30 rows and 80 columns this gives cells of 800 / 80 = 10 by 600 / 30 = 20 pixels.
  ProbeResult both;
  both.kitty = both.sixel = true;
  both.width_px = 800;
  both.height_px = 600;
  both.complete = true;
  ProbeResult sixel_only;
  sixel_only.sixel = true;
  sixel_only.complete = true;
  sixel_only.sixel_max_width = 2048;
  sixel_only.sixel_max_height = 1536;
  ProbeResult png_and_sdm = both;  // xterm's DECSDM answer: reset while scrolling
  png_and_sdm.kitty_png = true;
  png_and_sdm.sixel_display_mode = 2;
  ProbeResult sdm_inverted = sixel_only;  // terminals that read the mode the other way
  sdm_inverted.sixel_display_mode = 1;
  ProbeResult foot = sixel_only;
  foot.version = "foot(1.13.1)";
  // Over 80 columns and 25 rows this would make cells of about 409 by 1310 pixels, which
  // plausible_cell turns down.
  ProbeResult huge = both;  // "CSI 4 ; 32767 ; 32767 t": no font has such cells
  huge.width_px = huge.height_px = 32767;
  // Differs from no_images only in `complete`: here the terminal has not finished answering, there
  // it has and offered nothing. The forced sixel rows depend on that difference.
  ProbeResult none_yet;
  ProbeResult no_images;
  no_images.complete = true;
  TerminalFacts plain;
  TerminalFacts tmux;
  tmux.inside_tmux = true;
  TerminalFacts sixel_forced;
  sixel_forced.forced_form = GraphicsForm::kSixel;
  TerminalFacts kitty_forced_tmux = tmux;
  kitty_forced_tmux.forced_form = GraphicsForm::kKitty;
  TerminalFacts cells_forced;
  cells_forced.forced_form = GraphicsForm::kCells;
  TerminalFacts vte;
  vte.draws_sextants = true;
  TerminalFacts vte_blocks = vte;
  vte_blocks.forced_glyphs = CellGlyphs::kBlocks;
  TerminalFacts sextants_asked;
  sextants_asked.forced_glyphs = CellGlyphs::kSextants;
  // Keeps the forced sextants, so that the row using it shows the locale winning over the setting.
  TerminalFacts latin1 = sextants_asked;
  latin1.utf8 = false;

  using G = GraphicsForm;
  using C = CellGlyphs;
  const PixelArea kDefault{1000, 1000};
  struct Case {
    const char* what;
    // A reference to one of the locals above, as is `facts`; changing such a local before the loop
    // would change its rows too.
    const ProbeResult& probe;
    TerminalSize size;
    const TerminalFacts& facts;
    TerminalGraphics want;
  };
  // Sizes are rows, columns, then width and height in pixels: {30, 80, 720, 540} gives 720 / 80 =
  // 9 by 540 / 30 = 18. The expected values are form, cell, sixel limit, characters, kitty as PNG,
  // and the sequence that stops sixel scrolling. An empty cell means that neither the reply nor
  // the size gave a usable one. Forced sixel holds before the answers and falls back to cells once
  // they are complete without it.
  const Case cases[] = {
      {"kitty first, cell from the reply",
       both,
       {30, 80},
       plain,
       {G::kKitty, {10, 20}, kDefault, C::kBlocks, false, ""}},
      {"the reply's size over the kernel's",
       both,
       {30, 80, 640, 480},
       plain,
       {G::kKitty, {10, 20}, kDefault, C::kBlocks, false, ""}},
      {"a reply no font fits: the kernel's size",
       huge,
       {25, 80, 720, 450},
       plain,
       {G::kKitty, {9, 18}, kDefault, C::kBlocks, false, ""}},
      {"a reply no font fits, nor the kernel's: unknown",
       huge,
       {25, 80, 65535, 65535},
       plain,
       {G::kKitty, {}, kDefault, C::kBlocks, false, ""}},
      {"sixel and its limit, cell from the kernel",
       sixel_only,
       {30, 80, 720, 540},
       plain,
       {G::kSixel, {9, 18}, {2048, 1536}, C::kBlocks, false, ""}},
      {"kitty as PNG, and sixel that need not scroll",
       png_and_sdm,
       {30, 80},
       plain,
       {G::kKitty, {10, 20}, kDefault, C::kBlocks, true, "\x1b[?80h"}},
      {"sixel display mode read the other way",
       sdm_inverted,
       {30, 80},
       plain,
       {G::kSixel, {}, {2048, 1536}, C::kBlocks, false, "\x1b[?80l"}},
      {"no answers yet",
       none_yet,
       {30, 80},
       plain,
       {G::kCells, {}, kDefault, C::kBlocks, false, ""}},
      {"no images", no_images, {30, 80}, plain, {G::kCells, {}, kDefault, C::kBlocks, false, ""}},
      {"inside tmux: sixel, never kitty",
       both,
       {30, 80},
       tmux,
       {G::kSixel, {10, 20}, kDefault, C::kBlocks, false, ""}},
      {"forced sixel",
       both,
       {30, 80},
       sixel_forced,
       {G::kSixel, {10, 20}, kDefault, C::kBlocks, false, ""}},
      {"forced sixel before the answers",
       none_yet,
       {30, 80},
       sixel_forced,
       {G::kSixel, {}, kDefault, C::kBlocks, false, ""}},
      {"forced sixel refused by DA1",
       no_images,
       {30, 80},
       sixel_forced,
       {G::kCells, {}, kDefault, C::kBlocks, false, ""}},
      {"forced kitty in tmux: not asked, kept",
       no_images,
       {30, 80},
       kitty_forced_tmux,
       {G::kKitty, {}, kDefault, C::kBlocks, false, ""}},
      {"forced cells",
       both,
       {30, 80},
       cells_forced,
       {G::kCells, {10, 20}, kDefault, C::kBlocks, false, ""}},
      {"sextants from the environment",
       no_images,
       {30, 80},
       vte,
       {G::kCells, {}, kDefault, C::kSextants, false, ""}},
      {"sextants from XTVERSION",
       foot,
       {30, 80},
       plain,
       {G::kSixel, {}, {2048, 1536}, C::kSextants, false, ""}},
      {"blocks asked for",
       no_images,
       {30, 80},
       vte_blocks,
       {G::kCells, {}, kDefault, C::kBlocks, false, ""}},
      {"sextants asked for",
       no_images,
       {30, 80},
       sextants_asked,
       {G::kCells, {}, kDefault, C::kSextants, false, ""}},
      {"non-UTF-8 locale wins",
       no_images,
       {30, 80},
       latin1,
       {G::kCells, {}, kDefault, C::kSevenBit, false, ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(graphics_from_probe(c.probe, c.size, c.facts), c.want) << c.what;
}

TEST(RefusedFormNote, OnlyWhenTheAnswersRefuseTheForcedForm) {
  ProbeResult no_sixel;
  no_sixel.complete = true;
  TerminalFacts sixel_forced;
  sixel_forced.forced_form = GraphicsForm::kSixel;
  EXPECT_EQ(refused_form_note(no_sixel, sixel_forced),
            "LUMENOHM_GRAPHICS=sixel: this terminal does not say it shows sixel images, so the "
            "picture was drawn in character cells");
  EXPECT_EQ(refused_form_note({}, sixel_forced), "");  // no answer: nothing refused
  ProbeResult sixel = no_sixel;
  sixel.sixel = true;
  EXPECT_EQ(refused_form_note(sixel, sixel_forced), "");
  // Without a forced form there is nothing to refuse, although the probe is complete and found no
  // images.
  EXPECT_EQ(refused_form_note(no_sixel, {}), "");
}

TEST(ColourModeFromProbe, TheAnswerOverTheEnvironment) {
  ProbeResult kept;
  kept.truecolour = true;
  ProbeResult lost;
  lost.truecolour = false;
  // truecolour is left unset here, which is not the same as false: without an answer the
  // environment decides.
  const ProbeResult silent;
  TerminalFacts xterm;
  xterm.term = "xterm";
  TerminalFacts linux_console;
  linux_console.term = "linux";
  TerminalFacts xterm256;
  xterm256.term = "xterm-256color";
  TerminalFacts truecolor = xterm;
  truecolor.colorterm = "truecolor";
  EXPECT_EQ(colour_mode_from_probe(kept, xterm), ColourMode::kTrueColour);
  // TERM "linux" alone gives 16 colours, as the next line shows, so here the answer has overruled
  // it.
  EXPECT_EQ(colour_mode_from_probe(kept, linux_console), ColourMode::kTrueColour);
  EXPECT_EQ(colour_mode_from_probe(silent, linux_console), ColourMode::kAnsi16);
  // A "no" rules out true colour only; the 256 colours that TERM names are kept.
  EXPECT_EQ(colour_mode_from_probe(lost, xterm256), ColourMode::kXterm256);
  // With no answer, COLORTERM is enough for true colour, even beside a plain "xterm".
  EXPECT_EQ(colour_mode_from_probe(silent, truecolor), ColourMode::kTrueColour);
}

}  // namespace
}  // namespace lumenohm

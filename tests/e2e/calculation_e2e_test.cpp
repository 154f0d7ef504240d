// The real program through one typical calculation on a terminal, and what comes after the
// result: the graphics screen as cells (libvterm has no image protocol) and as an image on
// terminals that answer the start-up probe as kitty- or sixel-capable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "app/entry_form.h"
#include "pc/palette.h"
#include "tests/support/fakes/bytes.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

constexpr char kLibvtermDa1[] = "\x1b[?1;2c";

bool has_colour(const VtColour& c, int pc) {
  return c.index < 0 && c.r == kPalette[pc].r && c.g == kPalette[pc].g && c.b == kPalette[pc].b;
}

// The cells' text from column `from`, as many cells as `text` has characters (UTF-8).
std::string cells_text(VtScreen& vt, int row, int from, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string t = vt.cell(row, from + static_cast<int>(i)).text;
    out += t.empty() ? " " : t;
  }
  return out;
}

// Terminals that show images: libvterm's own DA1 reply becomes theirs, with what they say
// first (terminals answer in the order asked). 80x30 cells of 10x20 pixels.
std::string answering(std::string_view replies, const char* instead_of_da1) {
  std::string out(replies);
  const std::size_t at = out.find(kLibvtermDa1);
  if (at != std::string::npos) out.replace(at, sizeof kLibvtermDa1 - 1, instead_of_da1);
  return out;
}
std::string kitty_answers(std::string_view replies) {
  return answering(replies, "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c");
}
std::string kitty_png_answers(std::string_view replies) {
  return answering(replies, "\x1b_Gi=31;OK\x1b\\\x1b_Gi=32;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c");
}
std::string sixel_answers(std::string_view replies) {
  return answering(replies, "\x1b[4;600;800t\x1b[?62;4;22c");
}
std::string no_answers(std::string_view) { return ""; }

// The program run to a given point of the typical calculation, on an 80x30 terminal.
class Calculation : public ::testing::Test {
 protected:
  void start(SpawnOptions options = {}) {
    options.rows = 30;
    term_ = std::make_unique<PtyTerminal>(LUMENOHM_BINARY, std::move(options));
    VtScreen& vt = term_->screen();
    // Nothing of the probe's replies is shown or typed: the title's entry is still empty.
    ASSERT_TRUE(term_->wait_frame(
        [&] {
          return vt.row_text(25).find("Press <ENTER> to continue.") != std::string::npos &&
                 vt.cursor_visible() && vt.cursor_column() == 55;
        },
        kWaitMs))
        << vt.row_text(25);
    term_->send("\r");
    ASSERT_TRUE(at_first_field());
  }
  // The form, fresh, waiting in its first field.
  bool at_first_field() {
    VtScreen& vt = term_->screen();
    return term_->wait_frame(
        [&] {
          return vt.row_text(form::kDropEntry.row).find(form::kDropLabel) != std::string::npos &&
                 vt.cursor_visible() && vt.cursor_row() == form::kDropEntry.row &&
                 vt.cursor_column() == form::kDropEntry.column;
        },
        kWaitMs);
  }
  // Empty drop, 12, empty current, 5: everything but the last Enter.
  void fill_form() {
    term_->send("\r12\r\r5");
    ASSERT_TRUE(term_->wait_frame(
        [&] {
          VtScreen& vt = term_->screen();
          const form::Position at = form::kToleranceEntry;
          return vt.cursor_row() == at.row && vt.cursor_column() == at.column + 1 &&
                 vt.cell(at.row, at.column).text == "5";
        },
        kWaitMs));
  }
  // After the last Enter, until the prompt's row (in cells) or the whole image (an image
  // form shows no cells) has arrived.
  void finish_form(bool cells) {
    const std::size_t before = term_->output().size();
    term_->send("\r");
    if (cells) {
      ASSERT_TRUE(term_->wait_frame(
          [&] {
            return term_->screen().row_text(28).find(" Do you wish to do another Y/N ") !=
                   std::string::npos;
          },
          kWaitMs))
          << term_->screen().row_text(28);
    } else {
      ASSERT_TRUE(term_->wait_frame(
          [&] {
            const std::string& out = term_->output();
            return out.find("\x1b_Ga=T,", before) != std::string::npos ||
                   out.find("\x1bP", before) != std::string::npos;
          },
          kWaitMs));
    }
  }

  std::unique_ptr<PtyTerminal> term_;
};

TEST_F(Calculation, ResultAsCellsShowsTheValuesAsYellowText) {
  start();
  fill_form();
  finish_form(true);
  VtScreen& vt = term_->screen();
  struct Text {
    int row, column;
    const char* text;
  };
  const Text texts[] = {
      {1, 31, "VRNK - LUMENOHM"}, {6, 4, "V"},
      {6, 9, " 12 Volts"},        {7, 4, "R"},
      {7, 9, " 560 \u03A9"},      {8, 4, "I"},
      {8, 9, " 18 ma"},           {28, 25, " Do you wish to do another Y/N "},
  };
  for (const Text& t : texts) {
    const std::string want = t.text;
    std::size_t count = 0;  // characters, not bytes
    for (char c : want) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(cells_text(vt, t.row, t.column, count), want) << "row " << t.row;
    for (std::size_t i = 0; i < count; ++i) {
      const VtCell cell = vt.cell(t.row, t.column + static_cast<int>(i));
      EXPECT_TRUE(has_colour(cell.fg, 14) && has_colour(cell.bg, 0))
          << "row " << t.row << " column " << t.column + i;
    }
  }
}

TEST_F(Calculation, ResultAsCellsShowsThePictureInBlocks) {
  start();
  fill_form();
  finish_form(true);
  VtScreen& vt = term_->screen();
  struct Picture {
    const char* what;
    int row, column;
    const char* text;
    int fg, bg;
  };
  const Picture cells[] = {
      {"inside the blue field", 20, 60, " ", -1, 1},
      // The frame, a white line along the blue's edge, as box drawing: it joins from cell to
      // cell in every terminal, where blocks drawn from the font leave gaps.
      {"the outer frame, top", 2, 40, "\u2500", 15, 1},
      {"the outer frame, left", 15, 1, "\u2502", 15, 1},
      {"the outer frame, right", 15, 80, "\u2502", 15, 1},
      {"the outer frame, bottom", 29, 40, "\u2500", 15, 1},
      {"inside the result box", 7, 6, " ", -1, 0},
      {"the result box's divider", 7, 8, "\u2502", 15, 0},
      {"the result box's frame, bottom right", 9, 22, "\u2518", 15, 0},
      // The circuit's parts as the drawing gives them for cells.
      {"the terminal", 5, 39, "o", 15, 1},
      {"the resistor's first stroke", 8, 39, "\u2571", 15, 1},
      {"the resistor's second stroke", 9, 39, "\u2572", 15, 1},
      {"the LED's triangle, on the wire", 14, 39, "\u25BC", 15, 1},
      {"the LED's bar, right of it", 14, 40, " ", -1, 1},
      {"the wire below the LED", 16, 39, "\u2502", 15, 1},
      {"the ground's middle bar", 18, 39, "\u2501", 15, 1},
      {"below the frame", 30, 40, " ", -1, 0},
  };
  for (const Picture& p : cells) {
    const VtCell cell = vt.cell(p.row, p.column);
    EXPECT_EQ(cell.text.empty() ? " " : cell.text, p.text) << p.what;
    if (p.fg >= 0) {
      EXPECT_TRUE(has_colour(cell.fg, p.fg)) << p.what;
    }
    EXPECT_TRUE(has_colour(cell.bg, p.bg)) << p.what;
  }
}

// A terminal in a non-UTF-8 locale gets 7-bit bytes only, from the form to the end: frames
// as DEC line drawing, the ohm sign spelled out where the result box has room.
TEST_F(Calculation, SevenBitLocaleGetsSevenBitBytesOnly) {
  SpawnOptions options;
  options.env = {"TERM=xterm-256color", "COLORTERM=truecolor", "LC_ALL=C"};
  start(options);
  fill_form();
  finish_form(true);
  VtScreen& vt = term_->screen();
  EXPECT_EQ(cells_text(vt, 7, 9, 8), " 560 ohm");
  // The picture is drawn, in part, with the terminal's own line characters.
  int lines = 0;
  for (int r = 1; r <= 30; ++r)
    for (int k = 1; k <= 80; ++k) lines += vt.cell(r, k).text.size() > 1;
  EXPECT_GT(lines, 80);
  term_->send("n");
  expect_ended_restored(*term_, exit_code(0));
  const std::string& out = term_->output();
  const auto high = std::find_if(out.begin(), out.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  EXPECT_EQ(high, out.end()) << "byte " << (high - out.begin()) << " of " << out.size();
}

TEST_F(Calculation, YesGivesAFreshFormOnAWhollyRedrawnScreen) {
  start();
  fill_form();
  finish_form(true);
  term_->send("y");
  ASSERT_TRUE(at_first_field());
  VtScreen& vt = term_->screen();
  EXPECT_EQ(vt.row_text(6).find("1.8"), std::string::npos);  // nothing entered yet
  EXPECT_EQ(vt.row_text(9).find("12"), std::string::npos);
  // Rows below the text screen keep nothing of the picture.
  for (int r = 26; r <= 30; ++r) EXPECT_EQ(vt.row_text(r), std::string(80, ' ')) << r;
}

TEST_F(Calculation, NoEndsWithStatusZeroAndTheTerminalRestored) {
  start();
  fill_form();
  finish_form(true);
  term_->send("n");
  expect_ended_restored(*term_, exit_code(0));
}

// The commonest default size: the whole calculation without a notice, each screen less the
// rows that hold nothing but background nearest its bottom.
TEST(CalculationAt80x24, EveryScreenFitsAndNEndsIt) {
  SpawnOptions options;
  options.rows = 24;
  PtyTerminal term(LUMENOHM_BINARY, options);
  VtScreen& vt = term.screen();
  ASSERT_TRUE(term.wait_frame(
      [&] { return vt.row_text(24).find("Press <ENTER> to continue.") != std::string::npos; },
      kWaitMs))
      << screen_words(vt);
  EXPECT_NE(vt.row_text(1).find("VARNOK"), std::string::npos);
  EXPECT_NE(vt.row_text(11).find("This program computes"), std::string::npos);
  term.send("\r");
  ASSERT_TRUE(term.wait_frame(
      [&] { return vt.row_text(6).find(" LED voltage drop(in volts)=") != std::string::npos; },
      kWaitMs));
  EXPECT_NE(vt.row_text(24).find("Provide the required parameters"), std::string::npos);
  term.send("\r12\r\r5\r");
  // The prompt of row 28 on row 22: the six rows inside the frame's bottom left out.
  ASSERT_TRUE(term.wait_frame(
      [&] { return vt.row_text(22).find(" Do you wish to do another Y/N ") != std::string::npos; },
      kWaitMs))
      << screen_words(vt);
  EXPECT_NE(vt.row_text(7).find(" 560 \u03A9"), std::string::npos) << vt.row_text(7);
  EXPECT_EQ(term.output().find("needs a terminal"), std::string::npos);
  term.send("n");
  expect_ended_restored(term, exit_code(0));
}

TEST_F(Calculation, StartOverSkipsThePicture) {
  start();
  const std::size_t before = term_->output().size();
  term_->send("\rs\r");  // default drop, then S in the applied voltage
  VtScreen& vt = term_->screen();
  // The fresh form: after the default drop was shown, the first field empty again. A
  // picture, had one been drawn, would have come before it.
  ASSERT_TRUE(term_->wait_frame(
      [&] {
        return term_->output().find(form::kDropDefault, before) != std::string::npos &&
               vt.row_text(form::kDropEntry.row).find(form::kDropDefault) == std::string::npos &&
               vt.cursor_row() == form::kDropEntry.row &&
               vt.cursor_column() == form::kDropEntry.column;
      },
      kWaitMs))
      << vt.row_text(form::kDropEntry.row);
  ASSERT_TRUE(at_first_field());
  EXPECT_EQ(vt.row_text(6).find("1.8"), std::string::npos);
  // No picture was ever sent: no sextant characters (U+1FB00 on) and no 30-row screen.
  const std::string after = term_->output().substr(before);
  EXPECT_EQ(after.find("\xF0\x9F\xAC"), std::string::npos);
  for (int r = 26; r <= 30; ++r) EXPECT_EQ(vt.row_text(r), std::string(80, ' ')) << r;
}

TEST_F(Calculation, PictureComesBackAfterResizeAndSuspend) {
  start();
  fill_form();
  finish_form(true);
  VtScreen& vt = term_->screen();
  const std::string picture_row = vt.row_text(14);  // the LED
  term_->resize(15, 80);
  ASSERT_TRUE(term_->wait_for_row(1, "lumenohm needs a terminal of at least 80x", kWaitMs))
      << vt.row_text(1);
  term_->resize(30, 80);
  ASSERT_TRUE(term_->wait_for_row(28, " Do you wish to do another Y/N ", kWaitMs));
  EXPECT_EQ(vt.row_text(14), picture_row);

  term_->send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(term_->wait_stopped(kWaitMs));
  term_->read_written();
  EXPECT_FALSE(vt.alt_screen());
  term_->resume();
  ASSERT_TRUE(term_->wait_for_row(28, " Do you wish to do another Y/N ", kWaitMs));
  EXPECT_EQ(vt.row_text(14), picture_row);
  term_->send("y");  // and the keyboard still works
  ASSERT_TRUE(at_first_field());
}

TEST_F(Calculation, KittyImageLeavesWithTheSuspendAndComesBack) {
  SpawnOptions options;
  options.answer = kitty_answers;
  start(options);
  fill_form();
  finish_form(false);
  const std::size_t waiting = term_->output().size();
  term_->send("\x1a");
  ASSERT_TRUE(term_->wait_stopped(kWaitMs));
  term_->read_written();
  const std::string suspended = term_->output().substr(waiting);
  ASSERT_NE(suspended.find("\x1b_Ga=d,d=I,i=7"), std::string::npos);
  EXPECT_LT(suspended.find("\x1b_Ga=d,d=I,i=7"), suspended.find("\x1b[?1049l"));
  const std::size_t before_resume = term_->output().size();
  term_->resume();
  ASSERT_TRUE(term_->wait_for([&] { return term_->screen().alt_screen(); }, kWaitMs));
  // The form that Y brings has no image: every image until it is the redraw's.
  term_->send("y");
  ASSERT_TRUE(at_first_field());
  EXPECT_EQ(count_of(term_->output().substr(before_resume), "\x1b_Ga=T,"), 1u);
}

struct ImageCase {
  const char* name;
  std::string (*answers)(std::string_view);  // nullptr: libvterm's own
  const char* env;                           // nullptr: none besides the usual
  const char* image_start;                   // how the image's bytes begin
  const char* image_header;                  // what follows at once: size and placement
};
// Shown by gtest in place of the bytes of the object.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImageForm : public Calculation, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageForm, ImageSentOnceAtHomeThenGoneOnReturnToText) {
  SpawnOptions options;
  if (GetParam().answers) options.answer = GetParam().answers;
  if (GetParam().env) options.env.push_back(GetParam().env);
  start(options);
  fill_form();
  const std::size_t form_end = term_->output().size();
  finish_form(false);
  const std::string result = term_->output().substr(form_end);
  const std::string image = GetParam().image_start;
  ASSERT_EQ(count_of(result, image), 1u) << "the image, once";
  const std::size_t at = result.find(image);
  EXPECT_EQ(result.compare(at + image.size(), std::string(GetParam().image_header).size(),
                           GetParam().image_header),
            0)
      << result.substr(at, 60);
  // Placed at the top left (only a kitty erase of the last picture between), and nothing
  // is drawn after it.
  const std::size_t home = result.rfind("\x1b[H", at);
  ASSERT_NE(home, std::string::npos);
  const std::string between = result.substr(home + 3, at - home - 3);
  EXPECT_TRUE(between.empty() || between == "\x1b_Ga=d,d=I,i=7,q=2\x1b\\") << between;
  EXPECT_EQ(result.find("\x1b[", at), std::string::npos);
  // The cells under it are blank: the text is the image's.
  VtScreen& vt = term_->screen();
  for (int r = 1; r <= 30; ++r) EXPECT_EQ(vt.row_text(r), std::string(80, ' ')) << r;

  // Waiting at the prompt sends nothing more: what comes next is Y's answer.
  const std::size_t waiting = term_->output().size();
  term_->send("y");
  ASSERT_TRUE(at_first_field());
  const std::string back = term_->output().substr(waiting);
  EXPECT_EQ(back.find(image), std::string::npos);
  if (std::string(GetParam().image_start).find("\x1b_G") == 0) {
    EXPECT_EQ(back.find("\x1b_Ga=d,d=I,i=7"), 0u) << "erased first";
  } else {
    EXPECT_TRUE(back.starts_with("\x1b[?2026h")) << "sent while waiting: " << back.substr(0, 40);
  }
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos) << "every cell drawn afresh";
  for (int r = 26; r <= 30; ++r) EXPECT_EQ(vt.row_text(r), std::string(80, ' ')) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Program, ImageForm,
    // 80x30 cells of 10x20: kitty gets the picture at the cells' own 800x600, sixel the
    // largest 4:3 size within 800x580 (the last row stays free).
    // Kitty as PNG where the terminal takes it, else as RGB.
    ::testing::Values(ImageCase{"kitty", kitty_png_answers, nullptr, "\x1b_Ga=T,f=100",
                                ",i=7,c=80,r=30,C=1,"},
                      ImageCase{"kitty_rgb", kitty_answers, nullptr,
                                "\x1b_Ga=T,f=24,o=z,s=800,v=600", ",i=7,c=80,r=30,C=1,"},
                      ImageCase{"sixel", sixel_answers, nullptr, "\x1bP0;1;0q", "\"1;1;772;579"},
                      // Forced on a terminal that says nothing of images nor of its pixels:
                      // the screen's own size.
                      ImageCase{"forced_sixel", no_answers, "LUMENOHM_GRAPHICS=sixel",
                                "\x1bP0;1;0q", "\"1;1;640;480"}),
    [](const ::testing::TestParamInfo<ImageCase>& p) { return p.param.name; });

// A terminal at the far end of a slow link: the title does not wait for its answers, and
// they still choose the form of the result.
TEST_F(Calculation, AnswersLongAfterTheTitleStillChooseTheImage) {
  SpawnOptions options;
  options.answer = kitty_answers;
  options.answer_delay_ms = 1500;
  start(options);
  EXPECT_TRUE(term_->answers_held()) << "the title waited for the answers";
  term_->settle(options.answer_delay_ms);
  fill_form();
  const std::size_t form_end = term_->output().size();
  finish_form(false);
  EXPECT_EQ(count_of(term_->output().substr(form_end), "\x1b_Ga=T,"), 1u);
}

// A forced sixel form on a terminal that says it has none (VTE, say): the result in cells,
// and a line about it once the terminal is restored.
TEST_F(Calculation, ForcedSixelRefusedShowsCellsAndSaysWhyAtTheEnd) {
  SpawnOptions options;
  options.env.push_back("LUMENOHM_GRAPHICS=sixel");
  start(options);
  fill_form();
  finish_form(true);
  EXPECT_EQ(term_->output().find("\x1bP0;1;0q"), std::string::npos);
  term_->send("n");
  ASSERT_TRUE(term_->wait_exit(kWaitMs));
  bool said = false;
  for (int r = 1; r <= 30; ++r)
    said = said || term_->screen().row_text(r).find("LUMENOHM_GRAPHICS=sixel") != std::string::npos;
  EXPECT_TRUE(said);
}

// A setting's value that is none of its own (the wrong case, say) is said after the end too.
TEST_F(Calculation, UnknownSettingValueIsNamedAtTheEnd) {
  SpawnOptions options;
  options.env.push_back("LUMENOHM_GRAPHICS=SIXEL");
  start(options);
  term_->send("q\r");
  ASSERT_TRUE(term_->wait_exit(kWaitMs));
  EXPECT_TRUE(
      screen_has_words(term_->screen(),
                       "lumenohm: LUMENOHM_GRAPHICS=SIXEL: not one of cells, sixel or kitty, "
                       "so the terminal's answers chose the picture"))
      << screen_words(term_->screen());
}

TEST_F(Calculation, KittyImageErasedWhenTheProgramEnds) {
  SpawnOptions options;
  options.answer = kitty_answers;
  start(options);
  fill_form();
  finish_form(false);
  const std::size_t waiting = term_->output().size();
  term_->send("n");
  expect_ended_restored(*term_, exit_code(0));
  const std::string end = term_->output().substr(waiting);
  const std::size_t erase = end.find("\x1b_Ga=d,d=I,i=7");
  ASSERT_NE(erase, std::string::npos);
  EXPECT_LT(erase, end.find("\x1b[?1049l"));
}

// The whole calculation to the result in cells within 4 MiB, as a person's terminal
// without images runs it: the program, its C++ runtime, the screens and the cell form.
TEST_F(Calculation, PeakMemoryAtTheResultInCellsIsAtMostFourMiB) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime has memory of its own";
#elif defined(LUMENOHM_SHARED_CXX_RUNTIME)
  GTEST_SKIP() << "the shared C++ runtime alone takes 0.9 MB more";
#endif
  start();
  fill_form();
  finish_form(true);
  const long kib = term_->peak_memory_kb();
  ASSERT_GT(kib, 0);
  EXPECT_LE(kib, 4096);
  term_->send("n");
  expect_ended_restored(*term_, exit_code(0));
}

}  // namespace
}  // namespace lumenohm::testing

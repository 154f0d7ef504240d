#include "backends/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/terminal/graphics/kitty.h"
#include "backends/terminal/terminal_keys.h"
#include "tests/support/fakes/bytes.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/fakes/kitty_commands.h"
#include "tests/support/harness/vterm_screen.h"

namespace lumenohm {
namespace {

using testing::count_of;

// Bytes as the view hands them over.
struct Recorder : TerminalOutput {
  std::string written;
  void write(std::string& bytes) override {
    written += bytes;
    bytes.clear();
  }
};

// A view of a terminal of 80x25 cells, on a clock the test moves, and the keys read as the
// device reads them beside it.
class TerminalViewTest : public ::testing::Test {
 protected:
  void SetUp() override { restart({}, kTextRows, kColumns); }

  // A fresh view of a terminal of this size, showing images as `graphics` says.
  void restart(TerminalGraphics graphics, int rows, int columns,
               ColourMode mode = ColourMode::kTrueColour) {
    view_.reset();
    out_ = {};
    keys_ = {};
    interrupted_ = false;
    view_ = std::make_unique<TerminalView>(out_, mode, graphics, Charset::kUtf8,
                                           TerminalSize{rows, columns});
  }
  void present(const Screen& screen) {
    view_->present(screen, now_);
    drop_keys_at_notice();
  }
  // What the view has handed over since the last drain.
  std::string drain() { return std::exchange(out_.written, {}); }
  // Bytes from the terminal, taken in at once.
  void type(std::string_view bytes) { type_at(bytes, now_); }
  void type_at(std::string_view bytes, std::int64_t at_ms) {
    interrupted_ = keys_.feed(bytes, at_ms, view_->showing_notice());
    view_->take_answers(keys_.take_replies());
    drop_keys_at_notice();
  }
  void advance(std::int64_t at_ms) {
    keys_.advance(at_ms, view_->showing_notice());
    view_->advance(at_ms);
    drop_keys_at_notice();
  }
  std::optional<Key> next_key() { return keys_.next(); }
  void drop_keys_at_notice() {
    if (view_->showing_notice()) keys_.drop_queued();
  }
  // Replies, which are no keys.
  void answer(std::string_view bytes) {
    type(bytes);
    EXPECT_TRUE(keys_.empty());
  }
  void resize(int rows, int columns) {
    view_->terminal_changed({rows, columns}, false);
    drop_keys_at_notice();
  }
  // What a way out would write now.
  std::string exit_now() const { return exit_bytes(view_->exit_state()); }

  Recorder out_;
  std::unique_ptr<TerminalView> view_;
  TerminalKeys keys_;
  bool interrupted_ = false;  // the last bytes typed held a Ctrl+C at the notice
  std::int64_t now_ = 1000;
};

// A screen with a character on every row: no row of it can be left out.
Screen full_screen(int mode = kTextMode) {
  Screen s;
  s.reset(mode);
  for (int r = 1; r <= s.rows(); ++r) s.put_char(r, 1, static_cast<std::uint8_t>('A' + r % 26));
  return s;
}

struct ImageCase {
  const char* name;
  GraphicsForm form;
  const char* image_start;
};
constexpr ImageCase kImageCases[] = {
    {"kitty", GraphicsForm::kKitty, "\x1b_Ga=T,"},
    {"sixel", GraphicsForm::kSixel, "\x1bP0;1;0q"},
};

TEST_F(TerminalViewTest, PresentSkipsAnUnchangedScreen) {
  Screen s;
  s.put_char(1, 1, 'A');
  present(s);
  EXPECT_NE(drain().find('A'), std::string::npos);
  present(s);
  EXPECT_EQ(drain(), "");
  s.put_char(1, 2, 'B');
  present(s);
  EXPECT_EQ(drain(), "\x1b[?2026h\x1b[1;2HB\x1b[?2026l");  // one synchronized update
}

TEST_F(TerminalViewTest, BellGoesOutWithTheNextWrite) {
  Screen s;
  present(s);
  drain();
  view_->bell(now_);
  EXPECT_EQ(drain(), "");
  present(s);
  EXPECT_EQ(drain(), "\a");
  view_->bell(now_ + kBellIntervalMs);
  view_->flush();  // before a wait for a key
  EXPECT_EQ(drain(), "\a");
}

// A paste of a thousand refused characters in one second rings a few times, not a thousand.
TEST_F(TerminalViewTest, TheBellRingsAtMostFourTimesASecond) {
  for (int i = 0; i < 1000; ++i) {
    view_->bell(now_ + i);
    view_->flush();
  }
  EXPECT_EQ(drain(), "\a\a\a\a");  // at 0, 250, 500 and 750 ms
  view_->bell(now_ + 1000);
  view_->bell(now_ + 1001);
  view_->flush();
  EXPECT_EQ(drain(), "\a");
}

TEST_F(TerminalViewTest, SmallTerminalGetsANoticeUntilItGrows) {
  resize(20, 60);
  Screen s = full_screen();
  testing::VtScreen vt(20, 60);
  present(s);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "lumenohm needs a terminal of at least 80x25; this one is    ");
  EXPECT_EQ(vt.row_text(2),
            "60x20. Please enlarge it. Ctrl+C ends the program." + std::string(10, ' '));

  s.put_char(1, 2, 'B');
  present(s);
  EXPECT_EQ(drain(), "");  // the notice stays; nothing drawn behind it

  resize(kTextRows, kColumns);
  vt.resize(kTextRows, kColumns);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "BB" + std::string(kColumns - 2, ' '));
}

// The commonest default size: the screens fit once their blank rows are left out.
TEST_F(TerminalViewTest, FewerRowsLeaveOutTheBlankOnesNearestTheBottom) {
  resize(24, kColumns);
  Screen s;
  s.put_char(1, 1, 'T');
  s.put_char(3, 1, 'M');
  s.put_char(25, 1, 'B');
  s.set_cursor(25, 5);
  s.show_cursor(true, false);
  testing::VtScreen vt(24, kColumns);
  drain();
  present(s);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1).substr(0, 1), "T");
  EXPECT_EQ(vt.row_text(3).substr(0, 1), "M");
  EXPECT_EQ(vt.row_text(24).substr(0, 1), "B");
  EXPECT_EQ(vt.cursor_row(), 24);

  // The graphics screen as cells the same way.
  Screen g;
  g.reset(kGraphicsMode);
  g.put_char(1, 1, 'G');
  g.put_char(30, 1, 'Y');
  present(g);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1).substr(0, 1), "G");
  EXPECT_EQ(vt.row_text(24).substr(0, 1), "Y");
}

TEST_F(TerminalViewTest, ANoticeNamesTheRowsTheScreenNeeds) {
  present(full_screen(kGraphicsMode));
  EXPECT_NE(drain().find("at least 80x30; this one is 80x25"), std::string::npos);
  Screen s = full_screen();
  s.put_char(5, 1, ' ');  // rows 5 and 6 now blank: a 23-row screen
  s.put_char(6, 1, ' ');
  resize(22, kColumns);
  drain();
  present(s);
  EXPECT_NE(drain().find("at least 80x23; this one is 80x22"), std::string::npos);
}

TEST_F(TerminalViewTest, ResumeRedrawsEverything) {
  Screen s;
  s.put_char(5, 5, 'Z');
  present(s);
  drain();
  view_->terminal_changed({kTextRows, kColumns}, true);
  testing::VtScreen vt(kTextRows, kColumns);
  vt.feed(drain());
  EXPECT_EQ(vt.cell(5, 5).text, "Z");
}

TEST_F(TerminalViewTest, ImageSentWhenThePictureChangesAndGoneWithTheTextScreen) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.name);
    restart({c.form, {10, 20}}, kGraphicsRows, kColumns);
    Screen s;
    s.put_char(1, 1, 'A');
    present(s);
    drain();

    s = testing::circuit_screen();  // with its printed labels
    present(s);
    const std::string shown = drain();
    EXPECT_EQ(count_of(shown, c.image_start), 1u);
    testing::VtScreen vt(kGraphicsRows, kColumns);
    vt.feed(shown);
    for (int r = 1; r <= kGraphicsRows; ++r)
      EXPECT_EQ(vt.row_text(r), std::string(kColumns, ' ')) << "row " << r;

    s.set_cursor(5, 5);  // a new revision, the same picture
    present(s);
    EXPECT_EQ(drain(), "");
    s.set_pixel(100, 100, 4);
    present(s);
    EXPECT_EQ(count_of(drain(), c.image_start), 1u);

    s.reset(kTextMode);
    s.put_char(1, 1, 'B');
    present(s);
    const std::string back = drain();
    if (c.form == GraphicsForm::kKitty) {
      EXPECT_EQ(back.find(kitty_erase()), 0u);
    }
    EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(back.find(c.image_start), std::string::npos);
    vt.feed(back);
    EXPECT_EQ(vt.cell(1, 1).text, "B");
  }
}

// The size of the one image in `out`: "WxH" as sent, and for kitty "on CxR" cells.
std::string image_size(const std::string& out, GraphicsForm form) {
  if (form == GraphicsForm::kKitty) {
    for (const testing::KittyCommand& c : testing::kitty_commands(out))
      if (c.key("a") == "T")
        return c.key("s") + "x" + c.key("v") + " on " + c.key("c") + "x" + c.key("r");
    return "no image";
  }
  const std::size_t at = out.find("q\"1;1;");  // the raster attributes
  if (at == std::string::npos) return "no image";
  std::size_t end = at + 6;
  while (end < out.size() &&
         (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';'))
    ++end;
  std::string size = out.substr(at + 6, end - at - 6);
  size[size.find(';')] = 'x';
  return size;
}

TEST_F(TerminalViewTest, ImageFitsTheTerminalAndItsLimitAndFollowsAResize) {
  struct Case {
    const char* what;
    TerminalGraphics graphics;
    int rows, columns;
    const char* before;
    const char* after;
  };
  // 10x20 cells: 80x30 and then 120x40 or 160x60 of them.
  const Case cases[] = {
      {"kitty, pixel for pixel on its cells",
       {GraphicsForm::kKitty, {10, 20}},
       40,
       120,
       "800x600 on 80x30",
       "1060x800 on 106x40"},
      {"sixel, the last row left free, 1000x1000 at most",
       {GraphicsForm::kSixel, {10, 20}},
       60,
       160,
       "772x579",
       "1000x750"},
      {"sixel under the terminal's own limit",
       {GraphicsForm::kSixel, {10, 20}, {800, 800}},
       60,
       160,
       "772x579",
       "800x600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(c.graphics, kGraphicsRows, kColumns);
    Screen s;
    s = testing::circuit_screen();
    present(s);
    EXPECT_EQ(image_size(drain(), c.graphics.form), c.before);
    resize(c.rows, c.columns);
    const std::string redrawn = drain();
    EXPECT_EQ(
        count_of(redrawn, kImageCases[c.graphics.form == GraphicsForm::kKitty ? 0 : 1].image_start),
        1u);
    EXPECT_EQ(image_size(redrawn, c.graphics.form), c.after);
  }
}

// What a kitty terminal holds: per image id, its data and how many placements show it.
struct KittyStore {
  std::map<std::string, int> placements;
  std::set<std::string> data;

  void apply(const std::string& stream) {
    for (const testing::KittyCommand& c : testing::kitty_commands(stream)) {
      const std::string action = c.key("a");
      const std::string id = c.key("i");
      if (action.empty() && !c.key("m").empty()) continue;  // a further chunk of one image
      if (action == "T") {
        EXPECT_EQ(placements.count(id), 0u) << "image " << id << " sent over one on show";
        data.insert(id);
        placements[id] = 1;
      } else if (action == "d") {
        EXPECT_EQ(placements.count(id), 1u) << "deletes image " << id << ", which is not shown";
        EXPECT_EQ(c.key("d"), "I") << "a lower-case delete leaves the image's data behind";
        placements.erase(id);
        if (c.key("d") == "I") data.erase(id);
      } else {
        ADD_FAILURE() << "unexpected kitty command a=" << action;
      }
    }
  }
  bool empty() const { return placements.empty() && data.empty(); }
};

TEST_F(TerminalViewTest, KittyEraseFreesExactlyWhatWasShown) {
  restart({GraphicsForm::kKitty, {10, 20}}, kGraphicsRows, kColumns);
  KittyStore terminal;
  Screen s;
  // Each step as the terminal sees it: shown at once, or after the resize it waits on.
  const auto show = [&] {
    present(s);
    terminal.apply(drain());
  };
  const auto resized = [&](int rows, int columns) {
    resize(rows, columns);
    terminal.apply(drain());
  };
  const auto shows_one = [&](const char* step) {
    EXPECT_EQ(terminal.placements.size(), 1u) << step;
    EXPECT_EQ(terminal.data.size(), 1u) << step;
  };
  s = testing::circuit_screen();
  show();
  shows_one("shown");
  s.set_pixel(100, 100, 4);
  show();
  shows_one("picture changed");
  resized(40, 120);
  shows_one("resized");

  s.reset(kTextMode);
  show();
  EXPECT_TRUE(terminal.empty()) << "left behind at the text screen";

  s = testing::circuit_screen();
  show();
  shows_one("shown again");
  resized(20, 60);
  EXPECT_TRUE(terminal.empty()) << "left behind the size notice";
}

TEST_F(TerminalViewTest, AnImageScalesToTheRowsThereAreDownToHalfSize) {
  restart({GraphicsForm::kKitty, {}}, kTextRows, kColumns);
  Screen s;
  s = testing::circuit_screen();
  present(s);
  const std::string shown = drain();
  EXPECT_EQ(shown.find("needs a terminal"), std::string::npos);
  EXPECT_NE(shown.find(",c=66,r=25,"), std::string::npos);  // 1:2 cells assumed
  resize(20, kColumns);
  const std::string smaller = drain();
  EXPECT_EQ(smaller.find("needs a terminal"), std::string::npos);
  EXPECT_NE(smaller.find(",c=53,r=20,"), std::string::npos);
  resize(15, kColumns);
  const std::string notice = drain();
  EXPECT_EQ(notice.find(kitty_erase()), 0u);  // the image does not stay behind the notice
  EXPECT_NE(notice.find("at least 80x16; this one is 80x15"), std::string::npos);
}

TEST_F(TerminalViewTest, RedrawsWhatItShowedNotWhatTheScreenBecameSince) {
  Screen s;
  s.put_char(1, 1, 'A');
  present(s);
  drain();
  s.put_char(1, 1, 'B');  // changed, not presented yet
  resize(kTextRows, kColumns);
  testing::VtScreen vt(kTextRows, kColumns);
  vt.feed(drain());
  EXPECT_EQ(vt.cell(1, 1).text, "A");
}

// The start-up questions: the view asks, draws at once, and takes the answers whenever they
// come; only a graphics screen waits for them, and only until kProbeTimeoutMs after asking.
class ProbingView : public TerminalViewTest {
 protected:
  void ask(TerminalFacts facts = {}, ColourMode mode = ColourMode::kTrueColour) {
    restart({}, view_->size().rows, view_->size().columns, mode);
    view_->ask(facts, now_);
  }
  // A graphics screen that takes next to no time to draw in any form.
  static Screen picture(int colour = 4) {
    Screen s;
    s.reset(kGraphicsMode);
    s.set_pixel(1, 1, colour);
    return s;
  }
  static constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c";
};

// What a write shows: "image", "frame" (cells only) or "nothing".
std::string what_was_drawn(const std::string& out) {
  if (out.find("\x1b_Ga=T,") != std::string::npos || out.find("\x1bP0;1;0q") != std::string::npos)
    return "image";
  return out.find("\x1b[?2026h") != std::string::npos ? "frame" : "nothing";
}

TEST_F(ProbingView, AGraphicsScreenWaitsForTheAnswersAtMostTheirTimeOut) {
  struct Arrival {
    int at_ms;  // after the questions
    const char* bytes;
  };
  struct Case {
    const char* what;
    int present_at_ms;
    std::vector<Arrival> answers;
    // Each write of a frame, as "at_ms what" (what_was_drawn), and the form in the end.
    std::vector<std::string> drawn;
    GraphicsForm form;
  };
  const Case cases[] = {
      {"answers during the wait choose the form of that very frame: no cells before it",
       0,
       {{30, kKittyAnswers}},
       {"30 image"},
       GraphicsForm::kKitty},
      {"the last answer ends the wait, not the time-out",
       0,
       {{30, "\x1b[?62;22c"}},
       {"30 frame"},
       GraphicsForm::kCells},
      {"an answer that changes the form draws at once; the rest follows",
       0,
       {{30, "\x1b_Gi=31;OK\x1b\\"}, {60, "\x1b[4;600;800t\x1b[?62;22c"}},
       {"30 image"},
       GraphicsForm::kKitty},
      {"answers that change nothing: the wait goes on to the last",
       0,
       {{30, "\x1b[?1049;1$y"}, {90, "\x1b[?62;22c"}},
       {"90 frame"},
       GraphicsForm::kCells},
      {"the cursor's style told first: the frame still waits for the form",
       0,
       {{30, "\x1bP1$r2 q\x1b\\"}, {90, "\x1b[?62;22c"}},
       {"90 frame"},
       GraphicsForm::kCells},
      {"a terminal that never answers: cells at the time-out",
       0,
       {},
       {"300 frame"},
       GraphicsForm::kCells},
      {"presented half-way: the time-out still counts from the questions",
       150,
       {},
       {"300 frame"},
       GraphicsForm::kCells},
      {"presented after the time-out: at once", 320, {}, {"320 frame"}, GraphicsForm::kCells},
      {"answers after the wait redraw the cells as an image",
       0,
       {{400, kKittyAnswers}},
       {"300 frame", "400 image"},
       GraphicsForm::kKitty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The colours as the session starts with them, so an answer that keeps them redraws nothing.
    restart({}, kGraphicsRows, kColumns, colour_mode_from_probe({}, {}));
    const std::int64_t asked = now_;
    view_->ask({}, asked);
    EXPECT_EQ(drain(), probe_query(probe_questions({})));
    std::vector<std::string> drawn;
    const auto look = [&](int at) {
      if (const std::string what = what_was_drawn(drain()); what != "nothing")
        drawn.push_back(std::to_string(at) + " " + what);
    };
    // Time moves on 1 ms at a time; the answers come in at theirs.
    std::size_t next = 0;
    const Screen p = picture();
    bool presented = false;
    for (int at = 0; at <= 500; ++at) {
      if (at == c.present_at_ms) {
        view_->present(p, asked + at);
        presented = true;
        EXPECT_EQ(view_->holds_screen(), at < kProbeTimeoutMs);
        look(at);
      }
      if (presented && view_->holds_screen()) {
        EXPECT_EQ(view_->wait_limit_ms(asked + at), kProbeTimeoutMs - at) << "at " << at;
      }
      advance(asked + at);
      look(at);
      while (next < c.answers.size() && c.answers[next].at_ms == at) {
        type_at(c.answers[next++].bytes, asked + at);
        look(at);
      }
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_FALSE(view_->holds_screen());
    EXPECT_EQ(view_->graphics().form, c.form);
  }
}

TEST_F(ProbingView, TheTitleNeverWaitsAndLateAnswersStillChooseTheForm) {
  restart({}, kGraphicsRows, kColumns);
  view_->ask({}, now_);
  Screen title;
  title.put_char(1, 1, 'T');
  present(title);
  EXPECT_FALSE(view_->holds_screen());
  const std::string first = drain();
  EXPECT_EQ(first.find(probe_query(probe_questions({}))), 0u);  // questions, then the frame
  EXPECT_NE(first.find('T'), std::string::npos);

  now_ += 1500;
  answer(kKittyAnswers);
  EXPECT_EQ(view_->graphics().form, GraphicsForm::kKitty);
  EXPECT_EQ(view_->graphics().cell, (CellPixels{10, 20}));
  const Screen p = picture();
  present(p);
  EXPECT_EQ(count_of(drain(), "\x1b_Ga=T,"), 1u);
}

TEST_F(ProbingView, AnswersOwedAtTheEndAreWaitedForTheirTimeOutAtMost) {
  ask();
  view_->finish();
  EXPECT_EQ(view_->answer_wait_ms(now_), kProbeTimeoutMs);
  EXPECT_EQ(view_->answer_wait_ms(now_ + 100), kProbeTimeoutMs - 100);
  EXPECT_EQ(view_->answer_wait_ms(now_ + kProbeTimeoutMs), 0);
  answer("\x1b[?62;22c");
  EXPECT_EQ(view_->answer_wait_ms(now_), 0);  // all in
  EXPECT_EQ(drain().find("\x1b[?2026h"), std::string::npos) << "drawn after the end";
}

// What the way out gives back follows what the terminal said it had: its cursor style and
// colour, and a cleared screen where the alternate screen did not take (GNU screen).
TEST_F(ProbingView, TheWayOutGivesBackWhatTheTerminalSaidItHad) {
  struct Case {
    const char* what;
    bool gnu_screen;
    const char* answers;
    const char* exit_bytes;  // at the end, once the cursor was shown
    bool colour_set;         // the cursor's colour was changed meanwhile
  };
  const Case cases[] = {
      {"xterm", false,
       "\x1bP1$r2 q\x1b\\\x1b]12;rgb:0000/0000/0000\x1b\\\x1b[?1049;1$y\x1b[?64;22c",
       "\x1b[2 q\x1b]12;rgb:0000/0000/0000\x1b\\", true},
      {"rxvt-unicode: neither style nor colour told", false, "\x1b[?1049;1$y\x1b[?1;2c", "\x1b[2 q",
       false},
      {"an alternate screen refused", false, "\x1b[?1049;2$y\x1b[?1;2c",
       "\x1b[2 q\x1b[0m\x1b[H\x1b[2J", false},
      {"GNU screen, which does not answer", true, "\x1b[?1;2c", "\x1b[2 q\x1b[0m\x1b[H\x1b[2J",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFacts facts;
    facts.inside_gnu_screen = c.gnu_screen;
    ask(facts);
    answer(c.answers);
    Screen s;
    s.set_cursor(3, 3);
    s.show_cursor(true, false);
    present(s);
    const std::string out = drain();
    EXPECT_EQ(exit_now(), c.exit_bytes);
    EXPECT_EQ(out.find("\x1b]12;rgb:") != std::string::npos, c.colour_set);
    EXPECT_EQ(out.find("\x1b]112"), std::string::npos);
  }
}

// 80x30 cells of 8x16 hold the whole 640x480 picture only with the last row: where the
// terminal's DECRQM answer tells how to keep sixel from scrolling, it gets it.
TEST_F(ProbingView, SixelTakesTheLastRowWhereItNeedNotScroll) {
  struct Case {
    const char* what;
    const char* mode_answer;
    const char* set;        // sent before the image
    const char* give_back;  // in the exit bytes
    const char* size;
  };
  const Case cases[] = {
      {"reset while scrolling (xterm)", "\x1b[?80;2$y", "\x1b[?80h", "\x1b[?80l", "\"1;1;640;480"},
      {"set while scrolling", "\x1b[?80;1$y", "\x1b[?80l", "\x1b[?80h", "\"1;1;640;480"},
      {"no answer: the last row stays free", "", "", "", "\"1;1;616;462"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart({}, kGraphicsRows, kColumns);
    ask();
    answer(std::string("\x1b[4;480;640t") + c.mode_answer + "\x1b[?62;4;22c");
    ASSERT_EQ(view_->graphics().form, GraphicsForm::kSixel);
    present(picture());
    const std::string out = drain();
    const std::size_t image = out.find("\x1bP0;1;0q");
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(out.compare(image + 8, std::strlen(c.size), c.size), 0)
        << ::testing::PrintToString(out.substr(image, 30));
    if (*c.set) {
      EXPECT_LT(out.find(c.set), image);
      EXPECT_NE(exit_now().find(c.give_back), std::string::npos);
    } else {
      EXPECT_EQ(out.find("\x1b[?80h"), std::string::npos);
      EXPECT_EQ(out.find("\x1b[?80l"), std::string::npos);
      EXPECT_EQ(exit_now().find("\x1b[?80"), std::string::npos);
    }
  }
}

TEST_F(ProbingView, KeptTrueColourSwitchesTheColoursAndRedraws) {
  TerminalFacts xterm;
  xterm.term = "xterm";
  ask(xterm, ColourMode::kAnsi16);
  Screen s;
  s.set_colors(14, 1);
  s.put_char(1, 1, 'C');
  present(s);
  EXPECT_EQ(drain().find("\x1b[48;2;"), std::string::npos);
  answer("\x1bP1$r0;38:2::1:2:3m\x1b\\\x1b[?1;2c");
  EXPECT_EQ(view_->colour_mode(), ColourMode::kTrueColour);
  testing::VtScreen vt(kTextRows, kColumns);
  const std::string redrawn = drain();
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redrawn.find(";2;"), std::string::npos);
  vt.feed(redrawn);
  EXPECT_EQ(vt.cell(1, 1).text, "C");
}

TEST_F(ProbingView, ForcedSixelRefusedByTheTerminalFallsBackToCells) {
  restart({}, kGraphicsRows, kColumns);
  TerminalFacts forced;
  forced.forced_form = GraphicsForm::kSixel;
  ask(forced);
  EXPECT_EQ(view_->graphics().form, GraphicsForm::kSixel);  // until the terminal says
  answer("\x1b[?62;22c");
  EXPECT_EQ(view_->graphics().form, GraphicsForm::kCells);
  ProbeResult refused;
  refused.complete = true;
  EXPECT_EQ(view_->notes(), std::vector<std::string>{refused_form_note(refused, forced)});
  const Screen p = testing::circuit_screen();
  present(p);
  const std::string shown = drain();
  EXPECT_EQ(shown.find("\x1bP0;1;0q"), std::string::npos);
  testing::VtScreen vt(kGraphicsRows, kColumns);
  vt.feed(shown);
  int drawn_rows = 0;  // the picture, in cells
  for (int r = 1; r <= kGraphicsRows; ++r)
    drawn_rows += vt.row_text(r) != std::string(kColumns, ' ');
  EXPECT_GT(drawn_rows, kGraphicsRows / 2);
}

TEST_F(TerminalViewTest, AsksTheWindowToGrowOnlyWhenSmallerAndGivesItBack) {
  struct Case {
    const char* what;
    int rows, columns;
    GraphicsForm form;
    bool graphics_screen;
    const char* request;  // "" for none
  };
  const Case cases[] = {
      {"80x24 xterm, a screen that cannot fit: room for the cells at once", 24, 80,
       GraphicsForm::kCells, false, "\x1b[8;30;80t"},
      {"kitty 71x20: the image needs 25 rows", 20, 71, GraphicsForm::kKitty, false,
       "\x1b[8;25;80t"},
      {"the graphics screen as cells", 30, 70, GraphicsForm::kCells, true, "\x1b[8;30;80t"},
      {"never narrower", 20, 120, GraphicsForm::kCells, false, "\x1b[8;30;120t"},
      {"large enough", 40, 100, GraphicsForm::kCells, true, ""},
      {"the title fits", 25, 80, GraphicsForm::kCells, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart({c.form, {}}, c.rows, c.columns);
    const Screen s = full_screen(c.graphics_screen ? kGraphicsMode : kTextMode);
    present(s);
    const std::string out = drain();
    const std::string back =
        "\x1b[8;" + std::to_string(c.rows) + ";" + std::to_string(c.columns) + "t";
    if (*c.request) {
      EXPECT_EQ(count_of(out, c.request), 1u);
      EXPECT_TRUE(exit_now().ends_with(back)) << exit_now();
    } else {
      EXPECT_EQ(out.find("\x1b[8;"), std::string::npos);
      EXPECT_EQ(exit_now().find("\x1b[8;"), std::string::npos);
    }
    present(s);  // not asked again
    EXPECT_EQ(drain().find("\x1b[8;"), std::string::npos);
  }
}

// Started in 80x10, the program asks for 80x30. Any size it then gets that it did not ask
// for is the user's or the window manager's, and stays at the end.
TEST_F(TerminalViewTest, ASizeNotAskedForStaysTheUsers) {
  struct Case {
    const char* what;
    std::vector<TerminalSize> sizes;  // one after the other
    const char* exit;                 // the size request among the exit bytes, or ""
  };
  const Case cases[] = {
      {"as asked", {{30, 80}}, "\x1b[8;10;80t"},
      {"as asked, then the user's", {{30, 80}, {50, 200}}, ""},
      {"the user's at once", {{50, 200}}, ""},
      {"what the window manager grants", {{28, 100}}, ""},
      {"the window manager's, then as asked after all", {{28, 100}, {30, 80}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart({}, 10, 80);
    const Screen s = full_screen();
    present(s);
    ASSERT_NE(drain().find("\x1b[8;30;80t"), std::string::npos);
    for (const TerminalSize& size : c.sizes) resize(size.rows, size.columns);
    const std::size_t at = exit_now().find("\x1b[8;");
    EXPECT_EQ(
        at == std::string::npos ? "" : exit_now().substr(at, exit_now().find('t', at) + 1 - at),
        c.exit);
  }
}

TEST_F(TerminalViewTest, KeysTypedAtTheNoticeAreDroppedButCtrlCEnds) {
  resize(20, 60);
  const Screen s = full_screen();
  present(s);
  answer("q\r");
  resize(kTextRows, kColumns);
  EXPECT_EQ(next_key(), std::nullopt);
  type("x");
  EXPECT_EQ(next_key(), char_key('x'));

  EXPECT_FALSE(interrupted_);

  resize(20, 60);
  type("q");
  EXPECT_FALSE(interrupted_);
  type("\x03");  // a terminal that sends it as a byte and not as a signal
  EXPECT_TRUE(interrupted_);
}

}  // namespace
}  // namespace lumenohm

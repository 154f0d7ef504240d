#include "platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/program_exit.h"
#include "platform/terminal/graphics/kitty.h"
#include "platform/terminal/terminal_signals.h"
#include "tests/support/circuit_picture.h"
#include "tests/support/vterm_screen.h"
#include "tests/support/bytes.h"
#include "tests/support/kitty_commands.h"

namespace lumenohm {
namespace {

using testing::count_of;

using Clock = std::chrono::steady_clock;

// A pseudo-terminal with the device on its slave side; the test plays the terminal.
class DeviceOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_row = kTextRows;
    ws.ws_col = kColumns;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    wake_read_ = fds[0];
    wake_write_ = fds[1];
    device_ = std::make_unique<TerminalDevice>(slave_, slave_, wake_read_,
                                               ColourMode::kTrueColour);
    // The terminal reads all the time, as a real one does: an image is more than a
    // pseudo-terminal buffers, and the device's write would wait for ever.
    reader_ = std::thread([this] {
      char buffer[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  void TearDown() override {
    stop_reader();
    device_.reset();
    for (int fd : {master_, slave_, wake_read_, wake_write_})
      if (fd >= 0) close(fd);
  }
  void stop_reader() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }

  // Everything the device has written so far. Its writes are done when its calls return,
  // so a marker written after them through the same pseudo-terminal comes after all of it.
  std::string drain() {
    static constexpr std::string_view kMarker = "\x1b]drained\x07";
    EXPECT_EQ(write(slave_, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t at = received_.find(kMarker);
        if (at != std::string::npos) {
          std::string out = received_.substr(0, at);
          received_.erase(0, at + kMarker.size());
          return out;
        }
      }
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "the marker never came back";
        return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
    ASSERT_EQ(write(wake_write_, &kWakeResized, 1), 1);  // what the SIGWINCH handler does
  }

  // A fresh device on a terminal of this size, showing images as `graphics` says.
  void restart(TerminalGraphics graphics, int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
    device_ = std::make_unique<TerminalDevice>(slave_, slave_, wake_read_,
                                               ColourMode::kTrueColour, graphics);
  }

  int master_ = -1, slave_ = -1, wake_read_ = -1, wake_write_ = -1;
  std::unique_ptr<TerminalDevice> device_;
  std::thread reader_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string received_;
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

TEST_F(DeviceOnPty, PresentSkipsAnUnchangedScreen) {
  Screen s;
  s.put_char(1, 1, 'A');
  device_->present(s);
  EXPECT_NE(drain().find('A'), std::string::npos);
  device_->present(s);
  EXPECT_EQ(drain(), "");
  s.put_char(1, 2, 'B');
  device_->present(s);
  EXPECT_EQ(drain(), "\x1b[?2026h\x1b[1;2HB\x1b[?2026l");  // one synchronized update
  EXPECT_GT(device_->bytes_written(), 2000u);
}

TEST_F(DeviceOnPty, BellGoesOutWithTheNextWrite) {
  Screen s;
  device_->present(s);
  drain();
  device_->bell();
  EXPECT_EQ(drain(), "");
  device_->present(s);
  EXPECT_EQ(drain(), "\a");
  device_->bell();
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  EXPECT_EQ(drain(), "\a");
}

TEST_F(DeviceOnPty, ReadsKeysAndTimesOut) {
  type("a\x1b[3~\r");
  EXPECT_EQ(device_->read_key(100), char_key('a'));
  EXPECT_EQ(device_->read_key(100), extended_key(kScanDel));
  EXPECT_EQ(device_->read_key(-1), char_key(13));
  // The wait is the behaviour: at least the timeout, and not a great deal more (the bound
  // allows for a loaded machine; a read that never times out is what it catches).
  const auto start = Clock::now();
  EXPECT_EQ(device_->read_key(200), std::nullopt);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(199));
  EXPECT_LT(waited, std::chrono::milliseconds(200 + 2000));
}

TEST_F(DeviceOnPty, LoneEscapeArrivesAfterItsTimeout) {
  type("\x1b");
  const auto start = Clock::now();
  EXPECT_EQ(device_->read_key(-1), char_key(27));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kLoneEscapeMs - 1));
  // Polling with no wait still gets the Esc once its time is up.
  type("\x1b");
  std::optional<Key> key;
  for (int i = 0; i < 200 && !key; ++i) key = device_->read_key(0), usleep(1000);
  EXPECT_EQ(key, char_key(27));
}

TEST_F(DeviceOnPty, SmallTerminalGetsANoticeUntilItGrows) {
  resize(20, 60);
  EXPECT_EQ(device_->read_key(0), std::nullopt);  // takes the resize in
  Screen s = full_screen();
  testing::VtScreen vt(20, 60);
  device_->present(s);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "lumenohm needs a terminal of at least 80x25; this one is    ");
  EXPECT_EQ(vt.row_text(2), "60x20. Please enlarge it. Ctrl+C ends the program." + std::string(10, ' '));

  s.put_char(1, 2, 'B');
  device_->present(s);
  EXPECT_EQ(drain(), "");  // the notice stays; nothing drawn behind it

  resize(kTextRows, kColumns);
  vt.resize(kTextRows, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);  // the resize redraws at once
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "BB" + std::string(kColumns - 2, ' '));
}

// The commonest default size: the screens fit once their blank rows are left out.
TEST_F(DeviceOnPty, FewerRowsLeaveOutTheBlankOnesNearestTheBottom) {
  resize(24, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  Screen s;
  s.put_char(1, 1, 'T');
  s.put_char(3, 1, 'M');
  s.put_char(25, 1, 'B');
  s.set_cursor(25, 5);
  s.show_cursor(true, false);
  testing::VtScreen vt(24, kColumns);
  drain();
  device_->present(s);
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
  device_->present(g);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1).substr(0, 1), "G");
  EXPECT_EQ(vt.row_text(24).substr(0, 1), "Y");
}

TEST_F(DeviceOnPty, ANoticeNamesTheRowsTheScreenNeeds) {
  device_->present(full_screen(kGraphicsMode));
  EXPECT_NE(drain().find("at least 80x30; this one is 80x25"), std::string::npos);
  Screen s = full_screen();
  s.put_char(5, 1, ' ');  // rows 5 and 6 now blank: a 23-row screen
  s.put_char(6, 1, ' ');
  resize(22, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  drain();
  device_->present(s);
  EXPECT_NE(drain().find("at least 80x23; this one is 80x22"), std::string::npos);
}

TEST_F(DeviceOnPty, ResumeRedrawsEverything) {
  Screen s;
  s.put_char(5, 5, 'Z');
  device_->present(s);
  drain();
  ASSERT_EQ(write(wake_write_, &kWakeResumed, 1), 1);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  testing::VtScreen vt(kTextRows, kColumns);
  vt.feed(drain());
  EXPECT_EQ(vt.cell(5, 5).text, "Z");
}

TEST_F(DeviceOnPty, ImageSentWhenThePictureChangesAndGoneWithTheTextScreen) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.name);
    restart({c.form, {10, 20}}, kGraphicsRows, kColumns);
    Screen s;
    s.put_char(1, 1, 'A');
    device_->present(s);
    drain();

    s = testing::circuit_screen();  // with its printed labels
    device_->present(s);
    const std::string shown = drain();
    EXPECT_EQ(count_of(shown, c.image_start), 1u);
    testing::VtScreen vt(kGraphicsRows, kColumns);
    vt.feed(shown);
    for (int r = 1; r <= kGraphicsRows; ++r)
      EXPECT_EQ(vt.row_text(r), std::string(kColumns, ' ')) << "row " << r;

    s.set_cursor(5, 5);  // a new revision, the same picture
    device_->present(s);
    EXPECT_EQ(drain(), "");
    s.set_pixel(100, 100, 4);
    device_->present(s);
    EXPECT_EQ(count_of(drain(), c.image_start), 1u);

    s.reset(kTextMode);
    s.put_char(1, 1, 'B');
    device_->present(s);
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
  while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) ||
                              out[end] == ';'))
    ++end;
  std::string size = out.substr(at + 6, end - at - 6);
  size[size.find(';')] = 'x';
  return size;
}

TEST_F(DeviceOnPty, ImageFitsTheTerminalAndItsLimitAndFollowsAResize) {
  struct Case {
    const char* what;
    TerminalGraphics graphics;
    int rows, columns;
    const char* before;
    const char* after;
  };
  // 10x20 cells: 80x30 and then 120x40 or 160x60 of them.
  const Case cases[] = {
      {"kitty, pixel for pixel on its cells", {GraphicsForm::kKitty, {10, 20}}, 40, 120,
       "800x600 on 80x30", "1060x800 on 106x40"},
      {"sixel, the last row left free, 1000x1000 at most", {GraphicsForm::kSixel, {10, 20}},
       60, 160, "772x579", "1000x750"},
      {"sixel under the terminal's own limit", {GraphicsForm::kSixel, {10, 20}, {800, 800}}, 60,
       160, "772x579", "800x600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart(c.graphics, kGraphicsRows, kColumns);
    Screen s;
    s = testing::circuit_screen();
    device_->present(s);
    EXPECT_EQ(image_size(drain(), c.graphics.form), c.before);
    resize(c.rows, c.columns);
    EXPECT_EQ(device_->read_key(0), std::nullopt);  // the resize redraws at once
    const std::string redrawn = drain();
    EXPECT_EQ(count_of(redrawn, kImageCases[c.graphics.form == GraphicsForm::kKitty ? 0 : 1]
                                    .image_start),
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

TEST_F(DeviceOnPty, KittyEraseFreesExactlyWhatWasShown) {
  restart({GraphicsForm::kKitty, {10, 20}}, kGraphicsRows, kColumns);
  KittyStore terminal;
  Screen s;
  // Each step as the terminal sees it: shown at once, or after the resize it waits on.
  const auto present = [&] {
    device_->present(s);
    terminal.apply(drain());
  };
  const auto resized = [&](int rows, int columns) {
    resize(rows, columns);
    EXPECT_EQ(device_->read_key(0), std::nullopt);
    terminal.apply(drain());
  };
  const auto shows_one = [&](const char* step) {
    EXPECT_EQ(terminal.placements.size(), 1u) << step;
    EXPECT_EQ(terminal.data.size(), 1u) << step;
  };
  s = testing::circuit_screen();
  present();
  shows_one("shown");
  s.set_pixel(100, 100, 4);
  present();
  shows_one("picture changed");
  resized(40, 120);
  shows_one("resized");

  s.reset(kTextMode);
  present();
  EXPECT_TRUE(terminal.empty()) << "left behind at the text screen";

  s = testing::circuit_screen();
  present();
  shows_one("shown again");
  resized(20, 60);
  EXPECT_TRUE(terminal.empty()) << "left behind the size notice";
}

TEST_F(DeviceOnPty, AnImageScalesToTheRowsThereAreDownToHalfSize) {
  restart({GraphicsForm::kKitty, {}}, kTextRows, kColumns);
  Screen s;
  s = testing::circuit_screen();
  device_->present(s);
  const std::string shown = drain();
  EXPECT_EQ(shown.find("needs a terminal"), std::string::npos);
  EXPECT_NE(shown.find(",c=66,r=25,"), std::string::npos);  // 1:2 cells assumed
  resize(20, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  const std::string smaller = drain();
  EXPECT_EQ(smaller.find("needs a terminal"), std::string::npos);
  EXPECT_NE(smaller.find(",c=53,r=20,"), std::string::npos);
  resize(15, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  const std::string notice = drain();
  EXPECT_EQ(notice.find(kitty_erase()), 0u);  // the image does not stay behind the notice
  EXPECT_NE(notice.find("at least 80x16; this one is 80x15"), std::string::npos);
}

TEST_F(DeviceOnPty, AReplyCutShortIsNoKey) {
  type("x\x1b[?62;");  // a key, then a reply the terminal has not finished
  EXPECT_EQ(device_->read_key(100), char_key('x'));
  type("4cy");
  EXPECT_EQ(device_->read_key(100), char_key('y'));
  EXPECT_EQ(device_->read_key(30), std::nullopt);
}

TEST_F(DeviceOnPty, RedrawsWhatItShowedNotWhatTheScreenBecameSince) {
  Screen s;
  s.put_char(1, 1, 'A');
  device_->present(s);
  drain();
  s.put_char(1, 1, 'B');  // changed, not presented yet
  resize(kTextRows, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  testing::VtScreen vt(kTextRows, kColumns);
  vt.feed(drain());
  EXPECT_EQ(vt.cell(1, 1).text, "A");
}

TEST_F(DeviceOnPty, StringSequencesAreMarkedOpenWhileWritten) {
  restart({GraphicsForm::kKitty, {10, 20}}, kGraphicsRows, kColumns);
  std::vector<bool> marks;
  device_->set_exit_hooks({nullptr, [&](bool open) { marks.push_back(open); }});
  Screen s;
  s.put_char(1, 1, 'A');
  device_->present(s);
  EXPECT_TRUE(marks.empty());
  s = testing::circuit_screen();
  device_->present(s);
  EXPECT_EQ(marks, (std::vector<bool>{true, false}));
}

// The start-up questions: the device asks, draws at once, and takes the answers whenever
// they come. A present that does not wait for them takes no longer than the same present by
// a device that never asked, give or take well under the time-out: the drawing's own time
// varies too much with the build and the machine's load to be bounded on its own.
constexpr auto kNoWait = std::chrono::milliseconds(kProbeTimeoutMs / 2);

class ProbingDevice : public DeviceOnPty {
 protected:
  void ask(TerminalFacts facts = {}, ColourMode mode = ColourMode::kTrueColour) {
    device_ = std::make_unique<TerminalDevice>(slave_, slave_, wake_read_, mode);
    device_->ask_terminal(facts);
    asked_at_ = Clock::now();
  }
  // A graphics screen that takes next to no time to draw in any form, so a timed present
  // measures the wait for answers and not the drawing (the circuit as cells takes over
  // 100 ms on a sanitizer build).
  static Screen picture(int colour = 4) {
    Screen s;
    s.reset(kGraphicsMode);
    s.set_pixel(1, 1, colour);
    return s;
  }
  // How long `screen` takes to present on a device that asked nothing (writing nowhere, so
  // the terminal sees nothing of it).
  static Clock::duration unasked_present(const Screen& screen) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_GE(nowhere, 0);
    TerminalDevice plain(nowhere, nowhere, -1, ColourMode::kTrueColour);
    const auto start = Clock::now();
    plain.present(screen);
    const auto took = Clock::now() - start;
    close(nowhere);
    return took;
  }
  // Presents `screen` on the device, expecting no wait.
  void present_without_waiting(const Screen& screen) {
    const auto plain = unasked_present(screen);
    const auto start = Clock::now();
    device_->present(screen);
    const auto took = Clock::now() - start;
    EXPECT_LT(took, plain + kNoWait) << "asked nothing: "
                                     << std::chrono::duration<double, std::milli>(plain).count()
                                     << " ms";
  }
  static constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c";
  Clock::time_point asked_at_;
};

TEST_F(ProbingDevice, FirstFrameAtOnceAndLateAnswersStillChooseTheForm) {
  restart({}, kGraphicsRows, kColumns);
  ask();
  Screen title;
  title.put_char(1, 1, 'T');
  present_without_waiting(title);
  const std::string first = drain();
  EXPECT_EQ(first.find(probe_query(probe_questions({}))), 0u);  // questions, then the frame
  EXPECT_NE(first.find('T'), std::string::npos);

  type(kKittyAnswers);  // after the title
  EXPECT_EQ(device_->read_key(50), std::nullopt);  // replies, not keys
  EXPECT_EQ(device_->graphics().form, GraphicsForm::kKitty);
  EXPECT_EQ(device_->graphics().cell, (CellPixels{10, 20}));
  const Screen p = picture();
  device_->present(p);
  EXPECT_EQ(count_of(drain(), "\x1b_Ga=T,"), 1u);
}

TEST_F(ProbingDevice, AnswersAfterTheWaitRedrawTheCellsAsAnImage) {
  restart({}, kGraphicsRows, kColumns);
  ask();
  std::this_thread::sleep_for(std::chrono::milliseconds(kProbeTimeoutMs + 20));
  const Screen p = picture();
  present_without_waiting(p);  // the time-out has passed
  const std::string cells = drain();
  EXPECT_EQ(cells.find("\x1b_Ga=T,"), std::string::npos);
  type(kKittyAnswers);
  EXPECT_EQ(device_->read_key(50), std::nullopt);
  EXPECT_EQ(count_of(drain(), "\x1b_Ga=T,"), 1u);
}

TEST_F(ProbingDevice, GraphicsScreenWaitsForMissingAnswersBoundedly) {
  restart({}, kGraphicsRows, kColumns);
  const auto answer_later = [this](const char* answers) {
    return std::thread([this, answers] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      type(answers);
    });
  };
  {
    SCOPED_TRACE("answers that come during the wait choose the form of that very frame");
    const Screen p = picture();
    ask();
    std::thread late = answer_later(kKittyAnswers);
    device_->present(p);
    const auto waited = Clock::now() - asked_at_;
    late.join();
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    EXPECT_EQ(count_of(drain(), "\x1b_Ga=T,"), 1u);  // the image at once, no cells before it
  }
  {
    // Timed with answers that leave the picture as cells, which cost next to nothing to draw:
    // encoding the image is slow on a sanitizer build.
    SCOPED_TRACE("the last answer ends the wait, not the time-out");
    const Screen p = picture(2);
    ask();
    std::thread late = answer_later("\x1b[?62;22c");
    device_->present(p);
    const auto waited = Clock::now() - asked_at_;
    late.join();
    EXPECT_LT(waited, std::chrono::milliseconds(kProbeTimeoutMs - 20));
    EXPECT_EQ(device_->graphics().form, GraphicsForm::kCells);
  }
  {
    SCOPED_TRACE("a terminal that never answers");
    const Screen p = picture(3);
    ask();
    device_->present(p);
    const auto waited = Clock::now() - asked_at_;
    EXPECT_GE(waited, std::chrono::milliseconds(kProbeTimeoutMs - 5));
    EXPECT_LT(waited, std::chrono::milliseconds(kProbeTimeoutMs + 200));
    present_without_waiting(picture(4));  // once is enough
    EXPECT_EQ(device_->graphics().form, GraphicsForm::kCells);
  }
}

TEST_F(ProbingDevice, AnswersOwedAtTheEndAreReadNotLeftToTheShell) {
  ask();
  std::thread late([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    type(kKittyAnswers);
  });
  device_->take_last_answers();
  late.join();
  pollfd p{slave_, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 20), 0) << "answers left unread";
  EXPECT_LT(Clock::now() - asked_at_, std::chrono::milliseconds(kProbeTimeoutMs - 20));
}

// What the way out gives back follows what the terminal said it had: its cursor style and
// colour, and a cleared screen where the alternate screen did not take (GNU screen).
TEST_F(ProbingDevice, TheWayOutGivesBackWhatTheTerminalSaidItHad) {
  struct Case {
    const char* what;
    bool gnu_screen;
    const char* answers;
    const char* exit_bytes;  // at the end, once the cursor was shown
    bool colour_set;         // the cursor's colour was changed meanwhile
  };
  const Case cases[] = {
      {"xterm", false, "\x1bP1$r2 q\x1b\\\x1b]12;rgb:0000/0000/0000\x1b\\\x1b[?1049;1$y\x1b[?64;22c",
       "\x1b[2 q\x1b]12;rgb:0000/0000/0000\x1b\\", true},
      {"rxvt-unicode: neither style nor colour told", false, "\x1b[?1049;1$y\x1b[?1;2c",
       "\x1b[2 q", false},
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
    std::string exit_bytes;
    device_->set_exit_hooks({[&](std::string_view b) { exit_bytes = b; }, nullptr});
    type(c.answers);
    EXPECT_EQ(device_->read_key(50), std::nullopt);
    Screen s;
    s.set_cursor(3, 3);
    s.show_cursor(true, false);
    device_->present(s);
    const std::string out = drain();
    EXPECT_EQ(exit_bytes, c.exit_bytes);
    EXPECT_EQ(out.find("\x1b]12;rgb:") != std::string::npos, c.colour_set);
    EXPECT_EQ(out.find("\x1b]112"), std::string::npos);
  }
}

// 80x30 cells of 8x16 hold the whole 640x480 picture only with the last row: where the
// terminal's DECRQM answer tells how to keep sixel from scrolling, it gets it.
TEST_F(ProbingDevice, SixelTakesTheLastRowWhereItNeedNotScroll) {
  struct Case {
    const char* what;
    const char* mode_answer;
    const char* set;      // sent before the image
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
    std::string exit_bytes;
    device_->set_exit_hooks({[&](std::string_view b) { exit_bytes = b; }, nullptr});
    type(std::string("\x1b[4;480;640t") + c.mode_answer + "\x1b[?62;4;22c");
    EXPECT_EQ(device_->read_key(50), std::nullopt);
    ASSERT_EQ(device_->graphics().form, GraphicsForm::kSixel);
    device_->present(picture());
    const std::string out = drain();
    const std::size_t image = out.find("\x1bP0;1;0q");
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(out.compare(image + 8, std::strlen(c.size), c.size), 0)
        << ::testing::PrintToString(out.substr(image, 30));
    if (*c.set) {
      EXPECT_LT(out.find(c.set), image);
      EXPECT_NE(exit_bytes.find(c.give_back), std::string::npos);
    } else {
      EXPECT_EQ(out.find("\x1b[?80h"), std::string::npos);
      EXPECT_EQ(out.find("\x1b[?80l"), std::string::npos);
      EXPECT_EQ(exit_bytes.find("\x1b[?80"), std::string::npos);
    }
  }
}

TEST_F(ProbingDevice, KeptTrueColourSwitchesTheColoursAndRedraws) {
  TerminalFacts xterm;
  xterm.term = "xterm";
  ask(xterm, ColourMode::kAnsi16);
  Screen s;
  s.set_colors(14, 1);
  s.put_char(1, 1, 'C');
  device_->present(s);
  EXPECT_EQ(drain().find("\x1b[48;2;"), std::string::npos);
  type("\x1bP1$r0;38:2::1:2:3m\x1b\\\x1b[?1;2c");
  EXPECT_EQ(device_->read_key(50), std::nullopt);
  EXPECT_EQ(device_->colour_mode(), ColourMode::kTrueColour);
  testing::VtScreen vt(kTextRows, kColumns);
  const std::string redrawn = drain();
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redrawn.find(";2;"), std::string::npos);
  vt.feed(redrawn);
  EXPECT_EQ(vt.cell(1, 1).text, "C");
}

TEST_F(ProbingDevice, ForcedSixelRefusedByTheTerminalFallsBackToCells) {
  restart({}, kGraphicsRows, kColumns);
  TerminalFacts forced;
  forced.forced_form = GraphicsForm::kSixel;
  ask(forced);
  EXPECT_EQ(device_->graphics().form, GraphicsForm::kSixel);  // until the terminal says
  type("\x1b[?62;22c");
  EXPECT_EQ(device_->read_key(50), std::nullopt);
  EXPECT_EQ(device_->graphics().form, GraphicsForm::kCells);
  ProbeResult refused;
  refused.complete = true;
  EXPECT_EQ(device_->notes(), std::vector<std::string>{refused_form_note(refused, forced)});
  const Screen p = testing::circuit_screen();
  device_->present(p);
  const std::string shown = drain();
  EXPECT_EQ(shown.find("\x1bP0;1;0q"), std::string::npos);
  testing::VtScreen vt(kGraphicsRows, kColumns);
  vt.feed(shown);
  int drawn_rows = 0;  // the picture, in cells
  for (int r = 1; r <= kGraphicsRows; ++r)
    drawn_rows += vt.row_text(r) != std::string(kColumns, ' ');
  EXPECT_GT(drawn_rows, kGraphicsRows / 2);
}

TEST_F(DeviceOnPty, AsksTheWindowToGrowOnlyWhenSmallerAndGivesItBack) {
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
    std::string exit_bytes;
    device_->set_exit_hooks({[&](std::string_view b) { exit_bytes = b; }, nullptr});
    const Screen s = full_screen(c.graphics_screen ? kGraphicsMode : kTextMode);
    device_->present(s);
    const std::string out = drain();
    const std::string back =
        "\x1b[8;" + std::to_string(c.rows) + ";" + std::to_string(c.columns) + "t";
    if (*c.request) {
      EXPECT_EQ(count_of(out, c.request), 1u);
      EXPECT_TRUE(exit_bytes.ends_with(back)) << exit_bytes;
    } else {
      EXPECT_EQ(out.find("\x1b[8;"), std::string::npos);
      EXPECT_EQ(exit_bytes.find("\x1b[8;"), std::string::npos);
    }
    device_->present(s);  // not asked again
    EXPECT_EQ(drain().find("\x1b[8;"), std::string::npos);
  }
}

TEST_F(DeviceOnPty, ASizeTheUserChoosesAfterTheGrowthStaysTheirs) {
  restart({}, 24, 80);
  std::string exit_bytes;
  device_->set_exit_hooks({[&](std::string_view b) { exit_bytes = b; }, nullptr});
  const Screen s = full_screen();
  device_->present(s);
  resize(30, 80);  // as asked
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  EXPECT_EQ(exit_bytes, "\x1b[8;24;80t");
  resize(40, 120);  // the user's own
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  EXPECT_EQ(exit_bytes, "");
}

TEST_F(DeviceOnPty, KeysTypedAtTheNoticeAreDroppedButCtrlCEnds) {
  resize(20, 60);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  const Screen s = full_screen();
  device_->present(s);
  type("q\r");
  EXPECT_EQ(device_->read_key(50), std::nullopt);
  resize(kTextRows, kColumns);
  EXPECT_EQ(device_->read_key(30), std::nullopt);
  type("x");
  EXPECT_EQ(device_->read_key(100), char_key('x'));

  resize(20, 60);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  type("\x03");  // a terminal that sends it as a byte and not as a signal
  try {
    device_->read_key(1000);
    ADD_FAILURE() << "Ctrl+C at the notice did not end the program";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 130);
  }
}

TEST_F(DeviceOnPty, HangupIsAFatalErrorNotASpin) {
  stop_reader();
  close(master_);
  master_ = -1;
  EXPECT_THROW(device_->read_key(-1), FatalError);
}

}  // namespace
}  // namespace lumenohm

#include "backends/terminal/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/terminal/terminal_signals.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/bytes.h"
#include "tests/support/fakes/circuit_picture.h"

namespace lumenohm {
namespace {

using testing::count_of;

// The device between the test's pipes: keys come from a pipe (what is written is there at
// once), frames go to a pseudo-terminal (whose size the kernel keeps), and the wake pipe is
// the test's. What the view decides is tested on the view; these are the device's I/O.
class TerminalDeviceTest : public ::testing::Test {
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
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    keys_read_ = fds[0], keys_write_ = fds[1];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    wake_read_ = fds[0], wake_write_ = fds[1];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    stop_read_ = fds[0], stop_write_ = fds[1];
    restart();
    // The terminal reads all the time, as a real one does: an image is more than a
    // pseudo-terminal buffers, and the device's write would wait for ever.
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        pollfd p[2] = {{master_, POLLIN, 0}, {stop_read_, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
        arrived_.notify_all();
      }
    });
  }
  void TearDown() override {
    if (reader_.joinable()) {
      EXPECT_EQ(write(stop_write_, "x", 1), 1);
      reader_.join();
    }
    device_.reset();
    for (int fd : {master_, slave_, keys_read_, keys_write_, wake_read_, wake_write_, stop_read_,
                   stop_write_})
      if (fd >= 0) close(fd);
  }

  // A fresh device showing images as `graphics` says, on `clock`.
  void restart(TerminalGraphics graphics = {}, TerminalDevice::Clock clock = monotonic_ms) {
    device_ =
        std::make_unique<TerminalDevice>(keys_read_, slave_, wake_read_, ColourMode::kTrueColour,
                                         graphics, Charset::kUtf8, std::move(clock));
  }
  void set_size(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
  }
  // Everything the device has written so far. Its writes are done when its calls return,
  // so a marker written after them through the same pseudo-terminal comes after all of it.
  std::string drain() {
    static constexpr std::string_view kMarker = "\x1b]drained\x07";
    EXPECT_EQ(write(slave_, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [&] { return received_.find(kMarker) != std::string::npos; });
    const std::size_t at = received_.find(kMarker);
    std::string out = received_.substr(0, at);
    received_.erase(0, at + kMarker.size());
    return out;
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(keys_write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  bool keys_unread() const {
    pollfd p{keys_read_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  int master_ = -1, slave_ = -1, keys_read_ = -1, keys_write_ = -1, wake_read_ = -1,
      wake_write_ = -1, stop_read_ = -1, stop_write_ = -1;
  std::unique_ptr<TerminalDevice> device_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
};

// A clock that runs step_ms on at every reading, whatever the wall clock does. A second a
// reading: any wait it is asked to time is over by the next look, so a time-out is reached
// without the test waiting for it. 50 ms a reading: the answers' time-out is some readings
// away, however slowly the test runs.
TerminalDevice::Clock stepping_clock(int step_ms) {
  return [ms = std::int64_t{0}, step_ms]() mutable { return ms += step_ms; };
}

constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c";

TEST_F(TerminalDeviceTest, WritesEachChangedFrameOnceAndCountsTheBytes) {
  Screen s;
  s.put_char(1, 1, 'A');
  device_->present(s);
  EXPECT_NE(drain().find('A'), std::string::npos);
  device_->present(s);
  s.put_char(1, 2, 'B');
  device_->present(s);
  EXPECT_EQ(drain(), "\x1b[?2026h\x1b[1;2HB\x1b[?2026l");
  EXPECT_GT(device_->bytes_written(), 2000u);
  device_->bell();
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  EXPECT_EQ(drain(), "\a");  // owed, and written before the wait
}

TEST_F(TerminalDeviceTest, ReadsTheKeysThatAreThere) {
  type("a\x1b[3~\r");
  EXPECT_EQ(device_->read_key(0), char_key('a'));
  EXPECT_EQ(device_->read_key(0), extended_key(kScanDel));
  EXPECT_EQ(device_->read_key(-1), char_key(13));
  EXPECT_EQ(device_->read_key(0), std::nullopt);
}

TEST_F(TerminalDeviceTest, TimesWaitsByTheClockItIsGiven) {
  restart({}, stepping_clock(1000));
  EXPECT_EQ(device_->read_key(250), std::nullopt);
  type("\x1b[?1;2c");  // a reply alone does not hold the time-out off
  EXPECT_EQ(device_->read_key(250), std::nullopt);
  EXPECT_FALSE(keys_unread());
  type("\x1b");  // a lone Esc is a key once its time is up
  EXPECT_EQ(device_->read_key(-1), char_key(27));
}

TEST_F(TerminalDeviceTest, ResizeAndResumeComeThroughTheWakePipe) {
  Screen s;
  for (int r = 1; r <= s.rows(); ++r) s.put_char(r, 1, 'Z');
  device_->present(s);
  drain();
  set_size(20, 60);
  ASSERT_EQ(write(wake_write_, &kWakeResized, 1), 1);  // what the SIGWINCH handler does
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  EXPECT_EQ(device_->size().rows, 20);
  EXPECT_NE(drain().find("60x20. Please enlarge it."), std::string::npos);
  set_size(kTextRows, kColumns);
  ASSERT_EQ(write(wake_write_, &kWakeResumed, 1), 1);  // what the SIGCONT handler does
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  const std::string redrawn = drain();
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(count_of(redrawn, "Z"), static_cast<std::size_t>(kTextRows));
}

TEST_F(TerminalDeviceTest, AGraphicsScreenTakesTheAnswersThatCameBeforeItIsDrawn) {
  set_size(kGraphicsRows, kColumns);
  restart({}, stepping_clock(50));
  device_->ask_terminal({});
  EXPECT_EQ(drain(), probe_query(probe_questions({})));
  type(kKittyAnswers);
  Screen p;
  p.reset(kGraphicsMode);
  p.set_pixel(1, 1, 4);
  device_->present(p);
  EXPECT_FALSE(keys_unread());
  const std::string shown = drain();
  EXPECT_EQ(count_of(shown, "\x1b_Ga=T,"), 1u);
  EXPECT_EQ(count_of(shown, "\x1b[?2026h"), 1u) << "one frame, the image's";
  EXPECT_EQ(device_->graphics().form, GraphicsForm::kKitty);
}

TEST_F(TerminalDeviceTest, AnswersOwedAtTheEndAreReadNotLeftToTheShell) {
  restart({}, stepping_clock(50));
  device_->ask_terminal({});
  type(kKittyAnswers);
  device_->take_last_answers();
  EXPECT_FALSE(keys_unread()) << "answers left unread";
}

TEST_F(TerminalDeviceTest, HooksHearTheExitBytesAndTheStringsBeingWritten) {
  set_size(24, kColumns);
  restart({GraphicsForm::kKitty, {10, 20}});
  std::vector<std::string> exit_bytes;
  std::vector<bool> marks;
  device_->set_exit_hooks({[&](std::string_view b) { exit_bytes.emplace_back(b); },
                           [&](bool open) { marks.push_back(open); }});
  ASSERT_EQ(exit_bytes.size(), 1u);  // at once
  Screen s;
  for (int r = 1; r <= s.rows(); ++r) s.put_char(r, 1, 'A');
  device_->present(s);  // too tall: the window is asked to grow, and given back at the end
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(exit_bytes.back().ends_with("\x1b[8;24;80t"));
  set_size(kGraphicsRows, kColumns);
  ASSERT_EQ(write(wake_write_, &kWakeResized, 1), 1);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
  s = testing::circuit_screen();
  device_->present(s);
  EXPECT_EQ(marks, (std::vector<bool>{true, false}));
  EXPECT_EQ(count_of(drain(), "\x1b_Ga=T,"), 1u);
}

TEST_F(TerminalDeviceTest, ACtrlCByteCallsTheInterruptHook) {
  int interrupts = 0;
  device_->set_interrupt_hook([&] { ++interrupts; });
  type("\x03");
  EXPECT_EQ(device_->read_key(0), char_key(3));
  EXPECT_EQ(interrupts, 1);
}

// Keys were read in one go, the rest queued; then a screen too tall for the terminal puts up
// the notice, and what was typed at the screen before it is not for the program.
TEST_F(TerminalDeviceTest, KeysQueuedBeforeTheSizeNoticeAreDropped) {
  set_size(20, kColumns);
  restart({});
  Screen s;
  s.put_char(1, 1, 'A');  // the blank rows are left out: it fits
  device_->present(s);
  type("ab");
  EXPECT_EQ(device_->read_key(0), char_key('a'));
  for (int r = 1; r <= s.rows(); ++r) s.put_char(r, 1, 'A');
  device_->present(s);
  EXPECT_EQ(device_->read_key(0), std::nullopt);
}

// The notice says Ctrl+C ends the program: the device ends it, as SIGINT would.
TEST_F(TerminalDeviceTest, ACtrlCByteAtTheSizeNoticeEndsTheProgram) {
  set_size(20, 60);
  restart({});
  Screen s;
  for (int r = 1; r <= s.rows(); ++r) s.put_char(r, 1, 'A');
  device_->present(s);
  type("q");
  EXPECT_EQ(device_->read_key(0), std::nullopt);  // dropped, the program goes on
  type("\x03");
  try {
    device_->read_key(0);
    ADD_FAILURE() << "Ctrl+C at the notice did not end the program";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 130);
  }
}

// The window closed: the frame cannot be written, and the program must not go on as if it
// had been shown.
TEST_F(TerminalDeviceTest, ATerminalThatIsGoneIsAFatalErrorAtTheFrame) {
  ASSERT_EQ(write(stop_write_, "x", 1), 1);
  reader_.join();
  close(master_);
  master_ = -1;
  Screen s;
  s.put_char(1, 1, 'A');
  EXPECT_THROW(device_->present(s), FatalError);
}

TEST_F(TerminalDeviceTest, AKeyboardThatIsGoneIsAFatalErrorNotASpin) {
  close(keys_write_);
  keys_write_ = -1;
  EXPECT_THROW(device_->read_key(-1), FatalError);
}

}  // namespace
}  // namespace lumenohm

#include "platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "platform/program_exit.h"
#include "platform/terminal/testing/vterm_screen.h"

namespace lumenohm {
namespace {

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
  }
  void TearDown() override {
    device_.reset();
    for (int fd : {master_, slave_, wake_read_, wake_write_})
      if (fd >= 0) close(fd);
  }

  // Everything the device has written so far.
  std::string drain() {
    std::string out;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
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

  int master_ = -1, slave_ = -1, wake_read_ = -1, wake_write_ = -1;
  std::unique_ptr<TerminalDevice> device_;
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
  EXPECT_EQ(drain(), "\x1b[1;2HB");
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
  const auto start = Clock::now();
  EXPECT_EQ(device_->read_key(30), std::nullopt);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(29));
  EXPECT_LT(waited, std::chrono::milliseconds(500));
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
  Screen s;
  s.put_char(1, 1, 'A');
  testing::VtScreen vt(20, 60);
  device_->present(s);
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "lumenohm needs a terminal of at least 80x25; this one is    ");
  EXPECT_EQ(vt.row_text(2), "60x20. Please enlarge it." + std::string(35, ' '));

  s.put_char(1, 2, 'B');
  device_->present(s);
  EXPECT_EQ(drain(), "");  // the notice stays; nothing drawn behind it

  resize(kTextRows, kColumns);
  vt.resize(kTextRows, kColumns);
  EXPECT_EQ(device_->read_key(0), std::nullopt);  // the resize redraws at once
  vt.feed(drain());
  EXPECT_EQ(vt.row_text(1), "AB" + std::string(kColumns - 2, ' '));
}

TEST_F(DeviceOnPty, GraphicsScreenNeedsThirtyRows) {
  Screen s;
  s.reset(kGraphicsMode);
  s.put_char(30, 1, 'G');
  device_->present(s);
  EXPECT_NE(drain().find("at least 80x30; this one is 80x25"), std::string::npos);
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

TEST_F(DeviceOnPty, HangupIsAFatalErrorNotASpin) {
  close(master_);
  master_ = -1;
  EXPECT_THROW(device_->read_key(-1), FatalError);
}

}  // namespace
}  // namespace lumenohm

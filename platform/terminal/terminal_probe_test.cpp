#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace lumenohm {
namespace {

using Clock = std::chrono::steady_clock;

// The probe on the slave side of a pseudo-terminal; the test plays the terminal. Whatever
// the terminal is to answer is written before the probe runs, as a fast terminal would.
class ProbeOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
  }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  void answer(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the probe wrote: it has written all of it when it returns, so a marker written
  // after that through the same pseudo-terminal ends it.
  std::string asked() {
    static constexpr std::string_view kMarker = "\x1b]asked\x07";
    EXPECT_EQ(write(slave_, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    std::string out;
    char buffer[256];
    pollfd p{master_, POLLIN, 0};
    while (!out.ends_with(kMarker) && poll(&p, 1, 10000) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    if (!out.ends_with(kMarker)) {
      ADD_FAILURE() << "the marker never came back";
      return out;
    }
    return out.substr(0, out.size() - kMarker.size());
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(ProbeOnPty, StopsAtTheDa1ReplyAndKeepsTypedKeys) {
  answer("a\x1b_Gi=31;OK\x1b\\\x1b[4;600;800tb\x1b[?62;4;22c");
  // With a long timeout: returning well within it shows the reply ended the wait.
  const auto start = Clock::now();
  const ProbeResult r = probe_terminal(slave_, slave_, 20000);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(10000));
  EXPECT_EQ(asked(), kProbeQuery);
  EXPECT_TRUE(r.complete);
  EXPECT_TRUE(r.kitty);
  EXPECT_TRUE(r.sixel);
  EXPECT_EQ(r.width_px, 800);
  EXPECT_EQ(r.height_px, 600);
  EXPECT_EQ(r.leftover, "ab");
}

TEST_F(ProbeOnPty, ASilentTerminalCostsTheTimeoutOnly) {
  answer("q");  // typed, but the terminal itself answers nothing
  const auto start = Clock::now();
  const ProbeResult r = probe_terminal(slave_, slave_, 300);
  // The timeout, not several times it: bounded with room for a loaded machine.
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(299));
  EXPECT_LT(waited, std::chrono::milliseconds(300 + 1500));
  EXPECT_FALSE(r.complete);
  EXPECT_FALSE(r.kitty);
  EXPECT_FALSE(r.sixel);
  EXPECT_EQ(r.leftover, "q");
}

TEST(ForcedGraphicsForm, OnlyTheThreeNames) {
  EXPECT_EQ(forced_graphics_form("cells"), GraphicsForm::kCells);
  EXPECT_EQ(forced_graphics_form("sixel"), GraphicsForm::kSixel);
  EXPECT_EQ(forced_graphics_form("kitty"), GraphicsForm::kKitty);
  for (const char* other : {"", "KITTY", "auto", "kitty "})
    EXPECT_EQ(forced_graphics_form(other), std::nullopt) << other;
  EXPECT_EQ(forced_graphics_form(nullptr), std::nullopt);
}

TEST(ProbeWanted, NotForCellsNorInsideTmux) {
  EXPECT_TRUE(probe_wanted(std::nullopt, false));
  EXPECT_FALSE(probe_wanted(std::nullopt, true));
  EXPECT_FALSE(probe_wanted(GraphicsForm::kCells, false));
  EXPECT_TRUE(probe_wanted(GraphicsForm::kSixel, true));  // the cell size is still wanted
}

TEST(GraphicsFromProbe, FormAndCellSize) {
  ProbeResult both;
  both.kitty = both.sixel = true;
  both.width_px = 800;
  both.height_px = 600;
  both.complete = true;
  ProbeResult sixel_only;
  sixel_only.sixel = true;
  sixel_only.complete = true;
  const ProbeResult nothing;
  struct Case {
    const char* what;
    const ProbeResult& probe;
    TerminalSize size;
    bool tmux;
    std::optional<GraphicsForm> forced;
    TerminalGraphics want;
  };
  const Case cases[] = {
      {"kitty first, cell from the reply", both, {30, 80}, false, {},
       {GraphicsForm::kKitty, {10, 20}}},
      {"the reply's size over the kernel's", both, {30, 80, 640, 480}, false, {},
       {GraphicsForm::kKitty, {10, 20}}},
      {"sixel, cell from the kernel", sixel_only, {30, 80, 720, 540}, false, {},
       {GraphicsForm::kSixel, {9, 18}}},
      {"sixel, cell unknown", sixel_only, {30, 80}, false, {}, {GraphicsForm::kSixel, {}}},
      {"nothing answered", nothing, {30, 80}, false, {}, {GraphicsForm::kCells, {}}},
      {"inside tmux", both, {30, 80}, true, {}, {GraphicsForm::kCells, {10, 20}}},
      {"forced sixel", both, {30, 80}, false, GraphicsForm::kSixel,
       {GraphicsForm::kSixel, {10, 20}}},
      {"forced cells", both, {30, 80}, false, GraphicsForm::kCells,
       {GraphicsForm::kCells, {10, 20}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(graphics_from_probe(c.probe, c.size, c.tmux, c.forced), c.want) << c.what;
}

}  // namespace
}  // namespace lumenohm

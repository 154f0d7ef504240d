// The real program with --window on a virtual X display: the typical calculation typed with
// xdotool, the window's pixels compared with the model's pictures, resizes (one far beyond
// the desktop), the ways out, the display failing under it, and the CPU it takes while it
// waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fakes/temp_dir.h"
#include "tests/support/harness/peak_memory.h"
#include "tests/support/harness/window_screens.h"
#include "tests/support/harness/x_harness.h"

namespace lumenohm {
namespace {

using namespace std::chrono_literals;
using testing::Child;
using testing::expected_pixels;
using testing::mismatches;
using testing::peak_memory_kb;
using testing::typical_screens;
using testing::XWindowId;

std::string read_all(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WindowE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!testing::on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    display_.emplace();
    ASSERT_NE(display_->x(), nullptr) << "Xvfb did not start";
  }

  std::unique_ptr<Child> start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{LUMENOHM_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Child>(argv, std::vector<std::string>{"DISPLAY=" + display_->name()},
                                   -1, output_);
  }

  // Waits until the window shows exactly `screen` at `scale`; returns the mismatched pixels
  // of the last look (0 when it matched in time). `width` 0: the whole window, as it is;
  // else its top left width x height, which the window is to have.
  long wait_for_picture(XWindowId w, const Screen& screen, int scale, int window_width = 0,
                        int window_height = 0) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    long last = -1;
    do {
      int width = window_width, height = window_height;
      const std::vector<std::uint32_t> shot = display_->pixels(w, 0, 0, width, height);
      last = mismatches(shot, expected_pixels(screen, scale, width, height));
      if (last == 0) return 0;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return last;
  }

  void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Child tool(argv, {"DISPLAY=" + display_->name()});
    ASSERT_EQ(tool.wait_exit(5s), 0) << args.front();
  }

  // The typical entries, up to the Enter that computes.
  void type_typical_entries(XWindowId w) {
    xdotool({"windowfocus", "--sync", std::to_string(w)});
    xdotool({"key", "Return", "Return"});
    xdotool({"type", "12"});
    xdotool({"key", "Return", "Return"});
    xdotool({"type", "5"});
  }

  static double cpu_percent(const Child& program, std::chrono::milliseconds span) {
    const long before = program.cpu_ticks();
    std::this_thread::sleep_for(span);
    const long ticks = program.cpu_ticks() - before;
    return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
           (static_cast<double>(span.count()) / 1000.0);
  }

  // What the program printed so far, to show with a failure.
  std::string printed() const { return "program printed: \"" + read_all(output_) + "\""; }

  std::optional<testing::VirtualDisplay> display_;
  // Its own files: tests that run at the same time must not share them.
  testing::ScratchDir temp_{"window-e2e"};
  std::string output_ = (temp_.path() / "output.txt").string();
};

TEST_F(WindowE2eTest, TypicalCalculationPixelForPixelThenResizeAndN) {
  const testing::TypicalScreens& shots = typical_screens();
  auto program = start({"--window"});
  const XWindowId w = display_->find_window(10s);
  ASSERT_NE(w, 0u) << "no window";
  // The virtual desktop has room: 2x.
  EXPECT_EQ(wait_for_picture(w, shots.title, 2), 0) << "title";

  const double entry_cpu = cpu_percent(*program, 5s);
  std::printf("CPU while waiting at an entry (5 s): %.2f %%\n", entry_cpu);
  EXPECT_LT(entry_cpu, 1.0);

  type_typical_entries(w);
  EXPECT_EQ(wait_for_picture(w, shots.form, 2), 0) << "form";
  xdotool({"key", "Return"});
  EXPECT_EQ(wait_for_picture(w, shots.result, 2), 0) << "result";
  std::printf("CPU while waiting at the Y/N prompt (5 s): %.2f %%\n", cpu_percent(*program, 5s));

  // At the desktop's corner, so that none of it lies off screen (XGetImage needs it all).
  display_->move_resize(w, 0, 0, 1920, 1440);
  EXPECT_EQ(wait_for_picture(w, shots.result, 3), 0) << "result after the resize";

  xdotool({"key", "n"});
  EXPECT_EQ(program->wait_exit(5s), 0) << printed();
}

TEST_F(WindowE2eTest, AWindowLargerThanTheDesktopIsGivenBackTheDesktopsSize) {
  const Screen& title = typical_screens().title;
  auto program = start({"--window"});
  const XWindowId w = display_->find_window(10s);
  ASSERT_NE(w, 0u) << "no window";
  ASSERT_EQ(wait_for_picture(w, title, 2), 0);
  const long before_kb = peak_memory_kb(program->pid());
  // As xdotool windowsize does it, with no window manager to refuse: 40000 x 40000 would be
  // 6.4 GB of framebuffer. Read back only what the desktop (2048x1536) shows.
  display_->move_resize(w, 0, 0, 40000, 40000);
  EXPECT_EQ(wait_for_picture(w, title, 3, 2048, 1536), 0) << printed();
  const long after_kb = peak_memory_kb(program->pid());
  std::printf("Peak memory: %ld kB at 2x, %ld kB after the 40000x40000 resize\n", before_kb,
              after_kb);
  EXPECT_GT(after_kb, 0) << "the program is gone";
  EXPECT_LT(after_kb, before_kb + 64 * 1024);  // the desktop's 12 MB framebuffer, and room
  EXPECT_EQ(program->wait_exit(0ms), std::nullopt) << printed();
}

TEST_F(WindowE2eTest, WithoutATerminalItOpensTheWindowPrintsNothingAndClosingEndsIt) {
  auto program = start({});  // stdin and stdout are no terminal: as from a desktop menu
  const XWindowId w = display_->find_window(10s);
  ASSERT_NE(w, 0u) << "no window";
  EXPECT_EQ(wait_for_picture(w, typical_screens().title, 2), 0);
  // A refused drop rings the bell, which a machine without a sound card (this one, most
  // likely) must ring silently, with nothing printed. Then on to the form as it is after
  // the typical entries, to know the bell has been rung.
  xdotool({"windowfocus", "--sync", std::to_string(w)});
  xdotool({"key", "Return"});
  xdotool({"type", "30"});
  xdotool({"key", "Return", "Return", "Return"});
  xdotool({"type", "12"});
  xdotool({"key", "Return", "Return"});
  xdotool({"type", "5"});
  EXPECT_EQ(wait_for_picture(w, typical_screens().form, 2), 0) << "form after the refusal";
  display_->close(w);
  EXPECT_EQ(program->wait_exit(5s), 0);
  EXPECT_EQ(read_all(output_), "");
}

TEST_F(WindowE2eTest, AnErrorAboutTheWindowWhileItClosesLeavesTheExitStatusAlone) {
  const testing::TypicalScreens& shots = typical_screens();
  auto program = start({"--window"});
  const XWindowId w = display_->find_window(10s);
  ASSERT_NE(w, 0u) << "no window";
  ASSERT_EQ(wait_for_picture(w, shots.title, 2), 0);
  // To the Y/N prompt, where no cursor blinks: nothing is drawn unless asked.
  type_typical_entries(w);
  xdotool({"key", "Return"});
  ASSERT_EQ(wait_for_picture(w, shots.result, 2), 0);
  // The program's requests while it closes reach the server only after the window is gone
  // (as SDL's wakeup event, sent on a connection of its own, may on a busy machine).
  display_->grab_server(true);
  display_->close(w);
  std::this_thread::sleep_for(500ms);  // the program takes the close and starts to end
  display_->destroy(w);
  display_->grab_server(false);
  EXPECT_EQ(program->wait_exit(5s), 0) << printed();
  // Nothing but the calculation's line, printed once the window has gone.
  const std::string printed_out = read_all(output_);
  EXPECT_EQ(printed_out.rfind("12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 ", 0), 0u) << printed_out;
  EXPECT_EQ(printed_out.find('\n'), printed_out.size() - 1) << printed_out;
}

TEST_F(WindowE2eTest, DestroyedFromOutsideItSaysSoInOneLineAndEnds) {
  // windowkill cuts the program's connection to the display; windowclose destroys the
  // window under it.
  for (const char* how : {"windowkill", "windowclose"}) {
    auto program = start({"--window"});
    const XWindowId w = display_->find_window(10s);
    ASSERT_NE(w, 0u) << "no window";
    xdotool({how, std::to_string(w)});
    EXPECT_EQ(program->wait_exit(5s), 1) << how << ", " << printed();
    const std::string message = read_all(output_);
    EXPECT_EQ(message.rfind("lumenohm: the window is gone: ", 0), 0u) << how << ": " << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << how << ": " << message;
  }
}

TEST(WindowWithoutDisplay, SaysSoAndEnds) {
  const testing::ScratchDir temp("window-no-display");
  const std::string output = (temp.path() / "output.txt").string();
  Child program({LUMENOHM_BINARY, "--window"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, -1, output);
  EXPECT_EQ(program.wait_exit(10s), 2);
  const std::string message = read_all(output);
  EXPECT_NE(message.find("lumenohm: cannot open a window"), std::string::npos) << message;
}

// A display no server answers at: no socket, and a lock file of ours, made with O_EXCL so
// that tests running side by side (and a server starting meanwhile) never take the same one.
class UnusedDisplay {
 public:
  UnusedDisplay() {
    for (int n = 300;; ++n) {
      const std::string number = std::to_string(n);
      if (std::filesystem::exists("/tmp/.X11-unix/X" + number)) continue;
      const std::string lock = "/tmp/.X" + number + "-lock";
      const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
      if (fd < 0) continue;
      const std::string pid = std::to_string(::getpid()) + "\n";
      (void)!::write(fd, pid.data(), pid.size());
      ::close(fd);
      name_ = ":" + number;
      lock_ = lock;
      return;
    }
  }
  UnusedDisplay(const UnusedDisplay&) = delete;
  UnusedDisplay& operator=(const UnusedDisplay&) = delete;
  ~UnusedDisplay() { std::filesystem::remove(lock_); }
  const std::string& name() const { return name_; }

 private:
  std::string name_, lock_;
};

TEST(WindowWithoutDisplay, ADisplayThatCannotBeOpenedIsNamedInOneLineAndEnds) {
  const UnusedDisplay unused;
  const std::string x = unused.name();
  const std::string wayland = "lumenohm-test-no-compositor";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string named;
  };
  // XDG_RUNTIME_DIR unset, as it is where libwayland complains of it.
  for (const Case& c :
       {Case{"stale X display", {"--window"}, {"DISPLAY=" + x, "WAYLAND_DISPLAY="}, "DISPLAY=" + x},
        Case{"no compositor",
             {"--window"},
             {"DISPLAY=", "WAYLAND_DISPLAY=" + wayland},
             "WAYLAND_DISPLAY=" + wayland},
        Case{"both, started without a terminal",
             {},
             {"DISPLAY=" + x, "WAYLAND_DISPLAY=" + wayland},
             "DISPLAY=" + x + ", WAYLAND_DISPLAY=" + wayland}}) {
    const testing::ScratchDir temp("window-stale-display");
    const std::string output = (temp.path() / "output.txt").string();
    std::vector<std::string> argv{LUMENOHM_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = c.env;
    env.insert(env.end(), {"SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="});
    Child program(argv, env, -1, output);
    EXPECT_EQ(program.wait_exit(10s), 2) << c.name;
    EXPECT_EQ(read_all(output),
              "lumenohm: cannot open a window: no display could be opened (" + c.named + ")\n")
        << c.name;
  }
}

// An X server that takes connections and never answers (frozen, or a stalled ssh
// forwarding): a socket that listens and is never read, and a lock file that keeps the
// display number from others meanwhile.
class SilentXServer {
 public:
  SilentXServer() : socket_("/tmp/.X11-unix/X" + display_.name().substr(1)) {
    std::filesystem::create_directories("/tmp/.X11-unix");
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, socket_.c_str(), sizeof a.sun_path - 1);
    listening_ =
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0;
  }
  ~SilentXServer() {
    ::close(fd_);
    std::filesystem::remove(socket_);
  }
  const std::string& name() const { return display_.name(); }
  bool listening() const { return listening_; }

 private:
  UnusedDisplay display_;  // its lock keeps the number ours while the socket exists
  std::string socket_;
  int fd_ = -1;
  bool listening_ = false;
};

TEST(WindowWithoutDisplay, ADisplayThatNeverAnswersIsNamedInOneLineAfterAFewSeconds) {
  const SilentXServer server;
  ASSERT_TRUE(server.listening());
  const std::string x = server.name();
  const std::string wayland = "lumenohm-test-no-compositor";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* bus;  // the D-Bus session; without one SDL's launcher connects to X first
    std::string wayland_display;
    std::string named;
  };
  const std::string silent = "DISPLAY=" + x + " did not answer within 3 seconds";
  for (const Case& c :
       {Case{"--window",
             {"--window"},
             "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
             "",
             silent},
        Case{"--window, no D-Bus session", {"--window"}, "DBUS_SESSION_BUS_ADDRESS", "", silent},
        Case{"started without a terminal", {}, "DBUS_SESSION_BUS_ADDRESS", "", silent},
        // Wayland tried after the silent X, where the D-Bus launcher must not reach for X.
        Case{"no D-Bus session, and Wayland named too",
             {"--window"},
             "DBUS_SESSION_BUS_ADDRESS",
             wayland,
             silent + ", WAYLAND_DISPLAY=" + wayland}}) {
    const testing::ScratchDir temp("window-silent-display");
    const std::string output = (temp.path() / "output.txt").string();
    std::vector<std::string> argv{LUMENOHM_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto start = std::chrono::steady_clock::now();
    Child program(argv,
                  {"DISPLAY=" + x, "WAYLAND_DISPLAY=" + c.wayland_display,
                   "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=", c.bus},
                  -1, output);
    EXPECT_EQ(program.wait_exit(15s), 2) << c.name;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 2500ms) << c.name;
    EXPECT_LT(took, 8s) << c.name;
    EXPECT_EQ(read_all(output),
              "lumenohm: cannot open a window: no display could be opened (" + c.named + ")\n")
        << c.name;
  }
}

TEST(WindowWithoutDisplay, SdlsOffscreenDriverServesOnlyWhoAsksForIt) {
  // A test's own window, seen by no one, runs on until it is ended.
  const UnusedDisplay unused;
  Child program({LUMENOHM_BINARY, "--window"},
                {"DISPLAY=" + unused.name(), "SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(program.wait_exit(1s), std::nullopt);
}

}  // namespace
}  // namespace lumenohm

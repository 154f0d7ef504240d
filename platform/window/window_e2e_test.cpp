// The real program with --window on a virtual X display: the typical calculation typed with
// xdotool, the window's pixels compared with the model's pictures, a resize, the ways out
// and the CPU it takes while it waits.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/window_test_support.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace lumenohm {
namespace {

using namespace std::chrono_literals;
using testing::expected_pixels;
using testing::mismatches;
using testing::typical_screens;

bool on_path(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A child process with its own environment additions; stdin /dev/null, output to a file.
class Child {
 public:
  Child(std::vector<std::string> args, const std::vector<std::string>& env_extra,
        int keep_fd = -1, const std::string& output = "/dev/null") {
    std::vector<std::string> env(env_extra);
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool overridden = false;
      for (const std::string& extra : env_extra)
        overridden |= entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
      if (!overridden) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, 3);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // The exit status once it has ended within the time; empty if it has not.
  std::optional<int> wait_exit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      else
        std::this_thread::sleep_for(10ms);
    }
    return status_;
  }
  // User and system CPU time so far, in clock ticks.
  long cpu_ticks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb on a display number of its own choosing.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                             "2048x1536x24", "-nolisten", "tcp"},
                    std::vector<std::string>{}, fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    // A window that went away under a request is the test's failure to report, not a
    // reason to end the test process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  Display* x() const { return display_; }
  const std::string& name() const { return name_; }

 private:
  std::optional<Child> server_;
  std::string name_;
  Display* display_ = nullptr;
};

class WindowE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    display_.emplace();
    ASSERT_NE(display_->x(), nullptr) << "Xvfb did not start";
  }

  std::unique_ptr<Child> start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{LUMENOHM_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Child>(argv, std::vector<std::string>{"DISPLAY=" + display_->name()},
                                   -1, output_);
  }

  // The program's mapped top-level window, once it is there.
  Window find_window(std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    Display* d = display_->x();
    while (std::chrono::steady_clock::now() < end) {
      Window root, parent, *children = nullptr;
      unsigned count = 0;
      XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
      Window found = 0;
      for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, children[i], &name) && name && std::string(name) == "lumenohm" &&
            XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
          found = children[i];
        if (name) XFree(name);
      }
      if (children) XFree(children);
      if (found) return found;
      std::this_thread::sleep_for(10ms);
    }
    return 0;
  }

  // The window's pixels as the X server has them, 0xAARRGGBB.
  std::vector<std::uint32_t> screenshot(Window w, int& width, int& height) {
    Display* d = display_->x();
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    width = a.width;
    height = a.height;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    std::vector<std::uint32_t> out;
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        out.push_back(0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return out;
  }

  // Waits until the window shows exactly `screen` at `scale`; returns the mismatched pixels
  // of the last look (0 when it matched in time).
  long wait_for_picture(Window w, const Screen& screen, int scale,
                        std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    long last = -1;
    do {
      int width = 0, height = 0;
      const std::vector<std::uint32_t> shot = screenshot(w, width, height);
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

  // The window manager's close button: WM_DELETE_WINDOW.
  void close_window(Window w) {
    Display* d = display_->x();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
  }

  double cpu_percent(const Child& program, std::chrono::milliseconds span) {
    const long before = program.cpu_ticks();
    std::this_thread::sleep_for(span);
    const long ticks = program.cpu_ticks() - before;
    return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
           (static_cast<double>(span.count()) / 1000.0);
  }

  std::optional<VirtualDisplay> display_;
  std::string output_ = ::testing::TempDir() + "window_e2e_output.txt";
};

TEST_F(WindowE2eTest, TypicalCalculationPixelForPixelThenResizeAndN) {
  const testing::TypicalScreens& shots = typical_screens();
  auto program = start({"--window"});
  const Window w = find_window();
  ASSERT_NE(w, 0u) << "no window";
  // The virtual desktop has room: 2x.
  EXPECT_EQ(wait_for_picture(w, shots.title, 2), 0) << "title";

  const double entry_cpu = cpu_percent(*program, 5s);
  std::printf("CPU while waiting at an entry (5 s): %.2f %%\n", entry_cpu);
  EXPECT_LT(entry_cpu, 1.0);

  xdotool({"windowfocus", "--sync", std::to_string(w)});
  xdotool({"key", "Return", "Return"});
  xdotool({"type", "12"});
  xdotool({"key", "Return", "Return"});
  xdotool({"type", "5"});
  EXPECT_EQ(wait_for_picture(w, shots.form, 2), 0) << "form";
  xdotool({"key", "Return"});
  EXPECT_EQ(wait_for_picture(w, shots.result, 2), 0) << "result";
  std::printf("CPU while waiting at the Y/N prompt (5 s): %.2f %%\n", cpu_percent(*program, 5s));

  // At the desktop's corner, so that none of it lies off screen (XGetImage needs it all).
  XMoveResizeWindow(display_->x(), w, 0, 0, 1920, 1440);
  XFlush(display_->x());
  EXPECT_EQ(wait_for_picture(w, shots.result, 3), 0) << "result after the resize";

  xdotool({"key", "n"});
  EXPECT_EQ(program->wait_exit(5s), 0);
}

TEST_F(WindowE2eTest, WithoutATerminalItOpensTheWindowAndClosingEndsIt) {
  auto program = start({});  // stdin and stdout are no terminal: as from a desktop menu
  const Window w = find_window();
  ASSERT_NE(w, 0u) << "no window";
  EXPECT_EQ(wait_for_picture(w, typical_screens().title, 2), 0);
  close_window(w);
  EXPECT_EQ(program->wait_exit(5s), 0);
}

TEST(WindowWithoutDisplay, SaysSoAndEnds) {
  const std::string output = ::testing::TempDir() + "window_no_display.txt";
  Child program({LUMENOHM_BINARY, "--window"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, -1, output);
  EXPECT_EQ(program.wait_exit(10s), 2);
  std::ifstream in(output);
  std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("lumenohm: cannot open a window"), std::string::npos) << message;
}

}  // namespace
}  // namespace lumenohm

/*
 * Starts child processes and drives a virtual X server with them. Child prepares environment and
 * descriptors, spawns, and polls for the end, keeping the status once it has it. VirtualDisplay
 * runs Xvfb as a Child, learns the display number through a pipe and opens one connection, which
 * all its requests share; they need x() to be non-null.
 */
#include "tests/support/harness/x_harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace lumenohm::testing {

using namespace std::chrono_literals;

bool on_path(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

Child::Child(std::vector<std::string> args, const std::vector<std::string>& env_extra, int keep_fd,
             const std::string& output) {
  // The '=' stays in the name, so "DISPLAY=" does not match a longer name that begins alike. An
  // entry without '=' gives "" (npos + 1 is 0), which is why the loop below also compares with
  // extra + "=".
  const auto name_of = [](const std::string& entry) {
    return entry.substr(0, entry.find('=') + 1);
  };
  std::vector<std::string> env;
  for (const std::string& extra : env_extra)
    if (extra.find('=') != std::string::npos) env.push_back(extra);
  for (char** e = environ; *e; ++e) {
    bool overridden = false;
    for (const std::string& extra : env_extra)
      overridden |= name_of(*e) == name_of(extra) || name_of(*e) == extra + "=";
    if (!overridden) env.emplace_back(*e);
  }
  // These pointers lead into the strings of args and env, so neither vector may change before the
  // spawn.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // stderr duplicates descriptor 1 instead of opening the file again: both share one offset and do
  // not overwrite each other. It must follow the open of 1.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, 3);
  // With pid_ at -1, wait_exit() returns empty at once and the destructor has nothing to kill.
  if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  // Once the status is known the process has been reaped and its pid may belong to another, so it
  // is not signalled.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Looks before it checks the time, so a limit of 0 still asks once. The status is kept because a
// process can be reaped only once.
std::optional<int> Child::wait_exit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0 && !status_) {
    int raw = 0;
    // An exit keeps its code; death by SIGKILL (9) gives 137.
    if (::waitpid(pid_, &raw, WNOHANG) == pid_)
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    else if (std::chrono::steady_clock::now() >= end) break;
    else std::this_thread::sleep_for(5ms);
  }
  return status_;
}

// The /proc entry lasts until the process is reaped, so this is to be called before wait_exit()
// has returned a status.
long Child::cpu_ticks() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // After the command's name in parentheses: state is field 3, utime 14, stime 15.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  // Drops fields 3 to 13, which leaves utime next. The search for the last ')' above allows for
  // spaces and parentheses in the command's name.
  for (int field = 3; field < 14; ++field) fields >> skip;
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return utime + stime;
}

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // With -displayfd Xvfb picks a free display number and writes it, with a newline, to descriptor
  // 3, the pipe's write end.
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                           "2048x1536x24", "-nolisten", "tcp"},
                  std::vector<std::string>{}, fds[1]);
  ::close(fds[1]);
  // Our copy of the write end is closed by now, so if Xvfb ends without a number read() reports
  // the end of the pipe instead of blocking.
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  // A window gone under a request is for the caller to report, not the end of the process.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

VirtualDisplay::~VirtualDisplay() {
  // Runs before server_ is destroyed and Xvfb killed; Xlib ends the process when it finds its
  // connection broken.
  if (display_) XCloseDisplay(display_);
}

XWindowId VirtualDisplay::find_window(std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Lists the root's direct children only, where a program's window sits when no window manager
    // reparents it.
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      // A window may vanish between these requests; they then fail, and the search goes on.
      if (XFetchName(display_, children[i], &name) && name && std::string(name) == "lumenohm" &&
          XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    if (found) return found;
    std::this_thread::sleep_for(1ms);
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

std::vector<std::uint32_t> VirtualDisplay::pixels(XWindowId w, int x, int y, int& width,
                                                  int& height) const {
  if (width == 0) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return {};
    width = a.width;
    height = a.height;
  }
  XImage* image = XGetImage(display_, w, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<std::uint32_t> out;
  // XGetImage gives null for a window that is gone, and for a visible one when part of the
  // rectangle lies off the screen.
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      out.push_back(0xFF000000u | (XGetPixel(image, column, row) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

void VirtualDisplay::move_resize(XWindowId w, int x, int y, int width, int height) const {
  XMoveResizeWindow(display_, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Sends the request without waiting for its effect, so callers have to poll for the new picture.
  XFlush(display_);
}

void VirtualDisplay::press(XWindowId w, const char* keysym) const {
  XKeyEvent e{};
  e.display = display_;
  e.window = w;
  e.root = DefaultRootWindow(display_);
  e.same_screen = True;
  // The keycode stands for the key alone and no modifier is set, so a keysym that needs Shift
  // arrives as the unshifted key.
  e.keycode = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  for (int type : {KeyPress, KeyRelease}) {
    e.type = type;
    XSendEvent(display_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&e));
  }
  XFlush(display_);
}

void VirtualDisplay::close(XWindowId w) const {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  XSendEvent(display_, w, False, NoEventMask, &e);
  XFlush(display_);
}

void VirtualDisplay::destroy(XWindowId w) const {
  XDestroyWindow(display_, w);
  // Waits until the server has handled the request, so the window is gone on return.
  XSync(display_, False);
}

void VirtualDisplay::grab_server(bool grab) const {
  if (grab) XGrabServer(display_);
  else XUngrabServer(display_);
  // The grab is in force, or lifted, on return. In between, close() and destroy() on this
  // connection still work, ahead of whatever other clients have sent.
  XSync(display_, False);
}

}  // namespace lumenohm::testing

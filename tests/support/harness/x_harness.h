#pragma once
// For the window's end-to-end tests and benchmarks: child processes, Xvfb on a display of
// its own choosing, and the few X requests they need (find the program's window, read its
// pixels, press a key, close it). Xlib's headers stay out of this one: their macros clash
// with the test framework's.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace lumenohm::testing {

using XWindowId = unsigned long;

bool on_path(const char* tool);

// A child process; stdin /dev/null, stdout and stderr into `output`; `keep_fd` becomes its
// fd 3. The environment is the test's with `env` set on top ("NAME=" empties one, "NAME"
// alone takes it out).
class Child {
 public:
  Child(std::vector<std::string> args, const std::vector<std::string>& env = {}, int keep_fd = -1,
        const std::string& output = "/dev/null");
  ~Child();  // kills it if it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status (128 + signal for a signal) once it ended in time; empty if not.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  // User plus system CPU time so far, in clock ticks.
  long cpu_ticks() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb with one 2048x1536 screen; x() is null when it did not start.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  _XDisplay* x() const { return display_; }
  const std::string& name() const { return name_; }  // ":N"

  // The mapped top-level window called "lumenohm", once there (0 after `limit`).
  XWindowId find_window(std::chrono::milliseconds limit) const;
  // A rectangle of the window's pixels (0xAARRGGBB); the whole window when width is 0.
  // width and height come back as read. Empty when the window is gone.
  std::vector<std::uint32_t> pixels(XWindowId w, int x, int y, int& width, int& height) const;
  void move_resize(XWindowId w, int x, int y, int width, int height) const;
  // A key press and release of the key with this X keysym name ("1", "Return"), sent to
  // the window.
  void press(XWindowId w, const char* keysym) const;
  // The window manager's close button: WM_DELETE_WINDOW.
  void close(XWindowId w) const;
  // Destroys the window, as another client may.
  void destroy(XWindowId w) const;
  // While grabbed, the server serves this connection alone: other clients' requests wait.
  void grab_server(bool grab) const;

 private:
  std::optional<Child> server_;
  std::string name_;
  _XDisplay* display_ = nullptr;
};

}  // namespace lumenohm::testing

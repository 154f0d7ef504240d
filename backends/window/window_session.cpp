#include "backends/window/window_session.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/window/window_device.h"
#include "backends/window/x11_errors.h"
#include "backends/window/x_display_probe.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

const char* value_of(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Standard error kept aside while it lives, and given back only when asked: a window system
// that cannot be reached prints its own complaints (libwayland about XDG_RUNTIME_DIR), and
// the user is to read one line of ours instead.
class HeldStderr {
 public:
  HeldStderr() : saved_(::dup(STDERR_FILENO)), held_(std::tmpfile()) {
    if (saved_ >= 0 && held_) ::dup2(::fileno(held_), STDERR_FILENO);
  }
  ~HeldStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    if (held_) std::fclose(held_);
  }
  // What was written meanwhile goes out after all: it came from a window that did open.
  void pass_on() {
    if (saved_ < 0 || !held_) return;
    std::fflush(stderr);
    std::rewind(held_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;)
      if (::write(saved_, buffer, n) < 0) break;
  }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

 private:
  int saved_;
  std::FILE* held_;
};

// SDL for the run: shut down on every way out.
class SdlVideo {
 public:
  SdlVideo() = default;
  ~SdlVideo() {
    if (ok_) SDL_Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // `driver` empty: the one SDL_VIDEODRIVER names. May be tried again with another.
  bool open(const std::string& driver) {
    // Ctrl+C in the starting terminal, or a kill, ends the program as it would any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A calculator is no game: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "lumenohm");
    // Over an empty SDL_VIDEODRIVER too, which would otherwise let SDL try every driver.
    if (!driver.empty())
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!ok_) SDL_Quit();  // which clears the hints too
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// SIGPIPE ignored while the display is open, its disposition given back after. A display
// that cuts the connection (the window killed, the server ended) must reach Xlib's I/O error
// handler, which says so in one line, and not end the program silently by SIGPIPE when the
// next request is written to the dead socket before the hang-up is read.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    saved_ = ::sigaction(SIGPIPE, &ignore, &before_) == 0;
  }
  ~IgnoredSigpipe() {
    if (saved_) ::sigaction(SIGPIPE, &before_, nullptr);
  }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction before_ = {};
  bool saved_ = false;
};

// Marks the start of the window's end, on every way out.
struct ClosingWindow {
  ClosingWindow() = default;
  ~ClosingWindow() { x11_window_closing(); }
  ClosingWindow(const ClosingWindow&) = delete;
  ClosingWindow& operator=(const ClosingWindow&) = delete;
};

// The window systems the environment names, in SDL's own order. Never SDL's offscreen or
// dummy driver: when the display named is gone, SDL would fall back on them, and the program
// would run on in a window no one can see. A test asks for those by SDL_VIDEODRIVER.
std::vector<std::string> named_drivers() {
  std::vector<std::string> drivers;
  if (set("DISPLAY")) drivers.emplace_back("x11");
  if (set("WAYLAND_DISPLAY")) drivers.emplace_back("wayland");
  return drivers;
}

// How long an X display may take to answer before it counts as one that cannot be opened: a
// few round trips over a slow ssh link, far less than a user waits for a window.
constexpr int kXAnswerMs = 3000;
constexpr const char* kXSilence = " did not answer within 3 seconds";

// Whether the X display named answers; one that took the connection and stays silent would
// hang SDL's start (its D-Bus launcher first, then Xlib) for ever.
bool x_display_silent() {
  const std::optional<XDisplayAddress> address = x_display_address(value_of("DISPLAY"));
  return address && probe_x_display(*address, kXAnswerMs) == XProbe::kNoAnswer;
}

// "DISPLAY=:1, WAYLAND_DISPLAY=wayland-0": the displays that were tried.
std::string named_displays(bool x_silent) {
  std::string out;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!set(name)) continue;
    out += std::string(out.empty() ? "" : ", ") + name + "=" + value_of(name);
    if (x_silent && std::string_view(name) == "DISPLAY") out += kXSilence;
  }
  return out;
}

}  // namespace

int run_in_window(int (*run_with)(Device&)) {
  // Without a display SDL would go on to try the console's graphics devices.
  const bool driver_asked = set("SDL_VIDEODRIVER");
  if (!display_available() && !driver_asked) {
    std::fprintf(stderr, "lumenohm: cannot open a window: no display (DISPLAY is not set)\n");
    return 2;
  }
  report_x11_failures();
  const std::string asked = value_of("SDL_VIDEODRIVER");
  const bool x_silent = set("DISPLAY") &&
                        (!driver_asked || asked.find("x11") != std::string::npos) &&
                        x_display_silent();
  const IgnoredSigpipe sigpipe;  // outlives SDL, whose shutdown writes to the display too
  SdlVideo video;
  if (driver_asked) {
    if (x_silent) {
      std::fprintf(stderr, "lumenohm: cannot open a window: DISPLAY=%s%s\n", value_of("DISPLAY"),
                   kXSilence);
      return 2;
    }
    if (!video.open("")) {
      std::fprintf(stderr, "lumenohm: cannot open a window: %s\n", SDL_GetError());
      return 2;
    }
  }
  const std::string tried = named_displays(x_silent);
  if (!driver_asked) {
    const std::vector<std::string> drivers = named_drivers();
    // Nothing may reach for the silent display any more: SDL's D-Bus launcher would, on the
    // way to another window system.
    if (x_silent) ::unsetenv("DISPLAY");
    HeldStderr held;
    for (const std::string& driver : drivers)
      if (!(driver == "x11" && x_silent) && video.open(driver)) break;
    if (video.ok()) held.pass_on();
  }
  if (!video.ok()) {
    std::fprintf(stderr, "lumenohm: cannot open a window: no display could be opened (%s)\n",
                 tried.c_str());
    return 2;
  }
  int status = 0;
  try {
    WindowDevice device;
    const ClosingWindow closing;  // gone before the window
    status = run_with(device);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lumenohm: %s\n", error.what());
    status = 1;
  }
  return status;
}

}  // namespace lumenohm

#include "platform/window/window_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/program_exit.h"
#include "platform/window/window_device.h"

namespace lumenohm {

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// SDL for the run: initialised on construction, shut down on every way out.
class SdlVideo {
 public:
  SdlVideo() {
    // Ctrl+C in the starting terminal, or a kill, ends the program as it would any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A calculator is no game: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "lumenohm");
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace

int run_in_window(int (*run_with)(Device&)) {
  // Without a display SDL would go on to try the console's graphics devices.
  if (!display_available() && !set("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "lumenohm: cannot open a window: no display (DISPLAY is not set)\n");
    return 2;
  }
  SdlVideo video;
  if (!video.ok()) {
    std::fprintf(stderr, "lumenohm: cannot open a window: %s\n", SDL_GetError());
    return 2;
  }
  int status = 0;
  try {
    WindowDevice device;
    status = run_with(device);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lumenohm: %s\n", error.what());
    status = 1;
  }
  return status;
}

}  // namespace lumenohm

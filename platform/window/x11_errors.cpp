#include "platform/window/x11_errors.h"

#if LUMENOHM_X11_HEADERS
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace lumenohm {

#if LUMENOHM_X11_HEADERS
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

// Xlib's own functions, from the copy SDL has loaded: the program does not link Xlib itself.
ErrorHandler (*set_error_handler)(ErrorHandler) = nullptr;
IoErrorHandler (*set_io_error_handler)(IoErrorHandler) = nullptr;
int (*get_error_text)(Display*, int, char*, int) = nullptr;

[[noreturn]] void end(const char* what) {
  std::fprintf(stderr, "lumenohm: %s\n", what);
  std::fflush(stderr);
  // Not exit(): SDL's threads and its state, half torn down by the failure, are left alone.
  ::_exit(1);
}

// Each of these is as final as Xlib's default, which prints its report and exits: SDL
// catches the errors it expects with handlers of its own around the requests concerned.
// SDL's own last handler only puts back display modes, which this program never changes.
int on_error(Display* display, XErrorEvent* error) {
  char text[160] = "";
  if (get_error_text) get_error_text(display, error->error_code, text, sizeof text);
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  char what[240];
  std::snprintf(what, sizeof what, "the window %s: the display refused a request: %s",
                gone ? "is gone" : "failed", *text ? text : "unknown error");
  end(what);
}

int on_io_error(Display*) {
  const char* name = std::getenv("DISPLAY");
  char what[240];
  std::snprintf(what, sizeof what,
                "the window is gone: the display %s closed the connection (the window was "
                "killed, or the display ended)",
                name ? name : "");
  end(what);
}

}  // namespace

void report_x11_failures() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  set_error_handler =
      reinterpret_cast<decltype(set_error_handler)>(::dlsym(xlib, "XSetErrorHandler"));
  set_io_error_handler =
      reinterpret_cast<decltype(set_io_error_handler)>(::dlsym(xlib, "XSetIOErrorHandler"));
  get_error_text = reinterpret_cast<decltype(get_error_text)>(::dlsym(xlib, "XGetErrorText"));
  if (set_error_handler) set_error_handler(on_error);
  if (set_io_error_handler) set_io_error_handler(on_io_error);
  ::dlclose(xlib);  // SDL keeps it loaded
}
#else
void report_x11_failures() {}
#endif

}  // namespace lumenohm

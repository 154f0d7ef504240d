#include "backends/window/x11_errors.h"

#if LUMENOHM_X11_HEADERS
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

// Xlib's own functions, from the copy SDL uses too: the program does not link Xlib itself.
ErrorHandler (*set_error_handler)(ErrorHandler) = nullptr;
IoErrorHandler (*set_io_error_handler)(IoErrorHandler) = nullptr;
int (*get_error_text)(Display*, int, char*, int) = nullptr;
bool closing = false;

[[noreturn]] void end(const char* what) {
  std::fprintf(stderr, "lumenohm: %s\n", what);
  std::fflush(stderr);
  // Not exit(): SDL's threads and its state, half torn down by the failure, are left alone.
  ::_exit(1);
}

// Each of these is as final as Xlib's default, which prints its report and exits: SDL
// catches the errors it expects with handlers of its own around the requests concerned, and
// its catch-all puts back display modes (which this program never changes) and calls this.
int on_error(Display* display, XErrorEvent* error) {
  // SDL wakes its waiting event loop with an event sent to the window on a second
  // connection; the server may take that one after the window is destroyed on the first.
  if (closing) return 0;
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

void x11_window_closing() { closing = true; }

void report_x11_failures() {
  closing = false;
  if (!std::getenv("DISPLAY")) return;
  // Before SDL opens the display: SDL keeps the handlers it finds, calls them from its own
  // and puts them back before it closes the display, when late errors arrive. The library
  // stays loaded for the run; SDL's own dlopen finds this copy.
  static void* const xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return;
  set_error_handler =
      reinterpret_cast<decltype(set_error_handler)>(::dlsym(xlib, "XSetErrorHandler"));
  set_io_error_handler =
      reinterpret_cast<decltype(set_io_error_handler)>(::dlsym(xlib, "XSetIOErrorHandler"));
  get_error_text = reinterpret_cast<decltype(get_error_text)>(::dlsym(xlib, "XGetErrorText"));
  if (set_error_handler) set_error_handler(on_error);
  if (set_io_error_handler) set_io_error_handler(on_io_error);
}
#else
void report_x11_failures() {}
void x11_window_closing() {}
#endif

}  // namespace lumenohm

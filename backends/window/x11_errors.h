#pragma once
// When the window's X display fails under it (the window destroyed from outside, the
// client killed, the server gone), one line of ours on stderr and exit status 1, instead of
// Xlib's raw report. For SDL's X11 driver; with no DISPLAY it does nothing.
namespace lumenohm {

// Call before SDL's video is initialised.
void report_x11_failures();
// From here on the window is being closed and the program's end is decided: an error about
// the window, which SDL's requests still on their way may draw, changes nothing.
void x11_window_closing();

}  // namespace lumenohm

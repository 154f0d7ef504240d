#pragma once
// When the window's X display fails under it (the window destroyed from outside, the
// client killed, the server gone), one line of ours on stderr and exit status 1, instead of
// Xlib's raw report. Only for SDL's X11 driver; elsewhere it does nothing.
namespace lumenohm {

// Call once SDL's video is initialised.
void report_x11_failures();

}  // namespace lumenohm

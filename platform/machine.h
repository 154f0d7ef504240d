#pragma once
// The one emulated machine the console and graphics operations act on.
#include "platform/device.h"
#include "platform/screen.h"

namespace lumenohm {

Screen& screen();
Device& device();
// Installs the back end (not owned). Every program run and every test attaches its own.
void attach_device(Device& device);
// Back to the power-on state: text mode, cleared, graphics pen at (0,0). For tests.
void reset_machine();

}  // namespace lumenohm

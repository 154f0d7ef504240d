#pragma once
// How every back end runs the program: the device attached for the run, then detached.
#include <functional>

#include "platform/device.h"

namespace lumenohm {

// Attaches `device`, runs `program` and detaches it again on every way out. Returns
// ProgramExit's status, or 0 when the program returns; any other exception passes on,
// after the device is detached.
int run_attached(Device& device, const std::function<void()>& program);

}  // namespace lumenohm

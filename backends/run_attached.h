#pragma once
// How every back end runs the program: the machine powered on with the start's settings,
// the device attached for the run, then detached.
#include <filesystem>
#include <functional>

#include "pc/device.h"

namespace lumenohm {

// What a back end is given to start the program with.
struct Start {
  void (*program)() = nullptr;
  // The host folder that is drive C:; empty: the one found from the executable.
  std::filesystem::path data_directory = {};
};

// Attaches `device`, runs `program` and detaches it again on every way out. Returns
// ProgramExit's status, or 0 when the program returns; any other exception passes on,
// after the device is detached.
int run_attached(Device& device, const std::function<void()>& program);

// Powers the machine on with `start`'s data folder, then runs its program attached to
// `device` (run_attached). Every back end starts the program this way.
int start_attached(Device& device, const Start& start);

}  // namespace lumenohm

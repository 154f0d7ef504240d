/*
 * Starts the program on a device: power on first, then attach, run, and turn a ProgramExit into a
 * status.
 */
#include "backends/run_attached.h"

#include "pc/machine.h"
#include "pc/program_exit.h"

namespace lumenohm {

int run_attached(Device& device, const std::function<void()>& program) {
  // Scoped to this function, so its destructor detaches the device even while an exception passes
  // through.
  DeviceAttachment attached(device);
  try {
    program();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

int start_attached(Device& device, const Start& start) {
  machine().power_on(start.data_directory);
  return run_attached(device, start.program);
}

}  // namespace lumenohm

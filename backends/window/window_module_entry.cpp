// The window module's one exported symbol; everything else in it stays hidden, so it
// shares nothing with the program but what crosses WindowModule.
#include "backends/window/window_session.h"
#include "backends/window_module.h"

namespace {

int (*program_run_with)(const lumenohm::WindowDeviceCalls&) = nullptr;

// The window's device handed to the program as plain calls: nothing it throws crosses.
int run_with_device(lumenohm::Device& device) { return program_run_with(device_calls(device)); }

int run_in_window(int (*run_with)(const lumenohm::WindowDeviceCalls&)) {
  program_run_with = run_with;
  return lumenohm::run_in_window(&run_with_device);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const lumenohm::WindowModule*
lumenohm_window_module() {
  static const lumenohm::WindowModule module{lumenohm::kWindowModuleAbi, sizeof(lumenohm::Screen),
                                             &run_in_window};
  return &module;
}

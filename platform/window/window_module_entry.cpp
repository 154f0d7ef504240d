// The window module's one exported symbol; everything else in it stays hidden, so it
// shares nothing with the program but what crosses WindowModule.
#include "platform/window/window_session.h"
#include "platform/window_module.h"

extern "C" __attribute__((visibility("default"))) const lumenohm::WindowModule*
lumenohm_window_module() {
  static const lumenohm::WindowModule module{lumenohm::kWindowModuleAbi, sizeof(lumenohm::Screen),
                                             &lumenohm::run_in_window};
  return &module;
}

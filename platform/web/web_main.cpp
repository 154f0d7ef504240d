// lumenohm on a web page: the program on the page's canvas, started again after each end.
#include <exception>

#include "app/program.h"
#include "calc/result_figures.h"
#include "calc/standard_value.h"
#include "cycle/cycle_state.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/run_attached.h"
#include "platform/web/web_device.h"

int main() {
  using namespace lumenohm;
  // The tables are packed into the page at this path (see platform/web/CMakeLists.txt).
  set_data_directory("/lumenohm");
  WebDevice device;
  // Each finished calculation's line under the screen, as the terminal prints them at the end.
  on_calculation_finished([&device] {
    device.show_result_line(result_line(finished_calculations().back(), TextForm::kUtf8));
  });
  try {
    check_standard_value_tables();
  } catch (const FatalError& e) {
    device.show_failure(e.what());
    return 1;
  }
  for (;;) {
    reset_machine();
    set_data_directory("/lumenohm");
    cycle_state() = CycleState{};
    try {
      run_attached(device, run_program);
    } catch (const std::exception& e) {
      device.show_failure(e.what());
      return 1;
    }
    device.wait_for_restart();
  }
}

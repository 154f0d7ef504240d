// lumenohm on a web page: the program on the page's canvas, started again after each end.
#include <exception>

#include "app/program.h"
#include "backends/run_attached.h"
#include "backends/web/web_device.h"
#include "calc/result_figures.h"
#include "calc/standard_value.h"

namespace {

// The first start checks the tables before the program, as a native start checks them
// before its back end; a restart runs the program alone.
void first_program() {
  lumenohm::check_standard_value_tables();
  lumenohm::run_program();
}

}  // namespace

int main() {
  using namespace lumenohm;
  // The tables are packed into the page at this path (see backends/web/CMakeLists.txt).
  Start start{.program = first_program, .data_directory = "/lumenohm"};
  WebDevice device;
  // Each finished calculation's line under the screen, as the terminal prints them at the end.
  on_calculation_finished([&device] {
    device.show_result_line(result_line(finished_calculations().back(), TextForm::kUtf8));
  });
  for (;;) {
    try {
      start_attached(device, start);
    } catch (const std::exception& e) {
      device.show_failure(e.what());
      return 1;
    }
    device.wait_for_restart();
    start.program = run_program;
  }
}

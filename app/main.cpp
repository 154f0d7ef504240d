// lumenohm: the series resistor for an LED, on an emulated PC screen in the terminal or in
// a desktop window.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/program.h"
#include "calc/standard_value.h"
#include "calc/tolerance_series.h"
#include "platform/program_exit.h"
#include "platform/run_attached.h"
#include "platform/terminal/terminal_session.h"
#include "platform/window_module.h"

namespace {

constexpr const char* kUsage = "Usage: lumenohm [--window | --help | --version]\n";

void print_help() {
  std::printf(
      "%s"
      "Computes the series resistor for a light-emitting diode: enter the LED's\n"
      "forward voltage, the supply voltage, the LED current and a tolerance series\n"
      "(%s %%); the program picks the nearest standard resistor value and\n"
      "draws the circuit. Runs full-screen in the terminal (80x24 will do: blank rows\n"
      "are left out), or in a desktop window that shows the PC screen pixel for\n"
      "pixel (F11 or Alt+Enter: full screen). Started without a terminal but with a\n"
      "display, it opens the window.\n\n"
      "  --window   show the program in a desktop window\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n",
      kUsage, lumenohm::tolerance_list().c_str());
}

bool on_terminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

int run_in_terminal() {
  return lumenohm::run_on_terminal([] { lumenohm::run_program(); });
}

// The window's code and libraries are loaded only here, so a start in the terminal pays
// nothing for them.
int run_in_window() {
  std::string error;
  const lumenohm::WindowModule* module = lumenohm::load_window_module(error);
  if (!module) {
    std::fprintf(stderr, "lumenohm: this build has no window (%s)\n", error.c_str());
    return 2;
  }
  return lumenohm::run_window_module(*module, [](lumenohm::Device& device) {
    return lumenohm::run_attached(device, lumenohm::run_program);
  });
}

// The back ends, the first one wanted runs. A back end is a folder of its own and a row here.
struct BackEnd {
  bool (*wanted)(bool asked_for_window);
  int (*run)();
};

constexpr BackEnd kBackEnds[] = {
    // The window: when asked for, and from a desktop menu, where there is no terminal to
    // fall back on, when there is a display and a module to load.
    {[](bool asked) {
       if (asked) return true;
       std::string error;
       return !on_terminal() && lumenohm::display_available() &&
              lumenohm::load_window_module(error);
     },
     run_in_window},
    // The terminal: otherwise.
    {[](bool) { return true; }, run_in_terminal},
};

int run(bool window) {
  for (const BackEnd& back_end : kBackEnds)
    if (back_end.wanted(window)) return back_end.run();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    print_help();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lumenohm %s\n", LUMENOHM_VERSION);
    return 0;
  }
  const bool window = argc >= 2 && std::strcmp(argv[1], "--window") == 0;
  const int first_unknown = window ? 2 : 1;
  if (argc > first_unknown) {
    std::fprintf(stderr, "lumenohm: unrecognized argument '%s'\n%s", argv[first_unknown], kUsage);
    return 2;
  }
  // A broken installation is reported before the user types anything.
  try {
    lumenohm::check_standard_value_tables();
  } catch (const lumenohm::FatalError& e) {
    std::fprintf(stderr, "lumenohm: %s\n", e.what());
    return 1;
  }
  return run(window);
}

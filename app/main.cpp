// lumenohm: the series resistor for an LED, on an emulated PC screen in the terminal or in
// a desktop window.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "calc/standard_value.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_session.h"
#if LUMENOHM_WINDOW
#include "platform/window/window_session.h"
#endif

namespace {

constexpr const char* kUsage = "Usage: lumenohm [--window | --help | --version]\n";

void print_help() {
  std::printf(
      "%s"
      "Computes the series resistor for a light-emitting diode: enter the LED's\n"
      "forward voltage, the supply voltage, the LED current and a tolerance series\n"
      "(1, 5 or 10 %%); the program picks the nearest standard resistor value and\n"
      "draws the circuit. Runs full-screen in the terminal (80x24 will do: blank rows\n"
      "are left out), or in a desktop window that shows the PC screen pixel for\n"
      "pixel (F11 or Alt+Enter: full screen). Started without a terminal but with a\n"
      "display, it opens the window.\n\n"
      "  --window   show the program in a desktop window\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n",
      kUsage);
}

#if LUMENOHM_WINDOW
bool on_terminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }
#endif

int run(bool window) {
#if LUMENOHM_WINDOW
  // From a desktop menu there is no terminal to fall back on: the window it is.
  if (window || (!on_terminal() && lumenohm::display_available()))
    return lumenohm::run_in_window([] { lumenohm::run_program(); });
#else
  if (window) {
    std::fprintf(stderr, "lumenohm: this build has no window (built without SDL2)\n");
    return 2;
  }
#endif
  return lumenohm::run_on_terminal([] { lumenohm::run_program(); });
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
    std::fprintf(stderr, "lumenohm: unrecognized argument '%s'\n%s", argv[first_unknown],
                 kUsage);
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

// lumenohm: the series resistor for an LED, on an emulated PC screen in the terminal.
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "calc/standard_value.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_session.h"

namespace {

constexpr const char* kUsage = "Usage: lumenohm [--help | --version]\n";

void print_help() {
  std::printf(
      "%s"
      "Computes the series resistor for a light-emitting diode: enter the LED's\n"
      "forward voltage, the supply voltage, the LED current and a tolerance series\n"
      "(1, 5 or 10 %%); the program picks the nearest standard resistor value and\n"
      "draws the circuit. Runs full-screen in the terminal (at least 80x25, 80x30\n"
      "for the result).\n\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n",
      kUsage);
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
  if (argc > 1) {
    std::fprintf(stderr, "lumenohm: unrecognized argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  // A broken installation is reported before the user types anything.
  try {
    lumenohm::check_standard_value_tables();
  } catch (const lumenohm::FatalError& e) {
    std::fprintf(stderr, "lumenohm: %s\n", e.what());
    return 1;
  }
  return lumenohm::run_on_terminal([] { lumenohm::run_program(); });
}

// lumenohm: the series resistor for an LED, on an emulated PC screen in the terminal or in
// a desktop window.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "backends/run_attached.h"
#include "backends/terminal/charset.h"
#include "backends/terminal/terminal_session.h"
#include "backends/window_module.h"
#include "calc/result_figures.h"
#include "calc/standard_value.h"
#include "calc/tolerance_series.h"
#include "pc/program_exit.h"

namespace {

void print_help() {
  std::printf(
      "%s\n"
      "Computes the series resistor for a light-emitting diode: enter the LED's\n"
      "forward voltage, the supply voltage, the LED current and a tolerance series\n"
      "(%s %%); the program picks the nearest standard resistor value and\n"
      "draws the circuit. Runs full-screen in the terminal (80x24 will do: blank rows\n"
      "are left out), or in a desktop window that shows the PC screen pixel for\n"
      "pixel (F11 or Alt+Enter: full screen). Started without a terminal but with a\n"
      "display, it opens the window. When it ends, it prints one line for each\n"
      "calculation of the run, with the resistor's colour bands, the current\n"
      "through it, its power and the rating to buy.\n\n"
      "  --window       show the program in a desktop window\n"
      "  --help         show this help and exit\n"
      "  --version      show the version and exit\n\n"
      "Without the screens (no terminal needed), the values as typed in the form,\n"
      "units optional (12, 12V, 1.8 v, 20mA, 0.02A, 20m, 5%%):\n"
      "  --supply V     the applied voltage\n"
      "  --led V        the LED's voltage drop (left out: 1.8 V)\n"
      "  --current A    the LED current (left out: 16 to 19 mA by tolerance, as the\n"
      "                 form's empty entry)\n"
      "  --tolerance P  1, 5 or 10 %%; left out, or any other value, takes the 10 %%\n"
      "                 table and 16 mA, as the form's empty entry does\n"
      "  --leds N       N LEDs in series: the drop counts N times\n"
      "  --json         one JSON object instead of a line of text\n"
      "  --batch        one calculation per line of standard input,\n"
      "                 supply,led,current,tolerance (any may be empty, # a comment),\n"
      "                 as CSV with a header row, or JSON Lines with --json\n\n"
      "Examples:\n"
      "  lumenohm --supply 12 --current 18mA --tolerance 5\n"
      "    12 V, LED 1.8 V, 18 mA, 5 %% (E24): 560 ohm (green blue brown gold), ...\n"
      "  lumenohm --supply 12V --led 2 --leds 3 --current 20mA --tolerance 1 --json\n"
      "  printf '12,,18m,5\\n5,2.1,,\\n' | lumenohm --batch\n\n"
      "Exit status: 0 done; 1 a value refused (one line on stderr says which and\n"
      "why) or a table broken; 2 a usage error; 130 Ctrl+C.\n",
      lumenohm::command_line::kUsage, lumenohm::tolerance_list().c_str());
}

// What was printed must have arrived: a full disk or a closed descriptor is a failure.
int written(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lumenohm: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

// The lines after the end spell the ohm as the terminal can show it.
lumenohm::TextForm text_form() {
  return lumenohm::locale_charset() == lumenohm::Charset::kUtf8 ? lumenohm::TextForm::kUtf8
                                                                : lumenohm::TextForm::kSevenBit;
}

std::string finished_lines() {
  return lumenohm::result_lines(lumenohm::finished_calculations(), text_form());
}

bool on_terminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

// The terminal keeps the lines for its way out, signals included: they are printed once it
// is restored, on the normal screen.
int run_in_terminal() {
  lumenohm::on_calculation_finished([] { lumenohm::set_end_text(finished_lines()); });
  return lumenohm::run_on_terminal({.program = lumenohm::run_program});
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
  const int status = lumenohm::run_window_module(*module, {.program = lumenohm::run_program});
  const std::string lines = finished_lines();
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  return status;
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
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (lumenohm::command_line::wanted(args)) {
    return lumenohm::command_line::run(args, stdin, stdout, stderr, text_form());
  }
  // One of these alone; anything after it is the wrong argument.
  const std::string_view first = args.empty() ? "" : args[0];
  const bool alone = first == "--help" || first == "--version" || first == "--window";
  if (!args.empty() && (!alone || args.size() > 1)) {
    const std::string_view wrong = alone ? args[1] : args[0];
    std::fprintf(stderr, "lumenohm: unrecognized argument '%.*s'\n%s",
                 static_cast<int>(wrong.size()), wrong.data(), lumenohm::command_line::kUsage);
    return 2;
  }
  if (first == "--help") {
    print_help();
    return written(0);
  }
  if (first == "--version") {
    std::printf("lumenohm %s\n", LUMENOHM_VERSION);
    return written(0);
  }
  // A broken installation is reported before the user types anything.
  try {
    lumenohm::check_standard_value_tables();
  } catch (const lumenohm::FatalError& e) {
    std::fprintf(stderr, "lumenohm: %s\n", e.what());
    return 1;
  }
  return run(first == "--window");
}

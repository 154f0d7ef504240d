// A small program on the terminal back end, for its end-to-end tests: shows a screen,
// logs every key it gets, and on certain keys ends, fails or crashes in a chosen way.
#include <csignal>
#include <cstdlib>
#include <string>

#include "backends/terminal/terminal_session.h"
#include "pc/machine.h"
#include "pc/program_exit.h"

namespace lumenohm {
namespace {

void put_text(Screen& s, int row, int column, const std::string& text) {
  for (char c : text) {
    if (column > kColumns) break;
    s.put_char(row, column++, static_cast<std::uint8_t>(c));
  }
}

void draw_home(Screen& s) {
  s.set_colors(15, 1);
  s.blank_rows(1, 1);
  put_text(s, 1, 1, "FIXTURE");
  s.set_colors(14, 4);
  s.put_char(2, 1, 201);  // a frame corner and the ohm sign: code page 437 to Unicode
  s.put_char(2, 2, 234);
  s.set_colors(7, 0);
}

void fixture() {
  Screen& s = screen();
  draw_home(s);
  std::string log;
  int count = 0;
  for (;;) {
    device().present(s);
    const std::optional<Key> key = device().read_key(-1);
    if (!key) throw FatalError("no key");
    ++count;
    log += std::to_string(key->code) + ":" + std::to_string(key->scan) + " ";
    if (log.size() > 60) log.erase(0, log.find(' ', log.size() - 60) + 1);
    s.set_colors(7, 0);
    s.blank_rows(3, 4);
    put_text(s, 3, 1, log);
    put_text(s, 4, 1, "keys " + std::to_string(count));
    switch (key->code) {
      case 'q': throw ProgramExit{3};
      case 'f': throw FatalError("boom");
      case 's': std::raise(SIGSEGV); break;
      case 'a': std::abort();
      case 'i':
        s.set_cursor(10, 20);
        s.show_cursor(true, true);
        break;
      case 'o':
        s.set_cursor(10, kColumns + 1);
        s.show_cursor(true, false);
        break;
      case 'h': s.show_cursor(false, false); break;
      case 'b': device().bell(); break;
      case 'g':
        s.reset(kGraphicsMode);
        s.set_colors(14, 0);
        put_text(s, 30, 1, "GRAPHICS");
        break;
      default: break;
    }
  }
}

}  // namespace
}  // namespace lumenohm

int main() { return lumenohm::run_on_terminal({.program = lumenohm::fixture}); }

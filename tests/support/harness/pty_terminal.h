#pragma once
// For end-to-end tests: runs a binary on a pseudo-terminal, the way a shell with job
// control would, and shows its output on an in-process terminal emulator. Every wait is
// bounded; the destructor kills whatever is still running.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/harness/vterm_screen.h"

namespace lumenohm::testing {

struct SpawnOptions {
  int rows = 25;
  int columns = 80;
  // The child's environment besides PATH, HOME and a UTF-8 locale (TERM and COLORTERM matter
  // most; a LANG, LC_CTYPE or LC_ALL here replaces the locale).
  std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor"};
  std::vector<std::string> args;
  // One cell's pixels as the kernel reports them (TIOCGWINSZ); 0: unknown, as on most
  // pseudo-terminals.
  int cell_width_px = 0;
  int cell_height_px = 0;
  // What the terminal answers when the program asks: given libvterm's own replies (to DA1
  // and the like), the bytes to send instead, e.g. those of a terminal that shows images.
  // Empty: libvterm's replies as they are.
  std::function<std::string(std::string_view)> answer = nullptr;
  // The terminal's answers reach the program this much later, as over a slow link.
  int answer_delay_ms = 0;
  // The window grows (or shrinks) when the program asks with XTWINOPS "CSI 8 ; rows ; cols
  // t", as xterm's does.
  bool resizes_on_request = false;
  // The terminal's descriptor is inherited non-blocking (O_NONBLOCK), as under Node.js.
  bool nonblocking = false;
  // The most memory the program may map (RLIMIT_AS), in bytes; 0: no limit.
  long long memory_limit = 0;
};

// libvterm keeps a 24-bit colour and says so when asked (DECRQSS); most terminals of 16 or
// 256 colours do not answer that question. These are libvterm's replies without that answer.
std::string without_colour_answer(std::string_view replies);

class PtyTerminal {
 public:
  PtyTerminal(const std::string& path, SpawnOptions options = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Bytes typed at the keyboard.
  void send(std::string_view bytes);
  // The window's size now.
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Reads the program's output into the emulator until done() holds or timeout_ms passes.
  bool wait_for(const std::function<bool()>& done, int timeout_ms);
  // The row contains text, in a frame that has arrived whole.
  bool wait_for_row(int row, std::string_view text, int timeout_ms);
  // Lets output arrive for a while. Only for pacing input against the program's own
  // timers: that nothing else comes is shown by a later key's effect, not by silence.
  void settle(int ms);
  // True when the output so far ends a whole frame: a synchronized update closed, or the
  // last piece of an image. Each frame goes out in one write, after which the program
  // waits for a key, so the screen is then final.
  bool frame_complete() const;
  // wait_for(shown), and the frame that shows it arrived whole.
  bool wait_frame(const std::function<bool()>& shown, int timeout_ms);
  // Reads what has been written already: all there is once the program is stopped or gone.
  void read_written();

  // The window changes size: the program gets SIGWINCH as it would from a real terminal.
  void resize(int rows, int columns);
  void signal(int sig);  // to the program
  // Like a shell's fg after the program stopped itself.
  void resume();
  // Until the program has stopped and the shell has the terminal back.
  bool wait_stopped(int timeout_ms);
  // The program's wait status once it has ended (output read meanwhile); empty on timeout.
  std::optional<int> wait_exit(int timeout_ms);

  VtScreen& screen() { return screen_; }
  // Everything the program wrote, for byte counts.
  const std::string& output() const { return output_; }
  // Answers the terminal holds back still (answer_delay_ms): the program has not had them.
  bool answers_held() const { return !delayed_.empty(); }
  // Milliseconds from spawning to now.
  double elapsed_ms() const;
  // Milliseconds from spawning to the arrival of the latest output; 0 before any.
  double last_output_ms() const { return last_output_ms_; }
  pid_t pid() const { return program_; }
  // The most memory the program has held so far (VmHWM), in kB; -1 once it is gone.
  long peak_memory_kb() const;

 private:
  bool pump(int timeout_ms);  // true when something was read

  VtScreen screen_;
  int master_ = -1;
  int control_ = -1;  // tells the stand-in shell to continue the program
  int report_ = -1;   // the stand-in shell tells the program's pid and its end
  pid_t shell_ = -1;
  pid_t program_ = -1;
  std::optional<int> status_;
  bool hung_up_ = false;  // the slave side is closed and all its output read
  std::string output_;
  double start_ms_ = 0;
  double last_output_ms_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  int cell_width_px_ = 0;
  int cell_height_px_ = 0;
  std::function<std::string(std::string_view)> answer_;
  int answer_delay_ms_ = 0;
  std::vector<std::pair<double, std::string>> delayed_;  // answers, with when they are due
  bool resizes_on_request_ = false;
  std::size_t scanned_ = 0;  // output looked through for resize requests
  void send_due_answers();
  void take_resize_requests();
};

struct PlainRun {
  int status = -1;  // wait status
  std::string out;
  std::string err;
};

// Runs path with stdin from /dev/null (or a terminal when stdin_tty) and stdout/stderr
// into pipes; bounded by timeout_ms (then killed).
PlainRun run_without_terminal(const std::string& path, bool stdin_tty, int timeout_ms);

}  // namespace lumenohm::testing

// Start to the complete title screen, the program against a baseline that only writes the
// same bytes, side by side on the same pseudo-terminal harness.
//   start_vs_baseline [runs [program]]   (program: this build's lumenohm unless given, such as
//                                         the one a package installed)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/harness/pty_terminal.h"

namespace {

using lumenohm::testing::PtyTerminal;

bool title_complete(PtyTerminal& term) {
  return term.screen().row_text(25).find("continue.") != std::string::npos &&
         term.screen().row_text(13).find("current.") != std::string::npos;
}

// Takes its own copy, because sorting would reorder the caller's samples. With 30 runs it returns
// element 15, the upper of the middle two.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  const std::string program = argc > 2 ? argv[2] : LUMENOHM_BINARY;
  std::string bytes;
  std::vector<double> program_ms, baseline_ms;
  for (int i = 0; i < runs; ++i) {
    PtyTerminal term(program);
    if (!term.wait_for([&] { return title_complete(term); }, 5000)) {
      std::fprintf(stderr, "the title screen did not appear\n");
      return 1;
    }
    program_ms.push_back(term.elapsed_ms());
    term.wait_frame([] { return true; }, 5000);
    bytes = term.output();
  }
  const std::string file = "/tmp/lumenohm-title-bytes";
  std::ofstream(file, std::ios::binary) << bytes;
  for (int i = 0; i < runs; ++i) {
    PtyTerminal term(LUMENOHM_BASELINE, {.args = {file}});
    if (!term.wait_for([&] { return title_complete(term); }, 5000)) {
      std::fprintf(stderr, "the baseline did not show the title screen\n");
      return 1;
    }
    baseline_ms.push_back(term.elapsed_ms());
  }
  const double p = median(program_ms), b = median(baseline_ms);
  std::printf("title screen bytes: %zu\n", bytes.size());
  std::printf("start to complete title screen, median of %d: ", runs);
  std::printf("lumenohm %.2f ms, baseline %.2f ms, ratio %.2f\n", p, b, p / b);
  return 0;
}

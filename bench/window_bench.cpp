// The window against the terminal, the real program both times: from the start to the
// first complete frame of the title screen, and from a key to its echo on screen. The
// window runs on Xvfb and is read back through the X server; the terminal is a
// pseudo-terminal read by an in-process emulator. Run by hand: window_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness/pty_terminal.h"
#include "tests/support/harness/window_screens.h"
#include "tests/support/harness/x_harness.h"

namespace lumenohm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kScale = 2;  // what the window opens at on Xvfb's 2048x1536 desktop
constexpr int kWindowWidth = kWidth * kScale;
constexpr int kWindowHeight = kHeight * kScale;
constexpr int kTextTop = (kWindowHeight - kTextRows * kCellHeight * kScale) / 2;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether rows first..last of the window (text rows, 1-based; glyph lines 0..lines-1 of
// each) between columns from..to show what `expected` has there.
bool region_matches(const testing::VirtualDisplay& display, testing::XWindowId w,
                    const std::vector<std::uint32_t>& expected, int first, int last, int from,
                    int to, int lines = kCellHeight) {
  const int x = (from - 1) * kCellWidth * kScale;
  for (int row = first; row <= last; ++row) {
    const int y = kTextTop + (row - 1) * kCellHeight * kScale;
    int width = (to - from + 1) * kCellWidth * kScale;
    int height = lines * kScale;
    const std::vector<std::uint32_t> got = display.pixels(w, x, y, width, height);
    if (got.size() != static_cast<std::size_t>(width) * height) return false;
    for (int dy = 0; dy < height; ++dy)
      for (int dx = 0; dx < width; ++dx)
        if (got[dy * width + dx] != expected[(y + dy) * kWindowWidth + x + dx]) return false;
  }
  return true;
}

void BM_WindowStartToFirstFrame(benchmark::State& state) {
  testing::VirtualDisplay display;
  if (!display.x()) return state.SkipWithError("Xvfb did not start");
  const Screen& title = testing::typical_screens().title;
  const std::vector<std::uint32_t> expected =
      testing::expected_pixels(title, kScale, kWindowWidth, kWindowHeight);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    testing::Child program({LUMENOHM_BINARY, "--window"}, {"DISPLAY=" + display.name()});
    const testing::XWindowId w = display.find_window(10s);
    // The whole title is drawn before the first frame: its framed boxes standing means
    // the frame is there. The whole of it is checked below, outside the timing.
    while (w && !region_matches(display, w, expected, 4, 7, 20, 62) && ms_since(start) < 10000)
      std::this_thread::sleep_for(200us);
    const double ms = ms_since(start);
    // The whole frame, once the entry's cursor is in the dark half of its blink.
    bool whole = false;
    for (const Clock::time_point check = Clock::now(); w && !whole && ms_since(check) < 2000;
         std::this_thread::sleep_for(10ms)) {
      int width = 0, height = 0;
      whole = testing::mismatches(display.pixels(w, 0, 0, width, height), expected) == 0;
    }
    if (!whole) return state.SkipWithError("the window never showed the title");
    state.SetIterationTime(ms / 1000.0);
    display.close(w);
    program.wait_exit(5s);
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_WindowKeyToEcho(benchmark::State& state) {
  testing::VirtualDisplay display;
  if (!display.x()) return state.SkipWithError("Xvfb did not start");
  Screen typed = testing::typical_screens().title;
  typed.set_colors(15, 1);  // the bar's colours, in which the entry echoes
  typed.put_char(kTextRows, 55, '1');
  const std::vector<std::uint32_t> with_one =
      testing::expected_pixels(typed, kScale, kWindowWidth, kWindowHeight);
  const std::vector<std::uint32_t> without_one = testing::expected_pixels(
      testing::typical_screens().title, kScale, kWindowWidth, kWindowHeight);
  testing::Child program({LUMENOHM_BINARY, "--window"}, {"DISPLAY=" + display.name()});
  const testing::XWindowId w = display.find_window(10s);
  if (!w) return state.SkipWithError("no window");
  std::this_thread::sleep_for(300ms);
  // The glyph's lines above the cursor's: the blink must not count as a change.
  constexpr int kAboveCursor = 13;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    display.press(w, "1");
    while (!region_matches(display, w, with_one, kTextRows, kTextRows, 55, 55, kAboveCursor) &&
           ms_since(start) < 5000)
      std::this_thread::sleep_for(50us);
    const double ms = ms_since(start);
    if (ms >= 5000) return state.SkipWithError("the key was not echoed");
    state.SetIterationTime(ms / 1000.0);
    display.press(w, "BackSpace");
    const Clock::time_point erase = Clock::now();
    while (!region_matches(display, w, without_one, kTextRows, kTextRows, 55, 55, kAboveCursor) &&
           ms_since(erase) < 5000)
      std::this_thread::sleep_for(50us);
  }
  display.close(w);
}
BENCHMARK(BM_WindowKeyToEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_TerminalStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    testing::PtyTerminal term(LUMENOHM_BINARY);
    const bool shown = term.wait_for(
        [&] {
          return term.screen().row_text(kTextRows).find("continue.") != std::string::npos &&
                 term.screen().cursor_visible();
        },
        5000);
    if (!shown) return state.SkipWithError("the title screen did not appear");
    state.SetIterationTime(term.elapsed_ms() / 1000.0);
  }
}
BENCHMARK(BM_TerminalStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_TerminalKeyToEcho(benchmark::State& state) {
  testing::PtyTerminal term(LUMENOHM_BINARY);
  if (!term.wait_for([&] { return term.screen().cursor_visible(); }, 5000))
    return state.SkipWithError("the title screen did not appear");
  for (auto _ : state) {
    const double start = term.elapsed_ms();
    term.send("1");
    if (!term.wait_for([&] { return term.screen().cursor_column() == 56; }, 5000))
      return state.SkipWithError("the key was not echoed");
    state.SetIterationTime((term.elapsed_ms() - start) / 1000.0);
    term.send("\x7f");
    term.wait_for([&] { return term.screen().cursor_column() == 55; }, 5000);
  }
}
BENCHMARK(BM_TerminalKeyToEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace lumenohm

BENCHMARK_MAIN();

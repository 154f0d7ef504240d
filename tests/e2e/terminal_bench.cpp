// What the terminal back end costs: bytes for the whole title screen, bytes for one typed
// character, and the time from starting the real program to its first complete frame.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/program.h"
#include "platform/machine.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/frame_renderer.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/scripted_device.h"

namespace lumenohm {
namespace {

// The title screen as presented before and after typing one character.
struct TitleScreens {
  Screen before;
  Screen after;
};

const TitleScreens& title_screens() {
  static const TitleScreens screens = [] {
    TitleScreens s;
    reset_machine();
    testing::ScriptedDevice device;
    device.type("1").enter();
    device.on_present = [&](const Screen& screen) {
      if (device.presents() == 1) s.before = screen;
      if (device.presents() == 2) s.after = screen;
    };
    attach_device(device);
    show_title_screen();
    return s;
  }();
  return screens;
}

void BM_TitleScreenBytes(benchmark::State& state) {
  const auto mode = static_cast<ColourMode>(state.range(0));
  const Frame frame = frame_from_screen(title_screens().before);
  std::size_t bytes = 0;
  for (auto _ : state) {
    FrameRenderer renderer(mode);
    std::string out;
    renderer.render(frame, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TitleScreenBytes)
    ->ArgName("mode")
    ->Arg(static_cast<int>(ColourMode::kTrueColour))
    ->Arg(static_cast<int>(ColourMode::kXterm256))
    ->Arg(static_cast<int>(ColourMode::kAnsi16));

void BM_TypedCharacterBytes(benchmark::State& state) {
  const Frame before = frame_from_screen(title_screens().before);
  const Frame after = frame_from_screen(title_screens().after);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FrameRenderer renderer(ColourMode::kTrueColour);
    std::string out;
    renderer.render(before, out);
    out.clear();
    state.ResumeTiming();
    renderer.render(after, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TypedCharacterBytes);

// The real binary on a pseudo-terminal: until the title screen stands complete with its
// cursor, and what one typed character costs there.
void BM_StartToFirstFrame(benchmark::State& state) {
  double first_frame_bytes = 0;
  double typed_bytes = 0;
  for (auto _ : state) {
    testing::PtyTerminal term(LUMENOHM_BINARY);
    const bool shown = term.wait_for(
        [&] {
          return term.screen().row_text(25).find("continue.") != std::string::npos &&
                 term.screen().cursor_visible();
        },
        5000);
    const double ms = term.elapsed_ms();
    if (!shown) {
      state.SkipWithError("the title screen did not appear");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    term.settle(20);
    first_frame_bytes = static_cast<double>(term.output().size());
    term.send("1");
    term.wait_for([&] { return term.screen().cursor_column() == 56; }, 5000);
    term.settle(20);
    typed_bytes = static_cast<double>(term.output().size()) - first_frame_bytes;
  }
  state.counters["first_frame_bytes"] = first_frame_bytes;
  state.counters["typed_char_bytes"] = typed_bytes;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace lumenohm

BENCHMARK_MAIN();

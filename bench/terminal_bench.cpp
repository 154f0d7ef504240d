// What the terminal back end costs: bytes for the whole title screen (UTF-8 and 7-bit), bytes
// for one typed character, the time from starting the real program to its first complete
// frame, the result screen in each of its three forms, the result's cell frame in each
// character set, and the result through the terminal view alone in each form.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/entry_form.h"
#include "app/program.h"
#include "backends/terminal/frame.h"
#include "backends/terminal/frame_renderer.h"
#include "backends/terminal/terminal_view.h"
#include "pc/machine.h"
#include "tests/support/fakes/scripted_device.h"
#include "tests/support/harness/cell_renditions.h"
#include "tests/support/harness/pty_terminal.h"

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
    DeviceAttachment attached(device);
    show_title_screen();
    return s;
  }();
  return screens;
}

void BM_TitleScreenBytes(benchmark::State& state) {
  const auto mode = static_cast<ColourMode>(state.range(0));
  const Charset charset = state.range(1) ? Charset::kSevenBit : Charset::kUtf8;
  const Frame frame = frame_from_screen(title_screens().before);
  std::size_t bytes = 0;
  for (auto _ : state) {
    FrameRenderer renderer(mode, charset);
    std::string out;
    renderer.render(frame, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TitleScreenBytes)
    ->ArgNames({"mode", "sevenbit"})
    ->Args({static_cast<int>(ColourMode::kTrueColour), 0})
    ->Args({static_cast<int>(ColourMode::kXterm256), 0})
    ->Args({static_cast<int>(ColourMode::kAnsi16), 0})
    ->Args({static_cast<int>(ColourMode::kTrueColour), 1});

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

// Runs part of the program on `device` until its keys run out.
void run_until_keys_run_out(testing::ScriptedDevice& device, void (*part)()) {
  DeviceAttachment attached(device);
  try {
    part();
  } catch (const testing::ScriptExhausted&) {
  }
}

// The entry form as it first waits for the LED drop, and as it stands filled in.
struct FormScreens {
  Screen first;
  Screen filled;
};

const FormScreens& form_screens() {
  static const FormScreens screens = [] {
    FormScreens s;
    reset_machine();
    testing::ScriptedDevice device;
    device.enter().enter("12").enter().type("5");
    device.on_present = [&](const Screen& screen) {
      if (device.presents() == 1) s.first = screen;
      s.filled = screen;
    };
    run_until_keys_run_out(device, enter_parameters);
    return s;
  }();
  return screens;
}

// Arg 0: the form drawn over the title screen (what the terminal gets when the form comes
// up); arg 1: the whole filled-in form onto a blank terminal.
void BM_FormScreenBytes(benchmark::State& state) {
  const bool whole = state.range(0) == 1;
  const Frame from = frame_from_screen(title_screens().before);
  const Frame to = frame_from_screen(whole ? form_screens().filled : form_screens().first);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FrameRenderer renderer(ColourMode::kTrueColour);
    std::string out;
    if (!whole) renderer.render(from, out);
    out.clear();
    state.ResumeTiming();
    renderer.render(to, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormScreenBytes)->ArgName("whole")->Arg(0)->Arg(1);

// The result screen as the cell form shows it: the first screen after the typical calculation
// that waits at the Y/N prompt.
const Screen& result_screen() {
  static const Screen result = [] {
    Screen s;
    machine().power_on(LUMENOHM_BUILD_DATA_DIR);  // the tables the build wrote
    testing::ScriptedDevice device;
    device.enter().enter("12").enter().enter("5");
    device.on_present = [&](const Screen& screen) {
      if (screen.mode() == kGraphicsMode) s = screen;
    };
    run_until_keys_run_out(device, run_cycle);
    return s;
  }();
  return result;
}

// Bytes and time of the result screen's frame in the cell form, from the screen model to the
// bytes for a blank terminal. Arg: 0 the sextant-only form, then CellGlyphs 0 blocks,
// 1 sextants, 2 seven-bit, each as art cells.
void BM_ResultCellFrame(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  const Screen& screen = result_screen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    Frame frame;
    if (form == 0) {
      frame = frame_from_screen(screen, PictureCells::kBlank);
      const std::vector<ArtCell> cells = testing::sextant_cells(screen);
      for (std::size_t i = 0; i < cells.size(); ++i)
        frame.cells[i] = FrameCell{cells[i].ch, cells[i].fg, cells[i].bg};
    } else {
      frame =
          frame_from_screen(screen, PictureCells::kCharacters, static_cast<CellGlyphs>(form - 1));
    }
    FrameRenderer renderer(ColourMode::kTrueColour);
    std::string out;
    renderer.render(frame, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResultCellFrame)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Bytes for the terminal in one write, counted and dropped; before each, the exit bytes as
// the device works them out.
struct CountingOutput : TerminalOutput {
  const TerminalView* view = nullptr;
  std::string exit;
  std::size_t bytes = 0;
  void write(std::string& out) override {
    if (view) exit = exit_bytes(view->exit_state());
    bytes += out.size();
    out.clear();
  }
};

// The result screen through the terminal view, from the screen model to the bytes of its
// whole frame and image on a fresh 80x30 terminal of 8x16 cells. Arg: 0 cells, 1 sixel,
// 2 kitty.
void BM_ResultThroughView(benchmark::State& state) {
  const Screen& screen = result_screen();
  TerminalGraphics graphics;
  constexpr GraphicsForm kForms[] = {GraphicsForm::kCells, GraphicsForm::kSixel,
                                     GraphicsForm::kKitty};
  graphics.form = kForms[state.range(0)];
  graphics.cell = {8, 16};
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingOutput output;
    TerminalView view(output, ColourMode::kTrueColour, graphics, Charset::kUtf8,
                      TerminalSize{kGraphicsRows, kColumns});
    output.view = &view;
    view.present(screen, 0);
    bytes = output.bytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResultThroughView)->ArgName("form")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The real binary on a pseudo-terminal: until the title screen stands complete with its
// cursor, and what one typed character costs there. Arg: how late the terminal's answers
// come (0: at once; 200: a slow link).
void BM_StartToFirstFrame(benchmark::State& state) {
  double first_frame_bytes = 0;
  double typed_bytes = 0;
  testing::SpawnOptions options;
  options.answer_delay_ms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    testing::PtyTerminal term(LUMENOHM_BINARY, options);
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
    term.wait_frame([] { return true; }, 5000);
    first_frame_bytes = static_cast<double>(term.output().size());
    term.send("1");
    term.wait_frame([&] { return term.screen().cursor_column() == 56; }, 5000);
    typed_bytes = static_cast<double>(term.output().size()) - first_frame_bytes;
  }
  state.counters["first_frame_bytes"] = first_frame_bytes;
  state.counters["typed_char_bytes"] = typed_bytes;
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("answer_delay_ms")
    ->Arg(0)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Terminals that answer the start-up probe as image-capable (libvterm itself is not):
// 80x30 cells of 10x20 pixels.
std::string answer_as(std::string_view replies, std::string_view before_da1, std::string_view da1) {
  std::string out(replies);
  constexpr std::string_view kLibvtermDa1 = "\x1b[?1;2c";
  const std::size_t at = out.find(kLibvtermDa1);
  if (at != std::string::npos)
    out.replace(at, kLibvtermDa1.size(), std::string(before_da1) + std::string(da1));
  return out;
}

testing::SpawnOptions result_options(int form) {
  testing::SpawnOptions options;
  options.rows = 30;
  if (form == 1)
    options.answer = [](std::string_view r) {
      return answer_as(r, "\x1b[4;600;800t", "\x1b[?62;4;22c");
    };
  if (form == 2)
    options.answer = [](std::string_view r) {
      return answer_as(r, "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t", "\x1b[?62;22c");
    };
  return options;
}

long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The typical calculation on the real program: from the form's last Enter to the last byte
// of the result screen (manual time), the bytes of that screen, and the CPU the program
// uses while it waits at the Y/N prompt. Arg: 0 cells, 1 sixel, 2 kitty.
void BM_LastEnterToResult(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  double bytes = 0;
  double cpu_percent = 0;
  for (auto _ : state) {
    testing::PtyTerminal term(LUMENOHM_BINARY, result_options(form));
    testing::VtScreen& vt = term.screen();
    bool ok =
        term.wait_for([&] { return vt.row_text(25).find("continue.") != std::string::npos; }, 5000);
    term.send("\r");
    ok = ok && term.wait_for(
                   [&] {
                     return vt.cursor_row() == form::kDropEntry.row &&
                            vt.cursor_column() == form::kDropEntry.column;
                   },
                   5000);
    term.send("\r12\r\r5");
    ok = ok &&
         term.wait_frame(
             [&] {
               return vt.cell(form::kToleranceEntry.row, form::kToleranceEntry.column).text == "5";
             },
             5000);
    if (!ok) {
      state.SkipWithError("the form did not come up");
      return;
    }
    const std::size_t before = term.output().size();
    const double sent = term.elapsed_ms();
    term.send("\r");
    // Until the result's frame, or its image, has arrived whole.
    term.wait_frame(
        [&] {
          if (form == 0) return vt.row_text(28).find("Do you wish") != std::string::npos;
          return term.output().find(form == 1 ? "\x1bP" : "\x1b_Ga=T,", before) !=
                 std::string::npos;
        },
        5000);
    const double last = term.last_output_ms();
    state.SetIterationTime((last - sent) / 1000.0);
    bytes = static_cast<double>(term.output().size() - before);
    if (form == 0 && vt.row_text(28).find("Do you wish") == std::string::npos) {
      state.SkipWithError("the result did not appear");
      return;
    }
    const long ticks = cpu_ticks(term.pid());
    const double waited = term.elapsed_ms();
    term.settle(2000);  // a stretch of waiting at the prompt is what is measured
    cpu_percent = 100.0 * static_cast<double>(cpu_ticks(term.pid()) - ticks) /
                  static_cast<double>(sysconf(_SC_CLK_TCK)) / ((term.elapsed_ms() - waited) / 1000);
  }
  state.counters["result_bytes"] = bytes;
  state.counters["prompt_cpu_percent"] = cpu_percent;
}
BENCHMARK(BM_LastEnterToResult)
    ->ArgName("form")  // 0 cells, 1 sixel, 2 kitty
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace lumenohm

BENCHMARK_MAIN();

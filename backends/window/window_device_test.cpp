// The window under SDL's offscreen video driver: its pixels read back and compared with the
// model's screen, the cursor's blink, keys and the window's own events.
#include "backends/window/window_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/palette.h"
#include "pc/program_exit.h"
#include "tests/support/fakes/circuit_picture.h"
#include "tests/support/fakes/screen_dump.h"
#include "tests/support/fakes/title_golden.h"
#include "tests/support/harness/window_screens.h"

namespace lumenohm {
namespace {

class WindowDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }

  std::uint64_t now_ms = 1000;
  WindowOptions options(int scale) {
    return WindowOptions{kWidth * scale, kHeight * scale, [this] { return now_ms; }};
  }
};

using testing::expected_pixels;
using testing::mismatches;
using testing::typical_screens;
using testing::TypicalScreens;

TEST_F(WindowDeviceTest, ShowsTheModelPixelForPixelAtOneAndThreeTimes) {
  const TypicalScreens& shots = typical_screens();
  // The screens are the ones the goldens describe.
  ASSERT_EQ(testing::text_rows(shots.title),
            std::vector<std::string>(testing::kTitleText.begin(), testing::kTitleText.end()));
  ASSERT_EQ(shots.form.mode(), kTextMode);
  ASSERT_EQ(testing::row_text(shots.result, 28, 25, 31), " Do you wish to do another Y/N ");
  // Outside the panel's printed cells the result is the golden circuit picture.
  const Screen diagram = testing::circuit_screen();
  long off_golden = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      off_golden += !shots.result.cell(y / kCellHeight + 1, x / kCellWidth + 1).glyph &&
                    shots.result.pixel(x, y) != diagram.pixel(x, y);
  ASSERT_EQ(off_golden, 0);
  // The GPU renderer, as on a HiDPI desktop, and SDL's software one, as everywhere else.
  // Mesa's GL driver is unloaded with its allocations still held, which LeakSanitizer can
  // no longer tell from ours: the sanitizer build checks the software renderer alone.
#if defined(__SANITIZE_ADDRESS__)
  for (const char* renderer : {"software"})
#else
  for (const char* renderer : {"opengl", "software"})
#endif
    for (int scale : {1, 3})
      for (const auto& [name, screen] :
           {std::pair{"title", &shots.title}, std::pair{"form", &shots.form},
            std::pair{"result", &shots.result}}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
        WindowDevice window(options(scale));
        ASSERT_EQ(window.renderer_name(), renderer);
        window.present(*screen);
        now_ms += kCursorBlinkMs;  // the entry's cursor dark: only the model's cells show
        EXPECT_EQ(window.read_key(0), std::nullopt);
        ASSERT_EQ(window.fit().scale, scale) << name;
        EXPECT_EQ(mismatches(window.read_pixels(),
                             expected_pixels(*screen, scale, kWidth * scale, kHeight * scale)),
                  0)
            << name << " at " << scale << "x, " << renderer;
      }
}

TEST_F(WindowDeviceTest, OneWindowFollowsTheScreensAsTheyChange) {
  const TypicalScreens& shots = typical_screens();
  WindowDevice window(options(3));
  for (const auto& [name, screen] :
       {std::pair{"title", &shots.title}, std::pair{"form", &shots.form},
        std::pair{"result", &shots.result}, std::pair{"title again", &shots.title}}) {
    window.present(*screen);
    while (window.cursor_lit()) now_ms += kCursorBlinkMs;  // only the model's cells show
    EXPECT_EQ(window.read_key(0), std::nullopt);
    EXPECT_EQ(
        mismatches(window.read_pixels(), expected_pixels(*screen, 3, 3 * kWidth, 3 * kHeight)), 0)
        << name;
  }
}

TEST_F(WindowDeviceTest, ALargerWindowTakesTheNextFactor) {
  const Screen& result = typical_screens().result;
  // The offscreen driver's GPU surface keeps its first size; a desktop's does not (the
  // end-to-end test resizes a real one).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  WindowDevice window(options(1));
  window.present(result);
  SDL_SetWindowSize(window.window(), 1400, 1000);  // 2x fits, with a border
  EXPECT_EQ(window.read_key(0), std::nullopt);     // takes the resize
  ASSERT_EQ(window.fit().scale, 2);
  EXPECT_EQ(mismatches(window.read_pixels(), expected_pixels(result, 2, 1400, 1000)), 0);
}

// Row by row, one letter per cell line of the cursor's cell: f = all text colour, b = all
// background, '.' = mixed.
std::string cursor_cell(WindowDevice& window, int row, int column, int fg, int bg) {
  const std::vector<std::uint32_t> pixels = window.read_pixels();
  const auto argb = [](int c) {
    return 0xFF000000u | kPalette[c].r << 16 | kPalette[c].g << 8 | kPalette[c].b;
  };
  const int y0 = (kHeight - kTextRows * kCellHeight) / 2;
  std::string out;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    int f = 0, b = 0;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const std::uint32_t p =
          pixels[(y0 + (row - 1) * kCellHeight + dy) * kWidth + (column - 1) * kCellWidth + dx];
      f += p == argb(fg);
      b += p == argb(bg);
    }
    out += f == kCellWidth ? 'f' : b == kCellWidth ? 'b' : '.';
  }
  return out;
}

TEST_F(WindowDeviceTest, CursorBlinksTwiceASecondOnlyDuringAnEntry) {
  Screen s;
  s.set_colors(14, 1);
  s.blank_rows(1, kTextRows);
  s.set_cursor(4, 7);
  WindowDevice window(options(1));
  window.present(s);
  EXPECT_EQ(cursor_cell(window, 4, 7, 14, 1), "bbbbbbbbbbbbbbbb");  // no entry: no cursor

  s.show_cursor(true, false);
  window.present(s);
  EXPECT_EQ(window.read_key(0), std::nullopt);  // the window's own events: shown, exposed
  const std::string underline = "bbbbbbbbbbbbbffb";
  const std::string dark = "bbbbbbbbbbbbbbbb";
  EXPECT_EQ(cursor_cell(window, 4, 7, 14, 1), underline);  // starts lit
  const std::uint64_t frames = window.frames_drawn();
  struct Step {
    int at_ms;
    const std::string& want;
  };
  for (const Step& step : {Step{249, underline}, Step{250, dark}, Step{499, dark},
                           Step{500, underline}, Step{760, dark}}) {
    now_ms = 1000 + step.at_ms;
    EXPECT_EQ(window.read_key(0), std::nullopt);
    EXPECT_EQ(cursor_cell(window, 4, 7, 14, 1), step.want) << step.at_ms << " ms";
  }
  EXPECT_EQ(window.frames_drawn(), frames + 3);  // one frame per change of phase, no more

  // A key brings the cursor back at once; insert mode makes it a block.
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "x");
  SDL_PushEvent(&e);
  EXPECT_EQ(window.read_key(0), char_key('x'));
  s.show_cursor(true, true);
  window.present(s);
  EXPECT_EQ(cursor_cell(window, 4, 7, 14, 1), "ffffffffffffffff");
}

TEST_F(WindowDeviceTest, UnchangedScreenIsNotDrawnAgain) {
  Screen s;
  WindowDevice window(options(1));
  window.present(s);
  EXPECT_EQ(window.read_key(0), std::nullopt);  // the window's own events: shown, exposed
  const std::uint64_t frames = window.frames_drawn();
  window.present(s);
  EXPECT_EQ(window.read_key(5), std::nullopt);
  EXPECT_EQ(window.frames_drawn(), frames);
  s.put_char(1, 1, 'A');
  window.present(s);
  EXPECT_EQ(window.frames_drawn(), frames + 1);
}

SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

TEST_F(WindowDeviceTest, KeysArriveInTheOrderTyped) {
  WindowDevice window(options(1));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "1\xE2\x82\xAC.8");  // the euro sign is dropped
  for (SDL_Event e : {text, key_down(SDLK_LEFT), key_down(SDLK_KP_ENTER, KMOD_NUM)})
    SDL_PushEvent(&e);
  std::vector<Key> got;
  while (const std::optional<Key> k = window.read_key(0)) got.push_back(*k);
  EXPECT_EQ(got, (std::vector<Key>{char_key('1'), char_key('.'), char_key('8'),
                                   extended_key(kScanLeft), char_key(13)}));
}

TEST_F(WindowDeviceTest, F11AndAltEnterToggleFullScreenAndTypeNothing) {
  const Screen s;
  WindowDevice window(options(1));
  window.present(s);
  const auto full = [&] {
    return (SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN) != 0;
  };
  for (SDL_Event e : {key_down(SDLK_F11), key_down(SDLK_RETURN, KMOD_LALT)}) {
    const bool before = full();
    SDL_PushEvent(&e);
    EXPECT_EQ(window.read_key(0), std::nullopt);
    EXPECT_NE(full(), before);
  }
  EXPECT_FALSE(full());
}

TEST_F(WindowDeviceTest, CloseAndCtrlCEndTheProgram) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Case {
    const char* name;
    SDL_Event event;
    int status;
  };
  for (const Case& c : {Case{"window closed", close, 0}, Case{"quit", quit, 0},
                        Case{"Ctrl+C", key_down(SDLK_c, KMOD_LCTRL), 130}}) {
    WindowDevice window(options(1));
    SDL_Event e = c.event;
    SDL_PushEvent(&e);
    try {
      (void)window.read_key(-1);
      ADD_FAILURE() << c.name << ": read_key returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, c.status) << c.name;
    }
  }
}

TEST_F(WindowDeviceTest, BellQueuesItsToneAndLetsTheDeviceGoAfterwards) {
  WindowDevice window(options(1));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) window.bell();  // a tone is 250 ms: these must only queue
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ASSERT_TRUE(window.sounding());  // SDL's dummy driver stands in for a sound card
  // Waiting for a key, the window closes the device once the tone has played.
  EXPECT_EQ(window.read_key(100), std::nullopt);
  EXPECT_TRUE(window.sounding());  // not cut short
  EXPECT_EQ(window.read_key(1000), std::nullopt);
  EXPECT_FALSE(window.sounding());
}

}  // namespace
}  // namespace lumenohm

#pragma once
// The Device of a desktop window (SDL2): the emulated screen pixel for pixel, scaled by the
// largest integer factor that fits and centred on black; keys from the keyboard; the bell
// as the PC speaker's tone. SDL's video must be initialised before one is made.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/window/window_picture.h"
#include "pc/device.h"

namespace lumenohm {

struct WindowOptions {
  // The window's size in screen coordinates; 0 opens it at 2x where the desktop has room.
  int width = 0;
  int height = 0;
  // A steady clock in milliseconds for the cursor's blink; empty: SDL's. Tests step it.
  std::function<std::uint64_t()> clock;
};

class WindowDevice : public Device {
 public:
  // Throws FatalError when the window cannot be made.
  explicit WindowDevice(WindowOptions options = {});
  ~WindowDevice() override;
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  // Redraws only when the screen, the cursor's blink phase or the window has changed. The
  // screen is kept for the blinks and exposes that follow: it must outlive the device.
  void present(const Screen& screen) override;
  // Waits for events without spinning, waking for the cursor's next blink. Closing the
  // window throws ProgramExit{0}, Ctrl+C ProgramExit{130}.
  std::optional<Key> read_key(int timeout_ms) override;
  // Queues the tone and returns; silent when there is no audio device.
  void bell() override;

  // The window's real pixels (drawable size, 0xAARRGGBB, row by row), read back from the
  // renderer: what the last frame shows.
  std::vector<std::uint32_t> read_pixels();
  // Where the picture sits in the drawable now.
  PictureFit fit() const;
  std::uint64_t frames_drawn() const { return frames_; }
  // The renderer SDL gave the window ("opengl", "software" ...).
  std::string renderer_name() const;
  SDL_Window* window() const { return window_; }
  // The screen's cursor is shown and in the lit half of its blink.
  bool cursor_lit() const;
  // An audio device is open: a tone is sounding or just has.
  bool sounding() const { return audio_ != 0; }

 private:
  std::uint64_t now() const;
  void redraw_if_needed();
  // Into the back buffer, without presenting; `clear` blacks out the borders first.
  void draw_frame(bool cursor, bool clear);
  void handle(const SDL_Event& event);
  void toggle_full_screen();
  // The size in screen coordinates the window may have, at most its own: within the
  // desktop, and its pixels within what the renderer draws and a sane bound.
  SDL_Point allowed_size() const;
  bool oversized() const;
  void open_audio();
  void close_audio_when_done();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool software_ = false;            // SDL's own renderer: the window keeps what was drawn
  int max_side_px_ = 0;              // the largest drawable side drawn to
  std::optional<SDL_Rect> desktop_;  // all displays together, where there is a desktop
  SDL_AudioDeviceID audio_ = 0;
  bool audio_subsystem_ = false;
  bool audio_missing_ = false;      // no audio device: the bell stays silent
  std::uint64_t tone_done_ms_ = 0;  // when the device may close again
  std::vector<std::int16_t> tone_;

  const Screen* screen_ = nullptr;  // the last screen presented, for blinks and exposes
  std::deque<Key> keys_;
  std::uint64_t blink_start_ms_ = 0;
  bool cursor_was_shown_ = false;
  bool shown_ = false;  // the window is mapped (only once there is a first frame)

  // What the last frame showed: drawn again only when one of these differs.
  struct FrameState {
    const Screen* screen = nullptr;
    std::uint64_t revision = 0;
    bool cursor = false;
    PictureFit fit;
    bool operator==(const FrameState&) const = default;
  };
  std::optional<FrameState> drawn_;
  // What the texture holds.
  const Screen* texture_screen_ = nullptr;
  std::uint64_t texture_revision_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace lumenohm

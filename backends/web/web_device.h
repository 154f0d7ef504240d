#pragma once
// The Device of a web page: the emulated screen drawn on the page's canvas through the
// shared display picture, at the picture's own size (the page enlarges it by a whole factor)
// or at the fitted size the page asks for, the PC cursor's blink, keys from the page's key
// events by the PC key names, and the bell as a Web Audio tone. The page's side is
// web/lumenohm-page.js.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/web/page_text.h"
#include "pc/device.h"
#include "pc/display_picture.h"

namespace lumenohm {

class WebDevice : public Device {
 public:
  WebDevice();

  // Draws only what changed since the last frame: the picture when the screen did, the
  // cursor's cell when only its blink did. Keeps a pointer to the screen for the blink.
  void present(const Screen& screen) override;
  // Sleeps (the page runs on) until a key, the timeout or the cursor's next blink.
  std::optional<Key> read_key(int timeout_ms) override;
  void bell() override;

  // The page says the program has ended and waits for Enter, then takes the picture back.
  void wait_for_restart();
  // Shows a message instead of the picture, for a program that cannot go on.
  void show_failure(const char* message);
  // Adds a finished calculation's line to those under the screen, as text to copy.
  void show_result_line(const std::string& line);

 private:
  struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
  };
  // The picture scaled to a fitted size, lit and dark, and the box where the two differ.
  struct Fitted {
    std::uint64_t revision = 0;
    Size size;
    std::optional<std::vector<std::uint32_t>> pixels[2];
    std::optional<CursorBox> changed;  // between the two, once both are made
  };

  bool cursor_lit() const;
  void draw();
  void draw_fitted(Size size, int height, bool lit);
  // Hands the page the screen as text when that changed.
  void show_text();
  const std::vector<std::uint32_t>& fitted_pixels(Size size, int height, bool lit);
  // Takes what the page queued: named keys through the PC key names, text through CP437.
  void take_page_events();

  const Screen* screen_ = nullptr;
  std::uint64_t revision_ = 0;
  std::optional<bool> drawn_lit_;  // the cursor as the canvas shows it; empty: nothing drawn
  int drawn_height_ = 0;
  Size drawn_size_;  // empty: the picture's own size
  Fitted fitted_;
  PageText shown_text_;
  double blink_start_ms_ = 0;
  bool cursor_was_shown_ = false;
  std::vector<std::uint32_t> pixels_;
  std::deque<Key> keys_;
};

}  // namespace lumenohm

#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display_picture.h"
#include "platform/pc_keys.h"

// The page's side (web/lumenohm-page.js), reached through the module's `page` object.
// clang-format off
EM_JS(void, page_draw, (const std::uint32_t* pixels, int height, int x, int y, int width,
                        int rows, int cursor_lit), {
  Module.page.draw(HEAPU8, pixels, height, x, y, width, rows, cursor_lit !== 0);
});
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_ended, (int ended), { Module.page.ended(ended !== 0); });
EM_JS(void, page_failure, (const char* message), { Module.page.failure(UTF8ToString(message)); });
// 1 when the page has key events queued; sleeps until one comes or timeout_ms passes
// (negative: for ever). No timer runs while it waits without a timeout.
EM_ASYNC_JS(int, page_wait, (int timeout_ms), {
  return await Module.page.waitForEvent(timeout_ms);
});
// The next queued event as "k" + a key name or "t" + typed text, in memory the caller
// frees; null when none is queued.
EM_JS(char*, page_take_event, (), {
  const event = Module.page.takeEvent();
  if (event === null) return 0;
  const size = lengthBytesUTF8(event) + 1;
  const copy = _malloc(size);
  stringToUTF8(event, copy, size);
  return copy;
});
// clang-format on

namespace lumenohm {

WebDevice::WebDevice() : pixels_(static_cast<std::size_t>(kWidth) * kGraphicsPictureHeight) {}

bool WebDevice::cursor_lit() const {
  return screen_ && screen_->cursor_shown() &&
         cursor_lit_at(static_cast<std::uint64_t>(emscripten_get_now() - blink_start_ms_));
}

void WebDevice::present(const Screen& screen) {
  if (screen.cursor_shown() && !cursor_was_shown_) blink_start_ms_ = emscripten_get_now();
  cursor_was_shown_ = screen.cursor_shown();
  if (screen_ != &screen || screen.revision() != revision_) drawn_lit_.reset();
  screen_ = &screen;
  revision_ = screen.revision();
  draw();
}

void WebDevice::draw() {
  if (!screen_) return;
  const bool lit = cursor_lit();
  if (drawn_lit_ == lit) return;
  const int height = picture_height(*screen_);
  draw_picture(*screen_, lit, pixels_, kWidth, kRgbaBytesColours);
  const std::optional<CursorBox> box = cursor_box(*screen_);
  // A blink alone changes the cursor's cell: only that goes to the canvas.
  if (drawn_lit_ && box && drawn_height_ == height)
    page_draw(pixels_.data(), height, box->x, box->y, box->width, box->height, lit);
  else page_draw(pixels_.data(), height, 0, 0, kWidth, height, lit);
  drawn_lit_ = lit;
  drawn_height_ = height;
}

void WebDevice::take_page_events() {
  while (char* event = page_take_event()) {
    const std::string_view text(event);
    if (text.size() > 1 && text.front() == 'k') {
      if (const std::optional<Key> key = pc_key_named(text.substr(1))) keys_.push_back(*key);
    } else if (text.size() > 1 && text.front() == 't') {
      for (const Key& key : text_keys(text.substr(1))) keys_.push_back(key);
    }
    std::free(event);
  }
}

std::optional<Key> WebDevice::read_key(int timeout_ms) {
  const double start = emscripten_get_now();
  for (;;) {
    take_page_events();
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      blink_start_ms_ = emscripten_get_now();  // the cursor stays in sight while typing
      return key;
    }
    const double now = emscripten_get_now();
    double wait = timeout_ms < 0 ? -1 : timeout_ms - (now - start);
    if (timeout_ms >= 0 && wait <= 0) return std::nullopt;
    if (screen_ && screen_->cursor_shown()) {
      const double to_blink =
          kCursorBlinkMs - std::fmod(now - blink_start_ms_, static_cast<double>(kCursorBlinkMs));
      wait = wait < 0 ? to_blink : std::min(wait, to_blink);
    }
    page_wait(wait < 0 ? -1 : static_cast<int>(std::ceil(wait)));
    draw();  // the blink, when it is due
  }
}

void WebDevice::bell() { page_bell(); }

void WebDevice::wait_for_restart() {
  page_ended(1);
  keys_.clear();
  for (;;) {
    take_page_events();
    const bool enter = std::find(keys_.begin(), keys_.end(), kKeyEnter) != keys_.end();
    keys_.clear();
    if (enter) break;
    page_wait(-1);
  }
  page_ended(0);
  screen_ = nullptr;
  drawn_lit_.reset();
  cursor_was_shown_ = false;
}

void WebDevice::show_failure(const char* message) { page_failure(message); }

}  // namespace lumenohm

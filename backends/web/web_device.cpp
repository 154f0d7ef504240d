#include "backends/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backends/terminal/graphics/picture_scale.h"
#include "backends/web/page_text.h"
#include "pc/pc_keys.h"

// The page's side (web/lumenohm-page.js), reached through the module's `page` object.
// clang-format off
EM_JS(void, page_draw, (const std::uint32_t* pixels, int picture_width, int picture_height,
                        int x, int y, int width, int rows, int cursor_lit), {
  Module.page.draw(HEAPU8, pixels, picture_width, picture_height, x, y, width, rows,
                   cursor_lit !== 0);
});
// The size in device pixels the page wants a picture of this height drawn at, as
// width << 16 | height; 0 for the picture's own size, which the page enlarges itself.
EM_JS(int, page_fitted_size, (int picture_height), {
  return Module.page.fittedSize(picture_height);
});
EM_JS(void, page_bell, (), { Module.page.bell(); });
// One finished calculation's line, added under the screen.
EM_JS(void, page_result_line, (const char* line), { Module.page.resultLine(UTF8ToString(line)); });
// The screen as text (backends/web/page_text.h): its rows joined by line ends.
EM_JS(void, page_show_text, (double entry, const char* prompt, const char* typed,
                             const char* picture, const char* rows), {
  Module.page.text({ entry, prompt: UTF8ToString(prompt), typed: UTF8ToString(typed),
                     picture: UTF8ToString(picture), rows: UTF8ToString(rows).split('\n') });
});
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
  const bool changed = screen_ != &screen || screen.revision() != revision_;
  screen_ = &screen;
  revision_ = screen.revision();
  draw();
  if (changed) show_text();
}

void WebDevice::show_text() {
  PageText text = page_text(*screen_);
  if (text == shown_text_) return;
  std::string rows;
  for (std::size_t i = 0; i < text.rows.size(); ++i) rows += (i ? "\n" : "") + text.rows[i];
  page_show_text(static_cast<double>(text.entry), text.prompt.c_str(), text.typed.c_str(),
                 text.picture.c_str(), rows.c_str());
  shown_text_ = std::move(text);
}

void WebDevice::draw() {
  if (!screen_) return;
  const bool lit = cursor_lit();
  const int height = picture_height(*screen_);
  const int fit = page_fitted_size(height);
  const Size size{fit >> 16, fit & 0xffff};
  if (drawn_lit_ == lit && drawn_size_ == size) return;
  if (size.width > 0) {
    draw_fitted(size, height, lit);
  } else {
    draw_picture(*screen_, lit, pixels_, kWidth, kRgbaBytesColours);
    const std::optional<CursorBox> box = cursor_box(*screen_);
    // A blink alone changes the cursor's cell: only that goes to the canvas.
    if (drawn_lit_ && box && drawn_height_ == height && drawn_size_ == size)
      page_draw(pixels_.data(), kWidth, height, box->x, box->y, box->width, box->height, lit);
    else page_draw(pixels_.data(), kWidth, height, 0, 0, kWidth, height, lit);
  }
  drawn_lit_ = lit;
  drawn_height_ = height;
  drawn_size_ = size;
}

const std::vector<std::uint32_t>& WebDevice::fitted_pixels(Size size, int height, bool lit) {
  if (fitted_.revision != revision_ || fitted_.size != size) {
    fitted_ = Fitted{};
    fitted_.revision = revision_;
    fitted_.size = size;
  }
  std::optional<std::vector<std::uint32_t>>& out = fitted_.pixels[lit];
  if (!out) {
    const std::vector<std::uint8_t> picture = picture_indices(*screen_, lit);
    const std::vector<std::uint8_t> scaled = scale_picture(
        RasterView{std::span(picture).first(static_cast<std::size_t>(kWidth) * height), kWidth,
                   height},
        size.width, size.height);
    out.emplace(scaled.size());
    std::transform(scaled.begin(), scaled.end(), out->begin(),
                   [](std::uint8_t c) { return kRgbaBytesColours[c & 15]; });
  }
  return *out;
}

void WebDevice::draw_fitted(Size size, int height, bool lit) {
  const std::vector<std::uint32_t>& pixels = fitted_pixels(size, height, lit);
  const bool blink = drawn_lit_ && drawn_size_ == size && drawn_height_ == height;
  if (blink && !fitted_.changed && fitted_.pixels[!lit]) {
    // Scaling weighs whole rows and columns of cells, so the cursor may move more than its
    // own box: the box of every pixel the two pictures differ in.
    const std::vector<std::uint32_t>& other = *fitted_.pixels[!lit];
    int left = size.width, top = size.height, right = -1, bottom = -1;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (pixels[static_cast<std::size_t>(y) * size.width + x] !=
            other[static_cast<std::size_t>(y) * size.width + x]) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    fitted_.changed = right < 0 ? CursorBox{0, 0, 0, 0, 0}
                                : CursorBox{left, top, right - left + 1, bottom - top + 1, 0};
  }
  if (blink && fitted_.changed)
    page_draw(pixels.data(), size.width, size.height, fitted_.changed->x, fitted_.changed->y,
              fitted_.changed->width, fitted_.changed->height, lit);
  else page_draw(pixels.data(), size.width, size.height, 0, 0, size.width, size.height, lit);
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
  shown_text_ = PageText{};
  drawn_lit_.reset();
  cursor_was_shown_ = false;
}

void WebDevice::show_failure(const char* message) { page_failure(message); }

void WebDevice::show_result_line(const std::string& line) { page_result_line(line.c_str()); }

}  // namespace lumenohm

#include "platform/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/program_exit.h"
#include "platform/terminal/fd_io.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/graphics/kitty.h"
#include "platform/terminal/graphics/picture_scale.h"
#include "platform/terminal/graphics/raster_view.h"
#include "platform/terminal/graphics/sixel.h"

namespace lumenohm {

namespace {

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string size_notice(int need_rows, TerminalSize size) {
  return "lumenohm needs a terminal of at least " + std::to_string(kColumns) + "x" +
         std::to_string(need_rows) + "; this one is " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + ". Please enlarge it.";
}

}  // namespace

TerminalDevice::TerminalDevice(int in_fd, int out_fd, int wake_fd, ColourMode mode,
                               TerminalGraphics graphics, Charset charset)
    : in_fd_(in_fd), out_fd_(out_fd), wake_fd_(wake_fd), renderer_(mode, charset),
      graphics_(graphics),
      size_(query_terminal_size(out_fd)) {}

void TerminalDevice::take_input(std::string_view bytes) {
  if (bytes.empty()) return;
  std::vector<Key> decoded;
  decoder_.feed(bytes, now_ms(), decoded);
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
}

void TerminalDevice::write_out(std::string& out) {
  if (out.empty()) return;
  // A failed write means the terminal is gone; reading keys will find that out and say so.
  if (write_all(out_fd_, out.data(), out.size())) bytes_written_ += out.size();
  out.clear();
}

void TerminalDevice::present(const Screen& screen) {
  const bool changed = redraw_ || screen_ != &screen || screen.revision() != revision_;
  screen_ = &screen;
  revision_ = screen.revision();
  redraw_ = false;
  std::string out = std::move(pending_);
  pending_.clear();
  if (changed) {
    const bool image = screen.mode() == kGraphicsMode && graphics_.form != GraphicsForm::kCells;
    const int need_rows = image ? kTextRows : screen.rows();
    const bool too_small = size_.rows > 0 && size_.columns > 0 &&
                           (size_.rows < need_rows || size_.columns < kColumns);
    if (too_small) {
      remove_image(out);
      // Drawn once per size: the screen may go on changing behind it.
      if (!notice_shown_ || notice_size_.rows != size_.rows ||
          notice_size_.columns != size_.columns)
        renderer_.render_notice(size_notice(need_rows, size_), size_.columns, size_.rows, out);
      notice_shown_ = true;
      notice_size_ = size_;
    } else {
      if (notice_shown_) renderer_.invalidate();
      notice_shown_ = false;
      if (!image) remove_image(out);
      // 7-bit output has bytes for the 7-bit cell form only, whatever the terminal could draw.
      const Frame frame = frame_from_screen(
          screen, image ? PictureCells::kBlank : PictureCells::kCharacters,
          renderer_.charset() == Charset::kSevenBit ? CellGlyphs::kSevenBit : graphics_.glyphs);
      // A full redraw clears the terminal, and a sixel image with it.
      if (renderer_.redraws_all(frame)) image_raster_.clear();
      renderer_.render(frame, out);
      if (image && (!image_shown_ || image_raster_ != screen.raster())) show_image(screen, out);
    }
  }
  write_out(out);
}

void TerminalDevice::show_image(const Screen& screen, std::string& out) {
  // After the cells, which would overwrite a sixel image's pixels; from the top left, which
  // the layout keeps clear of the last row, so nothing scrolls.
  out += "\x1b[H";
  const CellPixels cell = cell_pixels(size_, graphics_.cell);
  if (graphics_.form == GraphicsForm::kKitty) {
    const KittyLayout layout = kitty_layout(size_, cell);
    const std::vector<std::uint8_t> picture =
        scale_picture(raster_view(screen), layout.picture.width, layout.picture.height);
    const std::vector<std::uint8_t> image =
        on_canvas({picture, layout.picture.width, layout.picture.height}, layout.image.width,
                  layout.image.height);
    if (image_shown_) out += kitty_erase();  // a placement of the last picture would stay
    out += kitty_image({image, layout.image.width, layout.image.height}, layout.span.columns,
                       layout.span.rows);
  } else {
    const PixelArea size = sixel_picture(size_, cell, graphics_.sixel_max);
    const std::vector<std::uint8_t> picture =
        scale_picture(raster_view(screen), size.width, size.height);
    out += sixel_image({picture, size.width, size.height});
  }
  renderer_.cursor_moved();
  image_raster_ = screen.raster();
  image_shown_ = true;
}

void TerminalDevice::remove_image(std::string& out) {
  if (!image_shown_) return;
  if (graphics_.form == GraphicsForm::kKitty) out += kitty_erase();
  // A sixel image is cells' pixels: only drawing every cell afresh removes it all.
  renderer_.invalidate();
  image_shown_ = false;
  image_raster_.clear();
}

void TerminalDevice::handle_wake() {
  char events[64];
  bool redraw = false;
  for (;;) {
    const ssize_t n = ::read(wake_fd_, events, sizeof events);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      // A resize while stopped went to whoever had the terminal: look again on resume too.
      if (events[i] == kWakeResized || events[i] == kWakeResumed) {
        size_ = query_terminal_size(out_fd_);
        redraw = true;
      }
    }
  }
  if (!redraw) return;
  // After a resize or a resume the terminal may show anything: draw it all again, an image
  // included (at its new size).
  renderer_.invalidate();
  image_raster_.clear();
  notice_shown_ = false;
  redraw_ = true;
  if (screen_) present(*screen_);
}

std::optional<Key> TerminalDevice::read_key(int timeout_ms) {
  write_out(pending_);
  const std::int64_t start = now_ms();
  std::vector<Key> decoded;
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    std::int64_t now = now_ms();
    int wait = -1;
    if (timeout_ms >= 0)
      wait = static_cast<int>(std::max<std::int64_t>(0, start + timeout_ms - now));
    const int decoder_wait = decoder_.wait_limit_ms(now);
    if (decoder_wait >= 0 && (wait < 0 || decoder_wait < wait)) wait = decoder_wait;

    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const int ready = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;  // the wake pipe says what the signal was for
      throw FatalError(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
    }
    now = now_ms();
    if (wake_fd_ >= 0 && (fds[1].revents & POLLIN)) handle_wake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      char buffer[512];
      const ssize_t n = ::read(in_fd_, buffer, sizeof buffer);
      if (n > 0) {
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now, decoded);
      } else if ((n == 0 && (fds[0].revents & (POLLHUP | POLLERR))) ||
                 (n < 0 && errno != EINTR && errno != EAGAIN)) {
        throw FatalError("the terminal has gone away");
      }
    } else if (ready == 0) {
      decoder_.advance(now, decoded);
      if (decoded.empty() && timeout_ms >= 0 && now - start >= timeout_ms) return std::nullopt;
    }
    keys_.insert(keys_.end(), decoded.begin(), decoded.end());
    decoded.clear();
  }
}

}  // namespace lumenohm

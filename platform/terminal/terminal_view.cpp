#include "platform/terminal/terminal_view.h"

#include <algorithm>

#include "platform/program_exit.h"
#include "platform/terminal/control_sequences.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/graphics/kitty.h"
#include "platform/terminal/graphics/picture_scale.h"
#include "platform/terminal/graphics/raster_view.h"
#include "platform/terminal/graphics/sixel.h"

namespace lumenohm {

namespace {

constexpr std::uint8_t kCtrlC = 3;
constexpr int kInterruptedStatus = 128 + 2;  // as SIGINT ends it

std::string size_notice(int need_rows, TerminalSize size) {
  return "lumenohm needs a terminal of at least " + std::to_string(kColumns) + "x" +
         std::to_string(need_rows) + "; this one is " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + ". Please enlarge it. Ctrl+C ends the program.";
}

// Below half its size the picture's text is no longer legible: an image needs the rows for
// 320x240 pixels, and the last row, which an image must not reach (it would scroll).
int image_rows_needed(CellPixels cell) {
  const int height = cell.height > 0 ? cell.height : kCellHeight;
  return (kHeight / 2 + height - 1) / height + 1;
}

}  // namespace

TerminalView::TerminalView(TerminalOutput& output, ColourMode mode, TerminalGraphics graphics,
                           Charset charset, TerminalSize size)
    : output_(output), mode_(mode), renderer_(mode, charset), graphics_(graphics), size_(size) {}

void TerminalView::ask(const TerminalFacts& facts, std::int64_t now_ms) {
  facts_ = facts;
  asked_ = true;
  graphics_ = graphics_from_probe(probe_, size_, facts_);
  renderer_.set_cursor_restore(cursor_restore(probe_, facts_));
  publish_exit_bytes();
  std::string out = probe_query(probe_questions(facts_));
  write_out(out);
  asked_at_ms_ = now_ms;
}

void TerminalView::republish_exit_bytes() { publish_exit_bytes(true); }

void TerminalView::publish_exit_bytes(bool always) {
  std::string bytes;
  if (graphics_.form == GraphicsForm::kKitty) bytes += kitty_erase();
  if (requested_size_.rows > 0 && give_size_back_)
    append_resize_request(bytes, original_size_.rows, original_size_.columns);
  bytes += renderer_.cursor_restore_bytes();
  bytes += sixel_mode_restore_;
  // Without an alternate screen the last frame would stay, the cursor wherever it was.
  if (has_shown_ && asked_ && !uses_alt_screen(probe_, facts_)) {
    bytes += kResetAttributes;
    bytes += kCursorHome;
    bytes += kEraseDisplay;
  }
  if (!always && published_ && bytes == published_bytes_) return;
  published_ = true;
  published_bytes_ = bytes;
  output_.exit_bytes(bytes);
}

void TerminalView::write_out(std::string& out) {
  if (out.empty()) return;
  output_.write(out);
  out.clear();
}

int TerminalView::answer_wait_ms(std::int64_t now_ms) const {
  if (!asked_ || probe_.complete) return 0;
  return static_cast<int>(std::max<std::int64_t>(0, asked_at_ms_ + kProbeTimeoutMs - now_ms));
}

int TerminalView::wait_limit_ms(std::int64_t now_ms) const {
  int wait = decoder_.wait_limit_ms(now_ms);
  if (held_) {
    const int answers = answer_wait_ms(now_ms);
    if (wait < 0 || answers < wait) wait = answers;
  }
  return wait;
}

void TerminalView::present(const Screen& screen, std::int64_t now_ms) {
  if (!has_shown_ || shown_from_ != &screen || screen.revision() != revision_) {
    shown_ = screen;
    has_shown_ = true;
    shown_from_ = &screen;
    revision_ = screen.revision();
    redraw_ = true;
  }
  if (shown_.mode() == kGraphicsMode && answer_wait_ms(now_ms) > 0) {
    held_ = true;
    return;
  }
  draw();
}

void TerminalView::draw_held() {
  held_ = false;
  draw();
}

void TerminalView::draw() {
  if (finished_) return;
  const bool changed = redraw_ && has_shown_;
  redraw_ = false;
  std::string out = std::move(pending_);
  pending_.clear();
  if (changed) {
    const Screen& screen = shown_;
    const bool image = screen.mode() == kGraphicsMode && graphics_.form != GraphicsForm::kCells;
    // 7-bit output has bytes for the 7-bit cell form only, whatever the terminal could draw.
    Frame frame = frame_from_screen(
        screen, image ? PictureCells::kBlank : PictureCells::kCharacters,
        renderer_.charset() == Charset::kSevenBit ? CellGlyphs::kSevenBit : graphics_.glyphs);
    const bool size_known = size_.rows > 0 && size_.columns > 0;
    std::optional<std::vector<int>> rows;
    if (size_known && size_.rows < frame.rows) rows = rows_to_show(frame, size_.rows);
    const int need_rows =
        image ? std::max(image_rows_needed(cell_pixels(size_, graphics_.cell)), fewest_rows(frame))
              : fewest_rows(frame);
    const bool too_small = size_known && (size_.columns < kColumns || size_.rows < need_rows);
    if (too_small) {
      remove_image(out);
      request_size(image ? kTextRows : screen.rows(), out);
      // Drawn once per size: the screen may go on changing behind it.
      if (!notice_shown_ || notice_size_.rows != size_.rows ||
          notice_size_.columns != size_.columns || notice_rows_ != need_rows)
        renderer_.render_notice(size_notice(need_rows, size_), size_.columns, size_.rows, out);
      notice_shown_ = true;
      notice_size_ = size_;
      notice_rows_ = need_rows;
      keys_.clear();  // typed at a screen the user could not see
    } else {
      if (notice_shown_) renderer_.invalidate();
      notice_shown_ = false;
      if (!image) remove_image(out);
      if (rows) frame = frame_rows(frame, *rows);
      // A full redraw clears the terminal, and a sixel image with it.
      if (renderer_.redraws_all(frame)) image_raster_.clear();
      renderer_.render(frame, out);
      if (image && (!image_shown_ || image_raster_ != screen.raster())) show_image(screen, out);
    }
  }
  // Before the frame goes out: a way out while it is written gives back what it changes.
  publish_exit_bytes();
  write_out(out);
}

void TerminalView::bell(std::int64_t now_ms) {
  if (last_bell_ms_ && now_ms - *last_bell_ms_ < kBellIntervalMs) return;
  last_bell_ms_ = now_ms;
  pending_ += '\a';
}

void TerminalView::flush() {
  std::string out = std::move(pending_);
  pending_.clear();
  write_out(out);
}

void TerminalView::request_size(int need_rows, std::string& out) {
  // While the cells may still be wanted for the graphics screen, ask for its size at once,
  // so the user never has to grow the window twice.
  if (graphics_.form == GraphicsForm::kCells) need_rows = std::max(need_rows, kGraphicsRows);
  const int rows = std::max(size_.rows, need_rows);
  const int columns = std::max(size_.columns, kColumns);
  if (rows <= requested_size_.rows && columns <= requested_size_.columns) return;
  if (requested_size_.rows == 0) original_size_ = size_, give_size_back_ = true;
  requested_size_ = {rows, columns};
  append_resize_request(out, rows, columns);
  publish_exit_bytes();
}

void TerminalView::show_image(const Screen& screen, std::string& out) {
  // After the cells, which would overwrite a sixel image's pixels; from the top left, which
  // the layout keeps clear of the last row, so nothing scrolls.
  out += kCursorHome;
  const CellPixels cell = cell_pixels(size_, graphics_.cell);
  if (graphics_.form == GraphicsForm::kKitty) {
    const KittyLayout layout = kitty_layout(size_, cell);
    const std::vector<std::uint8_t> picture =
        scale_picture(raster_view(screen), layout.picture.width, layout.picture.height);
    const std::vector<std::uint8_t> image =
        on_canvas({picture, layout.picture.width, layout.picture.height}, layout.image.width,
                  layout.image.height);
    if (image_shown_) out += kitty_erase();  // a placement of the last picture would stay
    const KittyFormat format = graphics_.kitty_png ? KittyFormat::kPng : KittyFormat::kRgb;
    out += kitty_image({image, layout.image.width, layout.image.height}, layout.span.columns,
                       layout.span.rows, format);
  } else {
    // Where the terminal said how to keep the image from scrolling, it may take the last
    // row too: the whole 640x480 on 80x30 cells of 8x16.
    const bool scrolls = graphics_.sixel_no_scrolling.empty();
    if (!scrolls && sixel_mode_restore_.empty()) {
      out += graphics_.sixel_no_scrolling;
      sixel_mode_restore_ = graphics_.sixel_no_scrolling;
      sixel_mode_restore_.back() = sixel_mode_restore_.back() == 'h' ? 'l' : 'h';
      publish_exit_bytes();
    }
    const PixelArea size = sixel_picture(size_, cell, graphics_.sixel_max, scrolls);
    const std::vector<std::uint8_t> picture =
        scale_picture(raster_view(screen), size.width, size.height);
    out += sixel_image({picture, size.width, size.height});
  }
  renderer_.cursor_moved();
  image_raster_ = screen.raster();
  image_shown_ = true;
}

void TerminalView::remove_image(std::string& out) {
  if (!image_shown_) return;
  if (graphics_.form == GraphicsForm::kKitty) out += kitty_erase();
  // A sixel image is cells' pixels: only drawing every cell afresh removes it all.
  renderer_.invalidate();
  image_shown_ = false;
  image_raster_.clear();
}

void TerminalView::terminal_changed(TerminalSize size, bool resumed) {
  size_ = size;
  if (resumed) {
    requested_size_ = {}, give_size_back_ = false;
    sixel_mode_restore_.clear();
  }
  // A size other than the one asked for is the user's or the window manager's choice: it
  // stays theirs at the end, whatever comes after.
  if (requested_size_.rows > 0 &&
      (size_.rows != requested_size_.rows || size_.columns != requested_size_.columns))
    give_size_back_ = false;
  publish_exit_bytes();
  // After a resize or a resume the terminal may show anything: draw it all again, an image
  // included (at its new size).
  renderer_.invalidate();
  image_raster_.clear();
  notice_shown_ = false;
  redraw_ = true;
  draw();
}

void TerminalView::input(std::string_view bytes, std::int64_t now_ms) {
  std::vector<Key> decoded;
  decoder_.feed(bytes, now_ms, decoded, &replies_);
  take_keys(decoded);
}

bool TerminalView::advance(std::int64_t now_ms) {
  std::vector<Key> decoded;
  decoder_.advance(now_ms, decoded);
  take_keys(decoded);
  if (held_ && answer_wait_ms(now_ms) == 0) draw_held();
  return !decoded.empty();
}

void TerminalView::take_keys(const std::vector<Key>& decoded) {
  if (!notice_shown_) {
    keys_.insert(keys_.end(), decoded.begin(), decoded.end());
    return;
  }
  // The notice says Ctrl+C ends the program; it does so even where it comes as a byte.
  for (const Key& key : decoded)
    if (key == char_key(kCtrlC)) throw ProgramExit{kInterruptedStatus};
}

std::optional<Key> TerminalView::next_key() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalView::take_answers() {
  if (replies_.empty()) return;
  bool taken = false;
  for (const std::string& reply : replies_) taken = take_probe_reply(reply, probe_) || taken;
  replies_.clear();
  if (!taken || !asked_) return;
  const TerminalGraphics graphics = graphics_from_probe(probe_, size_, facts_);
  const ColourMode mode = colour_mode_from_probe(probe_, facts_);
  const CursorRestore restore = cursor_restore(probe_, facts_);
  const bool cursor_news = restore != cursor_restore_;
  cursor_restore_ = restore;
  renderer_.set_cursor_restore(restore);
  publish_exit_bytes();
  if (graphics == graphics_ && mode == mode_) {
    // The cursor's colour may be drawn now; a held frame gets it when it is drawn.
    if (cursor_news && !held_) redraw_ = true, draw();
  } else {
    if (const std::string note = refused_form_note(probe_, facts_);
        !note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end())
      notes_.push_back(note);
    std::string out;
    if (graphics.form != graphics_.form) remove_image(out);
    write_out(out);
    graphics_ = graphics;
    if (mode != mode_) {
      mode_ = mode;
      renderer_.set_colour_mode(mode);  // the next frame is drawn all afresh
      image_raster_.clear();
    }
    publish_exit_bytes();
    redraw_ = true;
    draw();
  }
  if (held_ && probe_.complete) draw_held();
}

}  // namespace lumenohm

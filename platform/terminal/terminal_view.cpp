#include "platform/terminal/terminal_view.h"

#include <algorithm>

#include "platform/terminal/control_sequences.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/graphics/raster_view.h"

namespace lumenohm {

namespace {

constexpr std::uint8_t kCtrlC = 3;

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
    : output_(output), renderer_(mode, charset), size_(size) {
  settings_.graphics = std::move(graphics);
  settings_.colours = mode;
}

void TerminalView::ask(const TerminalFacts& facts, std::int64_t now_ms) {
  facts_ = facts;
  asked_ = true;
  // The colours stay as the device was made with until an answer changes them.
  const TerminalSettings answered = terminal_settings(probe_, size_, facts_);
  settings_.graphics = answered.graphics;
  settings_.cursor = answered.cursor;
  settings_.alt_screen = answered.alt_screen;
  renderer_.set_cursor_restore(answered.cursor);
  std::string out = probe_query(probe_questions(facts_));
  write_out(out);
  asked_at_ms_ = now_ms;
}

ExitState TerminalView::exit_state() const {
  ExitState state;
  state.picture = forms_.way_out(settings_.graphics.form);
  state.give_size_back = growth_.give_back();
  state.cursor = renderer_.cursor_restore_bytes();
  state.clear_screen = has_shown_ && asked_ && !settings_.alt_screen;
  return state;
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
    const bool image = screen.mode() == kGraphicsMode && form().draws_image();
    // 7-bit output has bytes for the 7-bit cell form only, whatever the terminal could draw.
    Frame frame =
        frame_from_screen(screen, image ? PictureCells::kBlank : PictureCells::kCharacters,
                          renderer_.charset() == Charset::kSevenBit ? CellGlyphs::kSevenBit
                                                                    : settings_.graphics.glyphs);
    const bool size_known = size_.rows > 0 && size_.columns > 0;
    std::optional<std::vector<int>> rows;
    if (size_known && size_.rows < frame.rows) rows = rows_to_show(frame, size_.rows);
    const int need_rows =
        image ? std::max(image_rows_needed(cell_pixels(size_, settings_.graphics.cell)),
                         fewest_rows(frame))
              : fewest_rows(frame);
    const bool too_small = size_known && (size_.columns < kColumns || size_.rows < need_rows);
    if (too_small) {
      remove_image(out);
      request_size(image ? kTextRows : screen.rows(), out);
      // Drawn once per size: the screen may go on changing behind it.
      if (!notice_.shown || notice_.size.rows != size_.rows ||
          notice_.size.columns != size_.columns || notice_.rows != need_rows)
        renderer_.render_notice(size_notice(need_rows, size_), size_.columns, size_.rows, out);
      notice_ = {true, size_, need_rows};
    } else {
      if (notice_.shown) renderer_.invalidate();
      notice_.shown = false;
      if (!image) remove_image(out);
      if (rows) frame = frame_rows(frame, *rows);
      // A full redraw clears the terminal, and a sixel image with it.
      if (renderer_.redraws_all(frame)) image_raster_.clear();
      renderer_.render(frame, out);
      if (image && (!image_shown_ || image_raster_ != screen.raster())) show_image(screen, out);
    }
  }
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
  if (!form().draws_image()) need_rows = std::max(need_rows, kGraphicsRows);
  growth_.grow(size_, {std::max(size_.rows, need_rows), std::max(size_.columns, kColumns)}, out);
}

void TerminalView::show_image(const Screen& screen, std::string& out) {
  // After the cells, which would overwrite a sixel image's pixels; from the top left, which
  // the layout keeps clear of the last row, so nothing scrolls.
  out += kCursorHome;
  form().show(raster_view(screen), size_, settings_.graphics, image_shown_, out);
  renderer_.cursor_moved();
  image_raster_ = screen.raster();
  image_shown_ = true;
}

void TerminalView::remove_image(std::string& out) {
  if (!image_shown_) return;
  form().erase(out);
  // What lives in the cells' pixels goes only with every cell drawn afresh.
  renderer_.invalidate();
  image_shown_ = false;
  image_raster_.clear();
}

void TerminalView::terminal_changed(TerminalSize size, bool resumed) {
  size_ = size;
  growth_.sized(size, resumed);
  if (resumed) forms_.terminal_reset();
  // After a resize or a resume the terminal may show anything: draw it all again, an image
  // included (at its new size).
  renderer_.invalidate();
  image_raster_.clear();
  notice_.shown = false;
  redraw_ = true;
  draw();
}

std::vector<Key> TerminalView::input(std::string_view bytes, std::int64_t now_ms) {
  std::vector<Key> decoded;
  interrupted_ = false;
  decoder_.feed(bytes, now_ms, decoded, &replies_);
  return keys_for_program(std::move(decoded));
}

bool TerminalView::advance(std::int64_t now_ms, std::vector<Key>& keys) {
  std::vector<Key> decoded;
  decoder_.advance(now_ms, decoded);
  const bool any = !decoded.empty();
  keys = keys_for_program(std::move(decoded));
  if (held_ && answer_wait_ms(now_ms) == 0) draw_held();
  return any;
}

std::vector<Key> TerminalView::keys_for_program(std::vector<Key> decoded) {
  if (!notice_.shown) return decoded;
  // The notice says Ctrl+C ends the program; it does so even where it comes as a byte.
  for (const Key& key : decoded)
    if (key == char_key(kCtrlC)) interrupted_ = true;
  return {};
}

void TerminalView::take_answers() {
  if (replies_.empty()) return;
  bool taken = false;
  for (const std::string& reply : replies_) taken = take_probe_reply(reply, probe_) || taken;
  replies_.clear();
  if (!taken || !asked_) return;
  const TerminalSettings answered = terminal_settings(probe_, size_, facts_);
  const bool cursor_news = answered.cursor != settings_.cursor;
  settings_.cursor = answered.cursor;
  settings_.alt_screen = answered.alt_screen;
  renderer_.set_cursor_restore(answered.cursor);
  if (answered.graphics == settings_.graphics && answered.colours == settings_.colours) {
    // The cursor's colour may be drawn now; a held screen gets it when it is drawn.
    if (cursor_news && !held_) redraw_ = true, draw();
  } else {
    if (const std::string& note = answered.refused_note;
        !note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end())
      notes_.push_back(note);
    std::string out;
    if (answered.graphics.form != settings_.graphics.form) remove_image(out);
    write_out(out);
    settings_.graphics = answered.graphics;
    if (answered.colours != settings_.colours) {
      settings_.colours = answered.colours;
      renderer_.set_colour_mode(answered.colours);  // the next frame is drawn all afresh
      image_raster_.clear();
    }
    redraw_ = true;
    draw();
  }
  if (held_ && probe_.complete) draw_held();
}

}  // namespace lumenohm

#include "backends/terminal/terminal_view.h"

#include <algorithm>
#include <utility>

#include "backends/terminal/control_sequences.h"
#include "backends/terminal/frame.h"
#include "backends/terminal/graphics/raster_view.h"

namespace lumenohm {

namespace {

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
  std::string out = answers_.ask(facts, now_ms);
  // The colours stay as the device was made with until an answer changes them.
  const TerminalSettings answered = answers_.settings(size_);
  settings_.graphics = answered.graphics;
  take_cursor(answered);
  write_out(out);
}

bool TerminalView::take_cursor(const TerminalSettings& answered) {
  const bool news = answered.cursor != settings_.cursor;
  settings_.cursor = answered.cursor;
  settings_.alt_screen = answered.alt_screen;
  renderer_.set_cursor_restore(answered.cursor);
  return news;
}

ExitState TerminalView::exit_state() const {
  ExitState state;
  state.picture = forms_.way_out(settings_.graphics.form);
  state.give_size_back = growth_.give_back();
  state.cursor = renderer_.cursor_restore_bytes();
  state.clear_screen = shown_.any && answers_.asked() && !settings_.alt_screen;
  return state;
}

void TerminalView::write_out(std::string& out) {
  if (out.empty()) return;
  output_.write(out);
  out.clear();
}

bool TerminalView::ShownScreen::keep(const Screen& screen) {
  if (any && from == &screen && screen.revision() == revision) return false;
  copy = screen;
  any = true;
  from = &screen;
  revision = screen.revision();
  return true;
}

void TerminalView::present(const Screen& screen, std::int64_t now_ms) {
  if (shown_.keep(screen)) redraw_ = true;
  if (shown_.copy.mode() == kGraphicsMode && answer_wait_ms(now_ms) > 0) {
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
  const bool changed = redraw_ && shown_.any;
  redraw_ = false;
  std::string out = std::exchange(owed_.bytes, {});
  if (changed) draw_screen(out);
  write_out(out);
}

void TerminalView::draw_screen(std::string& out) {
  const Screen& screen = shown_.copy;
  const bool image = screen.mode() == kGraphicsMode && form().draws_image();
  // 7-bit output has bytes for the 7-bit cell form only, whatever the terminal could draw.
  Frame frame =
      frame_from_screen(screen, image ? PictureCells::kBlank : PictureCells::kCharacters,
                        renderer_.charset() == Charset::kSevenBit ? CellGlyphs::kSevenBit
                                                                  : settings_.graphics.glyphs);
  const int need_rows =
      image ? std::max(image_rows_needed(cell_pixels(size_, settings_.graphics.cell)),
                       fewest_rows(frame))
            : fewest_rows(frame);
  const bool size_known = size_.rows > 0 && size_.columns > 0;
  if (size_known && (size_.columns < kColumns || size_.rows < need_rows)) {
    remove_image(out);
    request_size(image ? kTextRows : screen.rows(), out);
    show_notice(need_rows, out);
    return;
  }
  if (notice_.shown) renderer_.invalidate();
  notice_.shown = false;
  if (!image) remove_image(out);
  if (size_known && size_.rows < frame.rows)
    if (const std::optional<std::vector<int>> rows = rows_to_show(frame, size_.rows))
      frame = frame_rows(frame, *rows);
  // A full redraw clears the terminal, and a sixel image with it.
  if (renderer_.redraws_all(frame)) image_.raster.clear();
  renderer_.render(frame, out);
  if (image && (!image_.on || image_.raster != screen.raster())) show_image(screen, out);
}

void TerminalView::show_notice(int need_rows, std::string& out) {
  // Drawn once per size: the screen may go on changing behind it.
  if (!notice_.shown || notice_.size.rows != size_.rows || notice_.size.columns != size_.columns ||
      notice_.rows != need_rows)
    renderer_.render_notice(size_notice(need_rows, size_), size_.columns, size_.rows, out);
  notice_ = {true, size_, need_rows};
}

void TerminalView::bell(std::int64_t now_ms) {
  if (owed_.last_bell_ms && now_ms - *owed_.last_bell_ms < kBellIntervalMs) return;
  owed_.last_bell_ms = now_ms;
  owed_.bytes += '\a';
}

void TerminalView::flush() {
  std::string out = std::exchange(owed_.bytes, {});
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
  form().show(raster_view(screen), size_, settings_.graphics, image_.on, out);
  renderer_.cursor_moved();
  image_ = {true, screen.raster()};
}

void TerminalView::remove_image(std::string& out) {
  if (!image_.on) return;
  form().erase(out);
  // What lives in the cells' pixels goes only with every cell drawn afresh.
  renderer_.invalidate();
  image_ = {};
}

void TerminalView::terminal_changed(TerminalSize size, bool resumed) {
  size_ = size;
  growth_.sized(size, resumed);
  if (resumed) forms_.terminal_reset();
  // After a resize or a resume the terminal may show anything: draw it all again, an image
  // included (at its new size).
  renderer_.invalidate();
  image_.raster.clear();
  notice_.shown = false;
  redraw_ = true;
  draw();
}

void TerminalView::advance(std::int64_t now_ms) {
  if (held_ && answer_wait_ms(now_ms) == 0) draw_held();
}

void TerminalView::take_answers(const std::vector<std::string>& replies) {
  if (!answers_.take(replies)) return;
  const TerminalSettings answered = answers_.settings(size_);
  const bool cursor_news = take_cursor(answered);
  const bool form_or_colours =
      answered.graphics != settings_.graphics || answered.colours != settings_.colours;
  if (form_or_colours) apply_answered(answered);
  // The cursor's colour may be drawn now; a held screen gets it when it is drawn.
  if (form_or_colours || (cursor_news && !held_)) redraw_ = true, draw();
  if (held_ && answers_.complete()) draw_held();
}

void TerminalView::apply_answered(const TerminalSettings& answered) {
  answers_.keep_note(answered.refused_note);
  std::string out;
  if (answered.graphics.form != settings_.graphics.form) remove_image(out);
  write_out(out);
  settings_.graphics = answered.graphics;
  if (answered.colours != settings_.colours) {
    settings_.colours = answered.colours;
    renderer_.set_colour_mode(answered.colours);  // the next frame is drawn all afresh
    image_.raster.clear();
  }
}

}  // namespace lumenohm

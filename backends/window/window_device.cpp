#include "backends/window/window_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "backends/window/speaker_tone.h"
#include "backends/window/window_keys.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

constexpr int kSampleRate = 48000;

// No picture needs a larger drawable than this (an 8K display is 7680 pixels wide), and SDL's
// software renderer keeps a framebuffer as large as the window: beyond it, memory would grow
// with the window's size for nothing anyone sees.
constexpr int kMaxDrawableSide = 8192;

// All the displays together, the most a window can show of itself. None for SDL's
// offscreen and dummy drivers, whose display is made up.
std::optional<SDL_Rect> desktop_bounds() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy")
    return std::nullopt;
  std::optional<SDL_Rect> all;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0 || r.w <= 0 || r.h <= 0) continue;
    if (all) SDL_UnionRect(&*all, &r, &*all);
    else all = r;
  }
  return all;
}

[[noreturn]] void fail(const char* what) {
  throw FatalError(std::string(what) + ": " + SDL_GetError());
}

// Standard error sent nowhere while it lives. ALSA's library prints its configuration
// errors there when a machine has no sound card, and a window without sound simply rings
// silently: they would only litter the terminal the program was started from.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

WindowDevice::WindowDevice(WindowOptions options) : options_(std::move(options)) {
  int width = options_.width;
  int height = options_.height;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, kWidth, kGraphicsPictureHeight};
    SDL_GetDisplayUsableBounds(0, &usable);  // unknown: 1x
    const int scale = opening_scale(usable.w, usable.h);
    width = kWidth * scale;
    height = kGraphicsPictureHeight * scale;
  }
  // Hidden until the first frame is drawn, so it never shows a blank window.
  window_ =
      SDL_CreateWindow("lumenohm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) fail("cannot open a window");
  SDL_SetWindowMinimumSize(window_, kWidth, kGraphicsPictureHeight);
  // Where the window's pixels are the desktop's own (X11 always), SDL's software renderer
  // draws them exactly, starts in a fraction of the time a GL context takes and lets a blink
  // redraw one cell. Where the desktop scales windows (HiDPI), only the GPU renderer reaches
  // the real pixels. No vsync either way: presenting must never hold up the program.
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &points_w, &points_h);
  SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
  const bool scaled = pixels_w != points_w || pixels_h != points_h;
  // The software renderer on the window system's own image, not on a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, scaled ? 0 : SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) fail("cannot draw in the window");
  software_ = renderer_name() == "software";
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  max_side_px_ = kMaxDrawableSide;
  for (int limit : {info.max_texture_width, info.max_texture_height})
    if (limit > 0) max_side_px_ = std::min(max_side_px_, limit);  // 0: no limit
  desktop_ = desktop_bounds();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kWidth, kGraphicsPictureHeight);
  if (!texture_) fail("cannot draw in the window");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_StartTextInput();
  blink_start_ms_ = now();
}

WindowDevice::~WindowDevice() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_StopTextInput();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

std::uint64_t WindowDevice::now() const {
  return options_.clock ? options_.clock() : SDL_GetTicks64();
}

bool WindowDevice::cursor_lit() const {
  return screen_ && screen_->cursor_shown() && (now() - blink_start_ms_) / kCursorBlinkMs % 2 == 0;
}

std::string WindowDevice::renderer_name() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

PictureFit WindowDevice::fit() const {
  int w = 0;
  int h = 0;
  // The drawable's real pixels, which on a HiDPI desktop are more than the window's size.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return fit_picture(w, h, kWidth, screen_ ? picture_height(*screen_) : kTextPictureHeight);
}

void WindowDevice::present(const Screen& screen) {
  screen_ = &screen;
  // A cursor that appears starts lit, as it does when an entry begins.
  if (screen.cursor_shown() && !cursor_was_shown_) blink_start_ms_ = now();
  cursor_was_shown_ = screen.cursor_shown();
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  redraw_if_needed();
}

SDL_Point WindowDevice::allowed_size() const {
  int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
  // Where the desktop scales windows, a screen coordinate is more than one pixel.
  int max_w =
      pixels_w > w && w > 0 ? static_cast<int>(1LL * max_side_px_ * w / pixels_w) : max_side_px_;
  int max_h =
      pixels_h > h && h > 0 ? static_cast<int>(1LL * max_side_px_ * h / pixels_h) : max_side_px_;
  if (desktop_) {
    max_w = std::min(max_w, desktop_->w);
    max_h = std::min(max_h, desktop_->h);
  }
  return SDL_Point{std::min(w, max_w), std::min(h, max_h)};
}

bool WindowDevice::oversized() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const SDL_Point allowed = allowed_size();
  return allowed.x != w || allowed.y != h;
}

void WindowDevice::redraw_if_needed() {
  if (!screen_) return;
  // Drawing would make SDL allocate the oversized window's framebuffer: nothing is drawn
  // until it is back within bounds.
  if (oversized()) return;
  const FrameState state{screen_, screen_->revision(), cursor_lit(), fit()};
  if (drawn_ == state) return;
  // The blink alone leaves the picture as it is: only the cursor is drawn again.
  if (!texture_screen_ || texture_screen_ != screen_ || texture_revision_ != state.revision) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    const int height = picture_height(*screen_);
    draw_picture(*screen_, false,
                 std::span(static_cast<std::uint32_t*>(pixels),
                           static_cast<std::size_t>(pitch / 4) * height),
                 pitch / 4);
    SDL_UnlockTexture(texture_);
    texture_screen_ = screen_;
    texture_revision_ = state.revision;
  }
  // SDL's software renderer keeps the last frame: a blink redraws the cursor's cell alone.
  const bool blink_only = drawn_ && software_ && drawn_->screen == state.screen &&
                          drawn_->revision == state.revision && drawn_->fit == state.fit;
  if (blink_only) {
    const std::optional<CursorBox> box = cursor_box(*screen_);
    const PictureFit& f = state.fit;
    const int top = box ? box->y - box->y % kCellHeight : 0;
    const SDL_Rect cell{f.x + (box ? box->x : 0) * f.scale, f.y + top * f.scale,
                        kCellWidth * f.scale, kCellHeight * f.scale};
    SDL_RenderSetClipRect(renderer_, &cell);
    draw_frame(state.cursor, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    draw_frame(state.cursor, true);
  }
  SDL_RenderPresent(renderer_);
  drawn_ = state;
  ++frames_;
}

void WindowDevice::draw_frame(bool cursor, bool clear) {
  const PictureFit f = fit();
  const SDL_Rect source{0, 0, kWidth, screen_ ? picture_height(*screen_) : kTextPictureHeight};
  const SDL_Rect target{f.x, f.y, f.width, f.height};
  if (clear) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (!screen_) return;
  SDL_RenderCopy(renderer_, texture_, &source, &target);
  const std::optional<CursorBox> box = cursor ? cursor_box(*screen_) : std::nullopt;
  if (!box) return;
  const std::uint32_t c = argb(box->colour);
  SDL_SetRenderDrawColor(renderer_, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255);
  const SDL_Rect r{f.x + box->x * f.scale, f.y + box->y * f.scale, box->width * f.scale,
                   box->height * f.scale};
  SDL_RenderFillRect(renderer_, &r);
}

std::vector<std::uint32_t> WindowDevice::read_pixels() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  // SDL's software renderer reads the window's own pixels. A GPU's back buffer after a
  // present is undefined: the frame is drawn again to be read.
  if (!software_) draw_frame(drawn_ && drawn_->cursor, true);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0)
    fail("cannot read the window back");
  return out;
}

std::optional<Key> WindowDevice::read_key(int timeout_ms) {
  // The timeout runs on real time; only the blink follows the options' clock.
  const std::uint64_t start = SDL_GetTicks64();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    redraw_if_needed();
    long long wait = -1;  // for ever
    if (timeout_ms >= 0) {
      const long long left = timeout_ms - static_cast<long long>(SDL_GetTicks64() - start);
      if (left <= 0) return std::nullopt;
      wait = left;
    }
    close_audio_when_done();
    if (audio_) {
      const long long to_silence =
          std::max<long long>(1, static_cast<long long>(tone_done_ms_ - SDL_GetTicks64()));
      wait = wait < 0 ? to_silence : std::min(wait, to_silence);
    }
    if (screen_ && screen_->cursor_shown()) {
      const long long to_blink = kCursorBlinkMs - (now() - blink_start_ms_) % kCursorBlinkMs;
      wait = wait < 0 ? to_blink : std::min(wait, to_blink);
    }
    const int got =
        wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(wait));
    if (got) handle(event);
  }
}

void WindowDevice::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw ProgramExit{0};
        // The window's contents may be gone: the next frame is drawn in full.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: drawn_.reset(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          drawn_.reset();
          // Made larger than anything can show (a window manager, xdotool windowsize): the
          // window is given the size it may have, and drawn again at that.
          if (oversized()) {
            const SDL_Point allowed = allowed_size();
            SDL_SetWindowSize(window_, allowed.x, allowed.y);
          }
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const std::optional<KeyAction> action =
          key_action(event.key.keysym.sym, event.key.keysym.mod);
      if (!action) break;
      switch (action->kind) {
        case KeyAction::Kind::kKey:
          keys_.push_back(action->key);
          blink_start_ms_ = now();  // the cursor stays in sight while typing
          break;
        case KeyAction::Kind::kToggleFullScreen:
          if (!event.key.repeat) toggle_full_screen();
          break;
        case KeyAction::Kind::kInterrupt: throw ProgramExit{130};
      }
      break;
    }
    case SDL_DISPLAYEVENT: desktop_ = desktop_bounds(); break;
    case SDL_TEXTINPUT:
      for (const Key& key : text_keys(event.text.text)) keys_.push_back(key);
      blink_start_ms_ = now();
      break;
    default: break;
  }
}

void WindowDevice::toggle_full_screen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  drawn_.reset();
}

void WindowDevice::open_audio() {
  const QuietStderr quiet;
  if (!audio_subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_missing_ = true;
      return;
    }
    audio_subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // No device now means none for this run: asking again at every bell would only delay it.
  if (!audio_) {
    audio_missing_ = true;
    return;
  }
  if (tone_.empty()) tone_ = square_wave(kSampleRate, kBeepHz, kBeepMs);
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowDevice::bell() {
  // Opened when a bell rings and closed once it has sounded: an open device's thread feeds
  // it silence many times a second, which an idle program must not pay for.
  if (!audio_ && !audio_missing_) open_audio();
  if (!audio_) return;
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof tone_[0]);
  // One tone waiting at most: a burst of bells must not ring on long after it.
  if (SDL_GetQueuedAudioSize(audio_) < bytes) SDL_QueueAudio(audio_, tone_.data(), bytes);
  tone_done_ms_ = SDL_GetTicks64() + 2 * kBeepMs;  // played out, device buffers included
}

void WindowDevice::close_audio_when_done() {
  if (audio_ && SDL_GetTicks64() >= tone_done_ms_ && SDL_GetQueuedAudioSize(audio_) == 0) {
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
}

}  // namespace lumenohm

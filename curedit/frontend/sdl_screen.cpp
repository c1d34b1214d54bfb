// The SDL2 front end; see sdl_screen.h.
#include "sdl_screen.h"

#include <SDL.h>

#include <algorithm>

#include "bios_keys.h"
#include "curedit/editor.h"
#include "video_driver.h"
#include "x_errors.h"

namespace curedit::frontend {

namespace {

constexpr int kWindowScale = 2;
// Upper bound of one sleep in read_key, which only a key or a quit ends.
constexpr int kIdleWaitMs = 1000;

}  // namespace

SdlScreen::~SdlScreen() { close_mode(); }

bool SdlScreen::open_device() {
  tolerate_vanished_x_windows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back on a driver that shows nothing; an
  // editor nobody can see would wait for keys for ever.
  if (!shows_a_window(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    SDL_Quit();
    return false;
  }
  // Nearest-neighbour scaling keeps every screen pixel a crisp square.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow("curedit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             display::kScreenWidth * kWindowScale,
                             display::kScreenHeight * kWindowScale, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    // The logical size keeps the picture's proportions, with black bars
    // where the window's shape differs.
    SDL_RenderSetLogicalSize(renderer_, display::kScreenWidth, display::kScreenHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 display::kScreenWidth, display::kScreenHeight);
  }
  if (texture_ == nullptr) {
    close_device();
    return false;
  }
  SDL_StartTextInput();
  argb_.assign(std::size_t{display::kScreenWidth} * display::kScreenHeight, 0);
  keys_.clear();
  quit_ = false;
  redraw_ = true;
  return true;
}

void SdlScreen::close_device() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void SdlScreen::handle_event(const SDL_Event& event) {
  std::vector<std::uint16_t> codes;
  switch (event.type) {
    case SDL_QUIT:
      if (!quit_) keys_.push_back(keys::kEscape);
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (!quit_) keys_.push_back(keys::kEscape);
        quit_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redraw_ = true;
      }
      return;
    case SDL_KEYDOWN:
      if (is_break_key(event.key.keysym.sym, event.key.keysym.mod)) {
        if (!quit_) keys_.push_back(keys::kEscape);
        quit_ = true;
        return;
      }
      codes = bios_codes_for_key(event.key.keysym.sym, event.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      codes = bios_codes_for_text(event.text.text);
      break;
    default:
      return;
  }
  // After a quit the editor only has to close its file.
  if (!quit_) keys_.insert(keys_.end(), codes.begin(), codes.end());
}

void SdlScreen::poll_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle_event(event);
}

void SdlScreen::wait_events(int timeout_ms) {
  SDL_Event event;
  if (keys_.empty() && SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
    handle_event(event);
    poll_events();
  }
}

void SdlScreen::show_if_changed() {
  if (renderer_ == nullptr) return;
  if (!redraw_ && screen() == shown_screen_ && palette() == shown_palette_) return;
  display::render_argb(screen(), palette(), argb_);
  SDL_UpdateTexture(texture_, nullptr, argb_.data(),
                    display::kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  shown_screen_ = screen();
  shown_palette_ = palette();
  redraw_ = false;
}

bool SdlScreen::key_waiting() {
  poll_events();
  return !keys_.empty();
}

std::uint16_t SdlScreen::read_key() {
  while (keys_.empty()) {
    show_if_changed();
    if (renderer_ == nullptr) return keys::kEscape;  // no window: nothing to wait for
    wait_events(kIdleWaitMs);
  }
  std::uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void SdlScreen::wait_ms(int duration_ms) {
  show_if_changed();
  Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(duration_ms, 0));
  while (keys_.empty()) {
    Uint64 now = SDL_GetTicks64();
    if (now >= deadline) break;
    wait_events(static_cast<int>(deadline - now));
    if (redraw_) show_if_changed();
  }
}

}  // namespace curedit::frontend

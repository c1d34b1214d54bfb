// The SDL2 front end: a window that shows the 640 x 350 screen through the
// palette, the keyboard of that window as PC BIOS key codes, and the wait
// of the blinking marker.
//
// The screen is shown whenever the program waits, and only when it has
// changed since it was last shown (or the window needs redrawing), so an
// idle editor costs next to nothing. Waits sleep in SDL's event wait and
// wake at once when a key arrives.
//
// Closing the window, Ctrl-C typed in it, SIGINT and SIGTERM (which SDL
// turns into a quit event) give the key code Esc, after the keys typed
// before them, so that the editor closes its file as usual.
//
// SDL's invisible video drivers ("offscreen", "dummy"), which it falls back
// on when there is no display, count as no display unless SDL_VIDEODRIVER
// names them.
#pragma once

#include <deque>
#include <vector>

#include "curedit/devices.h"
#include "display/framebuffer.h"
#include "display/palette.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace curedit::frontend {

class SdlScreen final : public GraphicsDevice, public Keyboard, public Clock {
 public:
  SdlScreen() = default;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;
  ~SdlScreen() override;

  bool key_waiting() override;
  std::uint16_t read_key() override;
  void wait_ms(int duration_ms) override;

 protected:
  // Opens SDL's video and a resizable window, twice the screen's size.
  bool open_device() override;
  void close_device() override;

 private:
  void handle_event(const SDL_Event& event);
  void poll_events();
  // Waits for events up to timeout_ms (while no key is waiting).
  void wait_events(int timeout_ms);
  void show_if_changed();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::deque<std::uint16_t> keys_;
  bool quit_ = false;
  bool redraw_ = true;
  // What the window shows now.
  display::Framebuffer shown_screen_;
  display::Palette shown_palette_;
  std::vector<std::uint32_t> argb_;
};

}  // namespace curedit::frontend

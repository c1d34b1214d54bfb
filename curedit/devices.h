// The devices that curedit uses, each behind a small interface, so that the
// program runs the same on the real console, window, keyboard and clock as on
// the doubles of the tests. Files are dosfs's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/console.h"
#include "display/framebuffer.h"
#include "display/palette.h"

namespace curedit {

// The text screen: standard output (the programs' console) and standard
// input.
class Console : public companions::Console {
 public:
  // Reads one word (leading white space skipped, ended by white space or
  // the end of input) and gives its first character; nullopt when the input
  // ends before a word. The rest of the word is read and dropped, however
  // long it is.
  virtual std::optional<char> read_word_initial() = 0;
};

// The 640 x 350 16-colour graphics display. The screen's pixels and palette
// are held here; a device shows them as they are.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Opens the graphics mode with a cleared screen (every pixel 0) and the
  // EGA default palette. False when no display can be had.
  bool open_mode();
  // Closes the graphics mode, if it is open, and gives the text screen back.
  void close_mode();
  bool is_open() const { return open_; }

  display::Framebuffer& screen() { return screen_; }
  const display::Framebuffer& screen() const { return screen_; }
  display::Palette& palette() { return palette_; }
  const display::Palette& palette() const { return palette_; }

 protected:
  virtual bool open_device() = 0;
  virtual void close_device() = 0;

 private:
  display::Framebuffer screen_;
  display::Palette palette_;
  bool open_ = false;
};

// The keyboard as the PC BIOS delivers it: one 16-bit key code per read.
// An ordinary key gives its character code; a cursor or function key gives
// two codes on two reads, 0 and then its scan code.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while a key code is waiting; the code is not consumed.
  virtual bool key_waiting() = 0;
  // Waits for and consumes one key code, without echo.
  virtual std::uint16_t read_key() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Waits duration_ms milliseconds; a real clock may end the wait early
  // when a key arrives.
  virtual void wait_ms(int duration_ms) = 0;
};

}  // namespace curedit

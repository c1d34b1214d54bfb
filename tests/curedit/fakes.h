// Doubles of curedit's devices for tests of the real editor: a graphics
// device that only holds the screen, a keyboard that plays a script of key
// codes, and a clock that only counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "curedit/devices.h"
#include "curedit/editor.h"

namespace curedit_testing {

class FakeGraphics final : public curedit::GraphicsDevice {
 public:
  bool refuse_open = false;
  int opens = 0;   // attempts
  int opened = 0;  // successful ones
  int closes = 0;
  // Runs while the display opens, which takes a moment on a real one.
  std::function<void()> while_opening;

 protected:
  bool open_device() override {
    ++opens;
    if (while_opening) while_opening();
    if (refuse_open) return false;
    ++opened;
    return true;
  }
  void close_device() override { ++closes; }
};

// A sequence of key codes, written the way a user types them.
class KeyScript {
 public:
  KeyScript& type(std::string_view text) {
    for (char c : text) codes_.push_back(static_cast<unsigned char>(c));
    return *this;
  }
  KeyScript& code(std::uint16_t code, int times = 1) {
    for (int i = 0; i < times; ++i) codes_.push_back(code);
    return *this;
  }
  // A cursor or function key: 0 and then its scan code.
  KeyScript& extended(std::uint16_t scan_code, int times = 1) {
    for (int i = 0; i < times; ++i) {
      codes_.push_back(0);
      codes_.push_back(scan_code);
    }
    return *this;
  }
  KeyScript& up(int times = 1) { return extended(curedit::keys::kUp, times); }
  KeyScript& down(int times = 1) { return extended(curedit::keys::kDown, times); }
  KeyScript& left(int times = 1) { return extended(curedit::keys::kLeft, times); }
  KeyScript& right(int times = 1) { return extended(curedit::keys::kRight, times); }
  KeyScript& enter() { return code(curedit::keys::kEnter); }
  KeyScript& escape() { return code(curedit::keys::kEscape); }

  const std::vector<std::uint16_t>& codes() const { return codes_; }

 private:
  std::vector<std::uint16_t> codes_;
};

// Plays the codes of a script. Before each code, key_waiting() answers
// false idle_polls times, so the editor blinks that often. After the last
// code the keyboard gives Esc, as the window does when it is closed.
class ScriptedKeyboard final : public curedit::Keyboard {
 public:
  explicit ScriptedKeyboard(const KeyScript& script, int idle_polls = 0)
      : codes_(script.codes()), idle_polls_(idle_polls), idle_left_(idle_polls) {}

  // Called with the number of codes read so far, before each read.
  std::function<void(std::size_t)> before_read;

  bool key_waiting() override {
    if (idle_left_ > 0) {
      --idle_left_;
      return false;
    }
    return true;
  }
  std::uint16_t read_key() override {
    if (before_read) before_read(next_);
    idle_left_ = idle_polls_;
    if (next_ >= codes_.size()) {
      ++reads_past_end_;
      return curedit::keys::kEscape;
    }
    return codes_[next_++];
  }

  std::size_t codes_read() const { return next_; }
  int reads_past_end() const { return reads_past_end_; }

 private:
  std::vector<std::uint16_t> codes_;
  std::size_t next_ = 0;
  int idle_polls_;
  int idle_left_;
  int reads_past_end_ = 0;
};

class FakeClock final : public curedit::Clock {
 public:
  // Called during every wait, when the screen shows the blinking marker.
  std::function<void()> during_wait;
  std::int64_t elapsed_ms = 0;
  int waits = 0;

  void wait_ms(int duration_ms) override {
    elapsed_ms += duration_ms;
    ++waits;
    if (during_wait) during_wait();
  }
};

}  // namespace curedit_testing

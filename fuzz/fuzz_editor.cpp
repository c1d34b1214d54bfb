// The cursor editor on an arbitrary sequence of key codes, one byte each
// (so 0 and a scan code arrive as two codes, as from the keyboard). The first
// byte chooses between emptying an existing cursor file and adding to it.
// When the codes run out the keyboard gives Esc, as a closed window does.
//
// Checks: the file grows by exactly one cursor record per Enter, an older
// file's bytes stay in front when adding, and every new record decodes (its
// size words are 14, 14 and no sixteenth pixel is set) and ends in zero
// padding.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/run_end.h"
#include "curedit/devices.h"
#include "curedit/editor.h"
#include "display/framebuffer.h"
#include "dosfs/file.h"
#include "formats/cursor_record.h"
#include "fuzz_support.h"

namespace {

class BytesKeyboard final : public curedit::Keyboard {
 public:
  explicit BytesKeyboard(std::string_view codes) : codes_(codes) {}
  bool key_waiting() override { return (polls_++ % 3) != 0; }  // blink now and then
  std::uint16_t read_key() override {
    if (next_ >= codes_.size()) return curedit::keys::kEscape;
    std::uint16_t code = static_cast<unsigned char>(codes_[next_++]);
    if (code == curedit::keys::kEnter && !escaped_) ++enters_;
    if (code == curedit::keys::kEscape) escaped_ = true;
    return code;
  }
  int enters() const { return enters_; }

 private:
  std::string_view codes_;
  std::size_t next_ = 0;
  unsigned polls_ = 0;
  int enters_ = 0;
  bool escaped_ = false;
};

class CountingClock final : public curedit::Clock {
 public:
  void wait_ms(int) override {}
};

const std::string kOlderFile = std::string(formats::kCursorRecordSize, '\x5A');

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  if (size == 0) return -1;
  const bool erase_file = (data[0] & 1) != 0;
  std::string_view codes(reinterpret_cast<const char*>(data) + 1, size - 1);

  dir.clear();
  dir.write("IFILES/cursor.if0", kOlderFile);
  dosfs::FileSystem fs(dir.path());
  display::Framebuffer screen;
  BytesKeyboard keyboard(codes);
  CountingClock clock;
  try {
    curedit::edit_cursors(erase_file, curedit::EditorIo{screen, keyboard, clock, fs});
  } catch (const companions::RunEnd&) {
    fuzzing::check(false, "the editor ends only with Esc when the file can be written");
  }

  std::string file;
  fuzzing::check(dir.read("IFILES/cursor.if0", file), "the cursor file exists");
  std::size_t start = erase_file ? 0 : kOlderFile.size();
  if (!erase_file) {
    fuzzing::check(file.compare(0, start, kOlderFile) == 0, "the older records stay in front");
  }
  fuzzing::check(file.size() == start + formats::kCursorRecordSize *
                                            static_cast<std::size_t>(keyboard.enters()),
                 "the file grows by one record per Enter");
  for (std::size_t record = start; record < file.size(); record += formats::kCursorRecordSize) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data() + record);
    fuzzing::check(
        formats::decode_cursor_record(std::span(bytes, formats::kCursorRecordSize)).has_value(),
        "a record has the size words 0E 00 0E 00 and bit 0 of every second plane byte clear");
    fuzzing::check(file.compare(record + formats::kCursorImageSize, formats::kCursorPaddingSize,
                                std::string(formats::kCursorPaddingSize, '\0')) == 0,
                   "the padding is zero");
  }
  return 0;
}

// The indexer on an arbitrary personal file. A run that succeeds must leave
// an index file of 1207 bytes whose slot 300 is -1 and whose every position
// points at the start of a read holding "$(" before any zero byte; a run that
// fails must leave no index file. Either way no temporary file stays.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dosfs/file.h"
#include "fuzz_support.h"
#include "okapix/console.h"
#include "okapix/okapix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  dir.clear();
  std::string_view personal(reinterpret_cast<const char*>(data), size);
  dir.write("personal/fuzz.per", personal);

  dosfs::FileSystem fs(dir.path());
  okapix::CapturingConsole console;
  int status = okapix::run({"fuzz"}, console, fs);

  std::string index;
  bool written = dir.read("personal/fuzz.fat", index);
  fuzzing::check(dir.count("personal") == (written ? 2u : 1u), "no temporary file is left");
  fuzzing::check(status == 0 || status == 1, "exit status is 0 or 1");
  fuzzing::check(written == (status == 0), "an index file exactly when the run succeeds");
  fuzzing::check(console.text().ends_with("\n"), "the output ends with a message line");
  if (!written) return 0;

  fuzzing::check(index.size() == 1207, "the index file is 1207 bytes");
  fuzzing::check(index[0] == 0 || index[0] == 1, "TYPE is 0 or 1");
  fuzzing::check(fuzzing::u32_le(index, 1203) == 0xFFFFFFFFu, "slot 300 is -1");
  for (int a = 1; a < 300; ++a) {
    std::uint32_t pos = fuzzing::u32_le(index, 4 * a + 3);
    if (pos == 0xFFFFFFFFu) continue;
    fuzzing::check(pos < size, "a position lies inside the personal file");
    std::string_view read = personal.substr(pos, 298);
    read = read.substr(0, read.find('\n'));
    read = read.substr(0, read.find('\0'));
    fuzzing::check(read.find("$(") != std::string_view::npos, "a position points at \"$(\"");
  }
  return 0;
}

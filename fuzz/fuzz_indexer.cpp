// The indexer on an arbitrary personal file. A run that succeeds must leave
// a whole index file whose slot 300 is -1 and whose every position
// points at the start of a read holding "$(" before any zero byte; a run that
// fails must leave no index file. Either way no temporary file stays.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "dosfs/file.h"
#include "formats/index_file.h"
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

  const std::optional<formats::IndexFile> decoded = formats::decode_index_file(index);
  fuzzing::check(decoded.has_value(), "the index file is 1207 bytes and TYPE is 0 or 1");
  fuzzing::check(decoded->pos.back() == formats::kNoEntry, "slot 300 is -1");
  for (int a = formats::kFirstEntryMassNumber; a <= formats::kLastEntryMassNumber; ++a) {
    const std::int32_t pos = decoded->pos[static_cast<std::size_t>(a - 1)];
    if (pos == formats::kNoEntry) continue;
    fuzzing::check(pos >= 0 && static_cast<std::size_t>(pos) < size,
                   "a position lies inside the personal file");
    std::string_view read = personal.substr(static_cast<std::size_t>(pos), 298);
    read = read.substr(0, read.find('\n'));
    read = read.substr(0, read.find('\0'));
    fuzzing::check(read.find("$(") != std::string_view::npos, "a position points at \"$(\"");
  }
  return 0;
}

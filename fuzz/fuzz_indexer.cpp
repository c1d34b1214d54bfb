// The indexer on an arbitrary personal file. A run that succeeds must leave
// a whole index file whose slot 300 is -1 and whose every position
// points at the start of a read holding "$(" before any zero byte; a run that
// fails must leave no index file. Either way no temporary file stays. The
// scan in pieces of a size taken from the input (so that the edges of
// pieces fall anywhere), read over threads, or mapped by one thread and
// walked in windows of a size taken from it too, must give what the plain
// scan read by read gives; and the walk over many lines at once, with each set of
// vector instructions, what its plain code gives.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "dosfs/file.h"
#include "formats/index_file.h"
#include "fuzz_support.h"
#include "okapix/index/personal_rules.h"
#include "okapix/index/scan_file.h"
#include "okapix/okapix.h"
#include "okapix/read/file_source.h"
#include "okapix/read/line_walk.h"

namespace {

// The lines a walk hands on; refuses every seventh, to end walks early.
class TakenLines final : public okapix::StopLines {
 public:
  explicit TakenLines(const char* begin) : begin_(begin) {}
  bool take(const char* start) override {
    taken.push_back(start - begin_);
    return taken.size() % 7 != 0;
  }
  std::vector<std::ptrdiff_t> taken;

 private:
  const char* begin_;
};

void check_walks(std::string_view personal) {
  // A copy of its own, so that a read past the end is seen.
  std::vector<char> bytes(personal.begin(), personal.end());
  const char* begin = bytes.data();
  const char* limit = begin + bytes.size();
  TakenLines plain_lines(begin);
  const okapix::LineWalk plain = okapix::walk_lines(begin, limit, okapix::kMaxOtherLine, '$',
                                                    plain_lines, okapix::WalkInstructions::kPlain);
  for (okapix::WalkInstructions instructions :
       {okapix::WalkInstructions::kBest, okapix::WalkInstructions::kAvx512,
        okapix::WalkInstructions::kAvx2, okapix::WalkInstructions::kBaseline}) {
    if (!okapix::has_walk_instructions(instructions)) continue;
    TakenLines lines(begin);
    const okapix::LineWalk walk =
        okapix::walk_lines(begin, limit, okapix::kMaxOtherLine, '$', lines, instructions);
    fuzzing::check(walk.end == plain.end && walk.signed_sum == plain.signed_sum &&
                       walk.lines == plain.lines && walk.finished == plain.finished &&
                       lines.taken == plain_lines.taken,
                   "the walk with vector instructions gives what its plain code gives");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  dir.clear();
  std::string_view personal(reinterpret_cast<const char*>(data), size);
  dir.write("personal/fuzz.per", personal);

  dosfs::FileSystem fs(dir.path());
  companions::CapturingConsole console;
  int status = okapix::run({"fuzz"}, console, fs);

  auto scan = [&](const okapix::ScanPlan& plan) {
    dosfs::File file = fs.open("personal\\fuzz.per", dosfs::OpenMode::kRead);
    fuzzing::check(file.is_open(), "the personal file opens");
    okapix::FileSource source(file);
    return okapix::scan_file(source, plan);
  };
  okapix::ScanPlan plain;
  plain.one_by_one = true;
  // Read over threads, or mapped by one thread (as pieces are mapped).
  okapix::ScanPlan pieces;
  pieces.reading.threads = 3;
  pieces.reading.piece_bytes = size > 0 ? 1 + data[size - 1] % 193 : 1;
  pieces.reading.block_bytes = 16 << 10;
  pieces.reading.window_bytes = 299 + (size > 1 ? data[size - 2] * 3 : 0);
  okapix::ScanPlan mapped = pieces;
  mapped.reading.threads = 1;
  mapped.reading.mapped = true;
  const okapix::ScanSummary expected = scan(plain);
  for (const okapix::ScanPlan& plan : {pieces, mapped}) {
    const okapix::ScanSummary actual = scan(plan);
    fuzzing::check(actual.reads == expected.reads && actual.checksum == expected.checksum &&
                       actual.sorted == expected.sorted && actual.first_a == expected.first_a &&
                       actual.last_a == expected.last_a && actual.fault == expected.fault &&
                       actual.rule == expected.rule && actual.first_offset == expected.first_offset,
                   "the scan in pieces gives what the plain scan gives");
  }

  check_walks(personal);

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

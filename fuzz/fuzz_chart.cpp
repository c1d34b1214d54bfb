// The chart compiler on an arbitrary chart source and arbitrary reference
// tables. The input is split into four files: three little-endian 16-bit
// lengths, then Col2.if1, Fat.if1 and Check.if1 of those lengths, then the
// chart source (whatever remains).
//
// A run that succeeds must leave a chart file with the fixed regions, a slot
// for every record of Col2.if1 and a trailer: every slot is empty or points
// at its own
// text record, the text area is a sequence of CR LF ended records of 1 to 14
// characters each referred to by exactly one slot, and the count printed is
// the number of assigned slots. A run that fails must leave no chart file.
// Either way no temporary file stays. The compile with the data lines read
// in pieces over threads (pieces and windows of sizes taken from the input,
// so that their edges fall anywhere) must give what the pass one line after
// the other gives: the same chart, count or message.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/run_end.h"
#include "dosfs/file.h"
#include "formats/chart_file.h"
#include "formats/little_endian.h"
#include "formats/reference_tables.h"
#include "fuzz_support.h"
#include "okapix/chart/compile_chart.h"
#include "okapix/okapix.h"
#include "okapix/read/file_source.h"
#include "okapix/reference_files.h"

namespace {

void check_chart(std::string_view chart, std::size_t records, const std::string& output) {
  const std::optional<formats::ChartFileRegions> regions =
      formats::decode_chart_file(chart, records);
  fuzzing::check(regions.has_value(), "the chart holds its fixed regions and trailer");
  const std::size_t text_start = regions->text_area_offset;
  const std::size_t text_end = text_start + regions->text_area.size();

  // The text area, record by record.
  std::map<std::size_t, int> references;  // record start -> slots referring to it
  for (std::size_t at = text_start; at < text_end;) {
    const std::optional<std::string_view> text = formats::nuclide_text_at(chart, at, text_end);
    fuzzing::check(text.has_value(),
                   "texts hold 1 to 14 characters but CR, LF and NUL, and end with CR LF");
    references[at] = 0;
    at += text->size() + formats::kNuclideTextEndSize;
  }

  std::size_t assigned = 0;
  for (const formats::ChartSlot& slot : regions->slots) {
    if (slot == formats::kEmptySlot) continue;
    ++assigned;
    fuzzing::check(slot.legend_entry >= 1 && slot.legend_entry <= formats::kLegendEntryCount,
                   "a legend entry is 1 to 9");
    auto record = references.find(slot.position);
    fuzzing::check(record != references.end(), "a slot points at a text record");
    ++record->second;
  }
  for (const auto& [start, count] : references) {
    fuzzing::check(count == 1, "each text record is referred to by exactly one slot");
  }
  for (const formats::LegendEntry& entry : regions->legend) {
    fuzzing::check(entry.bytes[formats::kLegendTextSize] == '\0',
                   "byte 14 of a legend entry is NUL");
  }
  fuzzing::check(output.find("Nombre de noyaux traites: " + std::to_string(assigned) + "\n") !=
                     std::string::npos,
                 "the count printed is the number of assigned slots");
}

// The compile in-process, as the chart job makes it: the chart's bytes and
// count, or the message of the run's end.
std::string compile(dosfs::FileSystem& fs, const okapix::ReadPlan& plan) {
  try {
    okapix::ReferenceTables tables = okapix::load_reference_tables(fs);
    dosfs::File file = fs.open("personal\\fuzz.cmp", dosfs::OpenMode::kRead);
    if (!file.is_open()) return "no source";
    okapix::FileSource file_source(file);
    okapix::ChartSource source(file_source, "personal\\fuzz.cmp");
    companions::CapturingConsole console;
    okapix::test_source_layout(source, console);
    okapix::CompiledChart compiled =
        okapix::compile_chart(source, tables, okapix::reference_files(fs), plan);
    return compiled.chart.bytes() + "\n" + std::to_string(compiled.assigned);
  } catch (const companions::RunEnd& end) {
    return "end: " + end.message;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 6) return -1;
  std::size_t lengths[3];
  for (int i = 0; i < 3; ++i) lengths[i] = formats::get_u16_le(input, 2 * i);
  input.remove_prefix(6);
  std::string_view files[3];
  for (int i = 0; i < 3; ++i) {
    files[i] = input.substr(0, lengths[i]);
    input.remove_prefix(files[i].size());
  }

  dir.clear();
  dir.write("Refdata/Col2.if1", files[0]);
  dir.write("Refdata/Fat.if1", files[1]);
  dir.write("Refdata/Check.if1", files[2]);
  dir.write("personal/fuzz.cmp", input);

  dosfs::FileSystem fs(dir.path());
  companions::CapturingConsole console;
  int status = okapix::run({"fuzz"}, console, fs);

  std::string chart;
  bool written = dir.read("personal/fuzz.bin", chart);
  fuzzing::check(dir.count("personal") == (written ? 2u : 1u), "no temporary file is left");
  fuzzing::check(status == 0 || status == 1, "exit status is 0 or 1");
  fuzzing::check(written == (status == 0), "a chart file exactly when the run succeeds");
  fuzzing::check(console.text().ends_with("\n"), "the output ends with a message line");
  if (written) {
    check_chart(chart, formats::nuclide_record_count(files[0].size()), console.text());
  }

  // Mapped by one thread (as pieces are mapped) or read over threads.
  okapix::ReadPlan pieces;
  pieces.mapped = size > 2 && data[size - 3] % 2 == 0;
  pieces.threads = pieces.mapped ? 1 : 3;
  pieces.piece_bytes = size > 0 ? 1 + data[size - 1] % 211 : 1;
  pieces.window_bytes = 199 + (size > 1 ? data[size - 2] * 3 : 0);
  fuzzing::check(compile(fs, okapix::ReadPlan{}) == compile(fs, pieces),
                 "the data lines in pieces give what they give one after the other");
  return 0;
}

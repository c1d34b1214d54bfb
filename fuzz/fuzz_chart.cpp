// The chart compiler on an arbitrary chart source and arbitrary reference
// tables. The input is split into four files: three little-endian 16-bit
// lengths, then Col2.if1, Fat.if1 and Check.if1 of those lengths, then the
// chart source (whatever remains).
//
// A run that succeeds must leave a chart file of 309 + 3 n + T + 2 bytes
// (n = records of Col2.if1): every slot is FA FF 09 or points at its own
// text record, the text area is a sequence of CR LF ended records of 1 to 14
// characters each referred to by exactly one slot, and the count printed is
// the number of assigned slots. A run that fails must leave no chart file.
// Either way no temporary file stays.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "dosfs/file.h"
#include "fuzz_support.h"
#include "okapix/console.h"
#include "okapix/okapix.h"

namespace {

void check_chart(std::string_view chart, std::size_t records, const std::string& output) {
  const std::size_t text_start = 309 + 3 * records;
  fuzzing::check(chart.size() >= text_start + 2, "the chart holds its fixed regions and trailer");
  const std::size_t text_end = chart.size() - 2;

  // The text area, record by record.
  std::map<std::size_t, int> references;  // record start -> slots referring to it
  for (std::size_t at = text_start; at < text_end;) {
    std::size_t cr = chart.find("\r\n", at);
    fuzzing::check(cr != std::string_view::npos && cr + 2 <= text_end, "texts end with CR LF");
    std::size_t length = cr - at;
    fuzzing::check(length >= 1 && length <= 14, "a text holds 1 to 14 characters");
    std::string_view characters = chart.substr(at, length);
    fuzzing::check(
        characters.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
        "a text holds no CR, LF or NUL");
    references[at] = 0;
    at = cr + 2;
  }

  std::size_t assigned = 0;
  for (std::size_t i = 0; i < records; ++i) {
    std::string_view slot = chart.substr(309 + 3 * i, 3);
    if (slot == "\xFA\xFF\x09") continue;
    ++assigned;
    std::size_t position = fuzzing::u16_le(slot, 0);
    fuzzing::check(slot[2] >= 1 && slot[2] <= 9, "a legend entry is 1 to 9");
    auto record = references.find(position);
    fuzzing::check(record != references.end(), "a slot points at a text record");
    ++record->second;
  }
  for (const auto& [start, count] : references) {
    fuzzing::check(count == 1, "each text record is referred to by exactly one slot");
  }
  for (int k = 0; k < 9; ++k) {
    fuzzing::check(chart[165 + 16 * k + 14] == '\0', "byte 14 of a legend entry is NUL");
  }
  fuzzing::check(output.find("Nombre de noyaux traites: " + std::to_string(assigned) + "\n") !=
                     std::string::npos,
                 "the count printed is the number of assigned slots");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDir dir;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 6) return -1;
  std::size_t lengths[3];
  for (int i = 0; i < 3; ++i) lengths[i] = fuzzing::u16_le(input, 2 * i);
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
  okapix::CapturingConsole console;
  int status = okapix::run({"fuzz"}, console, fs);

  std::string chart;
  bool written = dir.read("personal/fuzz.bin", chart);
  fuzzing::check(dir.count("personal") == (written ? 2u : 1u), "no temporary file is left");
  fuzzing::check(status == 0 || status == 1, "exit status is 0 or 1");
  fuzzing::check(written == (status == 0), "a chart file exactly when the run succeeds");
  fuzzing::check(console.text().ends_with("\n"), "the output ends with a message line");
  if (written) check_chart(chart, files[0].size() / 9, console.text());
  return 0;
}

/*
 * Builds the bytes that go into a chart run and the bytes and console text expected back.
 * Reference tables are encoded from nuclide lists, a source is joined from its parts, and ChartDir
 * puts both on disk, runs the program there and hands back the chart file for comparison. The
 * expected fixed regions are written out separately from the defaults of Source, so a change to
 * one needs the same change in the other. The slot and text readers report a test failure on a
 * chart that is too short instead of throwing.
 */
#include "chart_fixture.h"

#include <gtest/gtest.h>

#include "formats/chart_file.h"
#include "formats/reference_tables.h"

namespace chart_testing {
namespace {

// Fills with zero bytes up to size; text longer than size is cut, with no terminator kept.
std::string padded(std::string text, std::size_t size) {
  text.resize(size, '\0');
  return text;
}

}  // namespace

std::string col2_record(int z, int n, int state, std::uint8_t byte2, std::uint8_t byte6_low) {
  formats::NuclideRecord fields;
  fields.z = static_cast<std::uint8_t>(z);
  fields.n = static_cast<std::uint8_t>(n);
  fields.state = static_cast<std::uint8_t>(state);
  const std::array<char, formats::kNuclideRecordSize> encoded =
      formats::encode_nuclide_record(fields);
  std::string record(encoded.data(), encoded.size());
  // The opaque bits as given, which the encoder leaves zero.
  record[formats::kRecordCarried] = static_cast<char>(byte2);
  // ORed in, since this byte also holds the state that the encoder wrote; byte 2 is replaced
  // whole.
  record[formats::kRecordState] = static_cast<char>(record[formats::kRecordState] | byte6_low);
  return record;
}

std::string col2_of(const std::vector<Nuclide>& nuclides) {
  std::string bytes;
  for (const Nuclide& nuclide : nuclides) bytes += col2_record(nuclide.z, nuclide.n, nuclide.state);
  return bytes;
}

// Each index is narrowed to 16 bits, so it must not exceed 32767.
std::string fat_of(const std::vector<int>& first_indexes) {
  return formats::encode_fat(std::vector<std::int16_t>(first_indexes.begin(), first_indexes.end()));
}

Tables tables_of(const std::vector<Nuclide>& nuclides_by_mass) {
  std::vector<int> first;
  for (std::size_t i = 0; i < nuclides_by_mass.size(); ++i) {
    // The index is entered for each mass number not reached before, so a skipped A gets the index
    // of the next heavier nuclide. In the small table slot 0 (A = 1) enters 0 for A = 0 and 1,
    // slot 1 adds nothing, and slot 2 (A = 2) enters 2.
    int a = nuclides_by_mass[i].z + nuclides_by_mass[i].n;
    while (static_cast<int>(first.size()) <= a) first.push_back(static_cast<int>(i));
  }
  return {col2_of(nuclides_by_mass), fat_of(first)};
}

std::vector<Nuclide> small_nuclides() {
  return {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0},
          {2, 2, 0}, {2, 2, 1}, {2, 2, 2}, {3, 1, 0}};
}

// With the default header this gives 6 + 1 + 9 + 9 = 25 lines.
std::string Source::fixed_block() const {
  std::string out;
  for (const std::string& line : header) out += line + eol;
  out += title + eol;
  for (const std::string& line : colours) out += line + eol;
  for (const std::string& line : texts) out += line + eol;
  return out;
}

std::string success_output(int count) {
  return "OKAPIX, VERSION 2.0\n\nPlease wait, Testing File...\n\nCreating .BIN File ...\n"
         "\n\nNombre de noyaux traites: " +
         std::to_string(count) + "\n\n\nSCANNING FINISHED....\n";
}

// Unlike the other outputs, this one has no "Creating .BIN File" line, as the run ends before that
// is printed.
std::string layout_failure_output(std::string_view message) {
  return "OKAPIX, VERSION 2.0\n\nPlease wait, Testing File...\n" + std::string(message) + "\n";
}

std::string header_failure_output(std::string_view message) {
  return "OKAPIX, VERSION 2.0\n\nPlease wait, Testing File...\n\nCreating .BIN File ...\n" +
         std::string(message) + "\n";
}

std::string default_fixed_regions() {
  using formats::kHeaderFieldSize;
  // The leading "-" of a header line is not stored, so the four lines holding only "-" become
  // fields of zeros.
  std::string out = padded("first header", kHeaderFieldSize) + padded("second", kHeaderFieldSize) +
                    std::string((formats::kHeaderFieldCount - 2) * kHeaderFieldSize, '\0');
  out += padded("Test chart\r\n", formats::kTitleFieldSize);
  const char* texts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (std::size_t k = 0; k < formats::kLegendEntryCount; ++k) {
    // Padding the text up to the colour byte's offset makes the code appended next land exactly
    // there.
    out += padded(std::string(texts[k]) + "\r\n", formats::kLegendColourByte);
    out += static_cast<char>(kDefaultCodes[k]);
  }
  return out;
}

std::string empty_slots(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += slot(formats::kEmptySlot);
  return out;
}

std::string slot(unsigned position, unsigned legend_entry) {
  return slot(formats::ChartSlot{static_cast<std::uint16_t>(position),
                                 static_cast<std::uint8_t>(legend_entry)});
}

std::string slot(formats::ChartSlot chart_slot) {
  const std::array<char, formats::kChartSlotSize> bytes = formats::encode_chart_slot(chart_slot);
  return std::string(bytes.data(), bytes.size());
}

// Tests that need other tables call write_tables again before the run.
ChartDir::ChartDir() {
  dir.make_dir("personal");
  write_tables(tables_of(small_nuclides()));
}

void ChartDir::write_tables(const Tables& tables, std::string_view check) const {
  dir.write("Refdata/Col2.if1", tables.col2);
  dir.write("Refdata/Fat.if1", tables.fat);
  dir.write("Refdata/Check.if1", check);
}

void ChartDir::write_source(const std::string& bytes, const std::string& name) const {
  dir.write("personal/" + name + ".cmp", bytes);
}

ProgramResult ChartDir::run(const std::string& name) const {
  return testing_support::run_program(OKAPIX_BINARY, {name}, dir.path());
}

std::string slot_bytes(const std::string& bin, std::size_t i) {
  // The offset of slot i + 1 is the end of slot i: with slots of 3 bytes from 309, slot 2 needs a
  // file of at least 318 bytes.
  if (bin.size() < formats::chart_slot_offset(i + 1)) {
    ADD_FAILURE() << "no slot " << i << " in a file of " << bin.size() << " bytes";
    return {};
  }
  return bin.substr(formats::chart_slot_offset(i), formats::kChartSlotSize);
}

std::string text_at(const std::string& bin, std::size_t position) {
  std::size_t end = bin.find("\r\n", position);
  if (position >= bin.size() || end == std::string::npos) {
    ADD_FAILURE() << "no text record at " << position;
    return {};
  }
  // The 2 takes in the CR LF: "neutron" at 318 has its CR at 325, which gives 9 bytes.
  return bin.substr(position, end + 2 - position);
}

}  // namespace chart_testing

#include "chart_fixture.h"

#include <gtest/gtest.h>

namespace chart_testing {
namespace {

std::string u16(unsigned value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string padded(std::string text, std::size_t size) {
  text.resize(size, '\0');
  return text;
}

}  // namespace

std::string col2_record(int z, int n, int state, std::uint8_t byte2, std::uint8_t byte6_low) {
  std::string record(9, '\0');
  record[0] = static_cast<char>(z);
  record[1] = static_cast<char>(n);
  record[2] = static_cast<char>(byte2);
  record[6] = static_cast<char>((state << 4) | byte6_low);
  return record;
}

std::string col2_of(const std::vector<Nuclide>& nuclides) {
  std::string bytes;
  for (const Nuclide& nuclide : nuclides) bytes += col2_record(nuclide.z, nuclide.n, nuclide.state);
  return bytes;
}

std::string fat_of(const std::vector<int>& first_indexes) {
  std::string bytes;
  for (int first : first_indexes) bytes += u16(static_cast<unsigned>(first));
  return bytes;
}

Tables tables_of(const std::vector<Nuclide>& nuclides_by_mass) {
  std::vector<int> first;
  for (std::size_t i = 0; i < nuclides_by_mass.size(); ++i) {
    int a = nuclides_by_mass[i].z + nuclides_by_mass[i].n;
    while (static_cast<int>(first.size()) <= a) first.push_back(static_cast<int>(i));
  }
  return {col2_of(nuclides_by_mass), fat_of(first)};
}

std::vector<Nuclide> small_nuclides() {
  return {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0},
          {2, 2, 0}, {2, 2, 1}, {2, 2, 2}, {3, 1, 0}};
}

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

std::string layout_failure_output(std::string_view message) {
  return "OKAPIX, VERSION 2.0\n\nPlease wait, Testing File...\n" + std::string(message) + "\n";
}

std::string header_failure_output(std::string_view message) {
  return "OKAPIX, VERSION 2.0\n\nPlease wait, Testing File...\n\nCreating .BIN File ...\n" +
         std::string(message) + "\n";
}

std::string default_fixed_regions() {
  std::string out = padded("first header", 25) + padded("second", 25) + std::string(4 * 25, '\0');
  out += padded("Test chart\r\n", 15);
  const char* texts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 9; ++k) {
    out += padded(std::string(texts[k]) + "\r\n", 15);
    out += static_cast<char>(kDefaultCodes[static_cast<std::size_t>(k)]);
  }
  return out;
}

std::string empty_slots(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "\xFA\xFF\x09";
  return out;
}

std::string slot(unsigned position, unsigned legend_entry) {
  return u16(position) + static_cast<char>(legend_entry);
}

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
  if (bin.size() < 309 + 3 * i + 3) {
    ADD_FAILURE() << "no slot " << i << " in a file of " << bin.size() << " bytes";
    return {};
  }
  return bin.substr(309 + 3 * i, 3);
}

std::string text_at(const std::string& bin, std::size_t position) {
  std::size_t end = bin.find("\r\n", position);
  if (position >= bin.size() || end == std::string::npos) {
    ADD_FAILURE() << "no text record at " << position;
    return {};
  }
  return bin.substr(position, end + 2 - position);
}

}  // namespace chart_testing

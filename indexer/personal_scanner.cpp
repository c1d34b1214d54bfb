/*
 * Checks a personal file line by line and writes its index file. scan() calls read_next_entry()
 * until it reports the end or a broken rule; meanwhile the line count, the checksum and the offset
 * of the first entry for each mass number build up. The output file is created only after the
 * whole input has been accepted, so a refused file never gets that far. Errors go through
 * print_and_end(), which does not come back.
 */
#include "indexer/personal_scanner.h"

#include <cstdint>
#include <cstring>

#include "indexer/index_file.h"
#include "indexer/line_reader.h"
#include "indexer/messages.h"

namespace okapix {

// Built from the symbols of hydrogen to meitnerium in order of Z (lawrencium
// written "lw"): " sym)" for each, without the blank for na, fe, zr, xe, er,
// pb and cm, and for each one-letter symbol but i a second pattern "sym ".
const std::array<std::string_view, 122> kElementPatternTable = {
    " h)",  "h ",   " he)", " li)", " be)", " b)",  "b ",   " c)",  "c ",   " n)",  "n ",   " o)",
    "o ",   " f)",  "f ",   " ne)", "na)",  " mg)", " al)", " si)", " p)",  "p ",   " s)",  "s ",
    " cl)", " ar)", " k)",  "k ",   " ca)", " sc)", " ti)", " v)",  "v ",   " cr)", " mn)", "fe)",
    " co)", " ni)", " cu)", " zn)", " ga)", " ge)", " as)", " se)", " br)", " kr)", " rb)", " sr)",
    " y)",  "y ",   "zr)",  " nb)", " mo)", " tc)", " ru)", " rh)", " pd)", " ag)", " cd)", " in)",
    " sn)", " sb)", " te)", " i)",  "xe)",  " cs)", " ba)", " la)", " ce)", " pr)", " nd)", " pm)",
    " sm)", " eu)", " gd)", " tb)", " dy)", " ho)", "er)",  " tm)", " yb)", " lu)", " hf)", " ta)",
    " w)",  "w ",   " re)", " os)", " ir)", " pt)", " au)", " hg)", " tl)", "pb)",  " bi)", " po)",
    " at)", " rn)", " fr)", " ra)", " ac)", " th)", " pa)", " u)",  "u ",   " np)", " pu)", " am)",
    "cm)",  " bk)", " cf)", " es)", " fm)", " md)", " no)", " lw)", " rf)", " db)", " sg)", " bh)",
    " hs)", " mt)",
};

namespace {

// One more than the largest mass number; read_mass_number saturates here.
constexpr int kMassNumberCeiling = 100000;
// Also the size of the buffer in names_known_element(), so a line from the reader fits there
// uncut.
constexpr std::size_t kMaxRead = 298;
constexpr std::size_t kMaxTextLine = 70;   // a line beginning with "$T("
constexpr std::size_t kMaxOtherLine = 92;  // every other line

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Position of "$(" in line, or npos.
std::size_t find_entry_marker(std::string_view line) {
  // The search resumes one past a failed '$', so "$$(" is found at position 1, while "$T(" is no
  // entry marker.
  std::size_t from = 0;
  while (true) {
    std::size_t dollar = line.find('$', from);
    if (dollar == std::string_view::npos || dollar + 1 >= line.size())
      return std::string_view::npos;
    if (line[dollar + 1] == '(') return dollar;
    from = dollar + 1;
  }
}

class Scanner {
 public:
  // -1 marks a mass number without an entry; read_next_entry() tests for a negative value before
  // it stores an offset.
  explicit Scanner(Run& run) : run_(run), reader_(run.input_file, kMaxRead) { index_.pos.fill(-1); }

  void scan();

 private:
  // The A of the next entry header line, -1 at the end of the file, -2 for
  // a line that breaks a rule (after printing the reason where it has one).
  int read_next_entry();
  [[noreturn]] void fail_to_write(int error_number);

  Run& run_;
  LineReader reader_;
  std::uint32_t checksum_ = 0;
  IndexFile index_;
};

int Scanner::read_next_entry() {
  LineRead read;
  while (true) {
    // Counted before the read, so the first line is 1 in error messages. The read that meets the
    // end counts too: a file of three lines leaves 4, which scan() stores in lignes.
    ++run_.line_counter;
    if (!reader_.next(read)) {
      if (reader_.error() != 0) {
        run_.print_and_end(
            io_failure_message(messages::kCannotRead, run_.input_file_name, reader_.error()));
      }
      return -1;
    }
    std::string_view line(read.data, read.visible);

    // Signed 8-bit bytes into a wrapping 32-bit sum.
    std::int32_t sum = 0;
    // The sign matters to the sum: byte 0xE9 adds -23, not 233. Bytes from the first zero byte on
    // are left out.
    const auto* bytes = reinterpret_cast<const signed char*>(read.data);
    for (std::size_t i = 0; i < read.visible; ++i) sum += bytes[i];
    checksum_ += static_cast<std::uint32_t>(sum);

    std::size_t marker = find_entry_marker(line);
    bool text_marker_first = line.starts_with("$T(");
    if ((marker != std::string_view::npos || text_marker_first ||
         line.find("$T(") != std::string_view::npos) &&
        line.find(')') == std::string_view::npos) {
      return -2;
    }
    // The line feed counts towards the limit, so a "$T(" line has room for 69 bytes of text before
    // it.
    if (line.size() > (text_marker_first ? kMaxTextLine : kMaxOtherLine)) {
      run_.print(messages::kLineTooLong_no_lf);
      return -2;
    }
    // Other lines count only for the checksum, the line number and the checks above.
    if (marker == std::string_view::npos) continue;

    if (!names_known_element(line)) {
      run_.print(messages::kUnknownSymbol_no_lf);
      return -2;
    }
    int a = read_mass_number(line.substr(marker + 2));
    // Keeps a - 1 within 0 to 298 for the index below.
    if (a < 1 || a > 299) return -2;
    // The first entry of a mass number wins; later ones leave its offset alone.
    if (index_.pos[a - 1] < 0) {
      // POS is a 32-bit field; the host reads it as such.
      index_.pos[a - 1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(read.offset));
    }
    return a;
  }
}

void Scanner::fail_to_write(int error_number) {
  run_.print_and_end(io_failure_message(messages::kCannotWrite, run_.work_buffer, error_number));
}

void Scanner::scan() {
  run_.line_counter = 0;
  checksum_ = 0;
  run_.print_line(messages::kScanningFile);
  bool sorted = true;
  int previous_a = 0;
  while (true) {
    int result = read_next_entry();
    if (result == -1) {
      // An accepted A is at least 1, so 0 here means that no entry was found.
      if (previous_a == 0) run_.print_and_end(std::string(messages::kNoInterestingData));
      break;
    }
    if (result == -2) {
      run_.print_and_end(std::string(messages::kErrorInLine) + std::to_string(run_.line_counter));
    }
    // Equal neighbours still count as sorted: 12, 12, 14 passes, 12, 14, 13 does not.
    if (result < previous_a) sorted = false;
    previous_a = result;
  }
  if (!sorted) {
    run_.print_line(messages::kNotSorted);
    run_.print_line(messages::kSortedFaster);
  }

  index_.sorted = sorted;
  // Only the low 16 bits are kept: a count of 65537 is stored as 1.
  index_.lignes = static_cast<std::uint16_t>(run_.line_counter & 0xFFFF);
  index_.cheksum = static_cast<std::int32_t>(checksum_);

  if (int error_number = run_.output_file.create(run_.fs, run_.work_buffer); error_number != 0) {
    fail_to_write(error_number);
  }
  run_.print_line(messages::kCreatingFat);
  std::string bytes = encode_index_file(index_);
  if (!run_.output_file.file().write(bytes)) fail_to_write(run_.output_file.file().error());
}

}  // namespace

// Lowers ASCII letters into a local buffer and looks for the patterns anywhere in the line: "$(12
// C)" becomes "$(12 c)" and matches " c)".
bool names_known_element(std::string_view line) {
  char lowered[kMaxRead];
  std::size_t size = line.size() < kMaxRead ? line.size() : kMaxRead;
  for (std::size_t i = 0; i < size; ++i) {
    char c = line[i];
    lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::string_view text(lowered, size);
  for (std::string_view pattern : kElementPatternTable) {
    if (text.find(pattern) != std::string_view::npos) return true;
  }
  return false;
}

// Skips blanks, takes one sign and stops at the first non-digit: " 120Sn" gives 120, and text
// without digits gives 0. Capping after each digit keeps value * 10 within an int however many
// digits follow.
int read_mass_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value >= kMassNumberCeiling) value = kMassNumberCeiling;
  }
  return negative ? -value : value;
}

void scan_personal_file(Run& run) { Scanner(run).scan(); }

}  // namespace okapix

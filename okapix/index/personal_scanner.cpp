#include "okapix/index/personal_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "okapix/index/decimal.h"
#include "okapix/index/index_file.h"
#include "okapix/index/line_reader.h"
#include "okapix/messages.h"

namespace okapix {

// Built from the symbols of hydrogen to meitnerium in order of Z (lawrencium
// written "lw"): " sym)" for each, without the blank for na, fe, zr, xe, er,
// pb and cm, and for each one-letter symbol but i a second pattern "sym ".
constexpr std::array<std::string_view, 122> kElementPatternTable = {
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

constexpr std::size_t kMaxRead = 298;
constexpr std::size_t kMaxTextLine = 70;   // a line beginning with "$T("
constexpr std::size_t kMaxOtherLine = 92;  // every other line
// A block of this size stays in the processor's second-level cache between
// the read that fills it and the walk over its lines.
constexpr std::size_t kScanBlock = std::size_t{256} << 10;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Position of "$(" in line, or npos.
std::size_t find_entry_marker(std::string_view line) {
  std::size_t from = 0;
  while (true) {
    std::size_t dollar = line.find('$', from);
    if (dollar == std::string_view::npos || dollar + 1 >= line.size())
      return std::string_view::npos;
    if (line[dollar + 1] == '(') return dollar;
    from = dollar + 1;
  }
}

// The element patterns take four forms: "x " and " x)" for one-letter
// symbols, " xy)" and "xy)" for two-letter ones. Sorted by form into tables
// of letters, they let one pass over the line find whether any pattern
// occurs, looking back from each blank and each ")".
struct PatternForms {
  std::array<bool, 256> letter_blank{};              // "x "
  std::array<bool, 256> blank_letter_paren{};        // " x)"
  std::array<std::uint32_t, 26> pair_paren{};        // "xy)": bit y of entry x
  std::array<std::uint32_t, 26> blank_pair_paren{};  // " xy)": bit y of entry x
};

constexpr bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

constexpr PatternForms sort_by_form(const std::array<std::string_view, 122>& patterns) {
  PatternForms forms;
  for (std::string_view p : patterns) {
    auto letter = [](char c) { return static_cast<unsigned char>(c); };
    auto bit = [](char c) { return std::uint32_t{1} << (c - 'a'); };
    if (p.size() == 2 && is_lower_letter(p[0]) && p[1] == ' ') {
      forms.letter_blank[letter(p[0])] = true;
    } else if (p.size() == 3 && p[0] == ' ' && is_lower_letter(p[1]) && p[2] == ')') {
      forms.blank_letter_paren[letter(p[1])] = true;
    } else if (p.size() == 3 && is_lower_letter(p[0]) && is_lower_letter(p[1]) && p[2] == ')') {
      forms.pair_paren[static_cast<std::size_t>(p[0] - 'a')] |= bit(p[1]);
    } else if (p.size() == 4 && p[0] == ' ' && is_lower_letter(p[1]) && is_lower_letter(p[2]) &&
               p[3] == ')') {
      forms.blank_pair_paren[static_cast<std::size_t>(p[1] - 'a')] |= bit(p[2]);
    } else {
      throw "an element pattern of no known form";  // stops the compilation
    }
  }
  return forms;
}

constexpr PatternForms kPatternForms = sort_by_form(kElementPatternTable);

unsigned char lower_case(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Whether a pattern of a known symbol, " x)", " xy)" or "xy)", stands at the
// blank line[i].
bool symbol_after_blank(std::string_view line, std::size_t i) {
  if (i + 2 >= line.size()) return false;
  unsigned char x = lower_case(line[i + 1]);
  if (line[i + 2] == ')') return kPatternForms.blank_letter_paren[x];
  if (i + 3 >= line.size() || line[i + 3] != ')' || !is_lower_letter(static_cast<char>(x))) {
    return false;
  }
  unsigned char y = lower_case(line[i + 2]);
  std::uint32_t pairs = kPatternForms.blank_pair_paren[x - 'a'] | kPatternForms.pair_paren[x - 'a'];
  return is_lower_letter(static_cast<char>(y)) && (pairs & (std::uint32_t{1} << (y - 'a'))) != 0;
}

// The A of a line in the usual form of an entry header line, "$(" at its
// start, the digits of A, a blank and a known symbol closed by ")", such as
// "$(12 C) Carbon-12", when it passes every rule; 0 for any other line, which
// then needs the full check. (Such a line holds ")", is no "$T(" line and
// holds an element pattern.)
int usual_entry(std::string_view line) {
  if (line.size() > kMaxOtherLine || line.size() < 6 || line[0] != '$' || line[1] != '(') {
    return 0;
  }
  int a = 0;
  std::size_t i = 2;
  for (; i < 5 && is_digit(line[i]); ++i) a = a * 10 + (line[i] - '0');
  if (i == 2 || a < 1 || a > 299 || line[i] != ' ') return 0;
  return symbol_after_blank(line, i) ? a : 0;
}

// The sum of bytes taken as signed 8-bit values, wrapping at 32 bits: a
// plain loop, which the compiler vectorises.
std::uint32_t signed_sum(const char* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(data[i])));
  }
  return sum;
}

// The scan goes through the personal file in runs of whole reads. A run is
// walked many lines at a time (walk_lines), which adds the run's bytes to the
// checksum, counts its lines and checks their length, and hands every line
// that holds a "$" to take(), where it is checked by every rule. Where the
// walk cannot go on (a line that holds a zero byte, a line too long, a line
// that breaks a rule), the rest of the run is checked read by read.
class Scanner final : private StopLines {
 public:
  explicit Scanner(Run& run) : run_(run), reader_(run.input_file, kMaxRead, kScanBlock) {
    index_.pos.fill(-1);
  }

  void scan();

 private:
  // Checks the lines of the current run; false when one breaks a rule
  // (line_counter then holds its number).
  bool scan_run();
  // Checks the reads from read to the end of the run one by one; false as
  // scan_run().
  bool check_reads(const char* read);
  // A line that holds "$" met by the walk: see StopLines.
  const char* take(const char* start, const char* end) override;
  // Checks a read against every rule, given the bytes of it that the rules
  // see (those before any zero byte): its A for an entry header line, 0 for
  // any other line that passes, -2 for one that breaks a rule (after
  // printing the reason where it has one).
  int check_read(std::string_view line);
  // Notes the entry header line of mass number a that starts at line.
  void note_entry(int a, const char* line);
  [[noreturn]] void fail_to_write(int error_number);

  Run& run_;
  LineReader reader_;
  ReadRun block_;  // the current run of reads
  std::uint32_t checksum_ = 0;
  bool sorted_ = true;
  int previous_a_ = 0;   // A of the last entry, 0 before the first
  bool broken_ = false;  // take() met a line that breaks a rule
  IndexFile index_;
};

bool Scanner::scan_run() {
  const char* end = block_.data + block_.size;
  LineWalk walk = walk_lines(block_.data, end, kMaxOtherLine, '$', *this);
  checksum_ += walk.signed_sum;
  run_.line_counter += walk.lines;
  if (walk.finished) return true;
  if (broken_) {
    ++run_.line_counter;  // the line that take() found breaking a rule
    return false;
  }
  return check_reads(walk.end);
}

bool Scanner::check_reads(const char* read) {
  const char* end = block_.data + block_.size;
  while (read < end) {
    std::size_t size = read_size(read, static_cast<std::size_t>(end - read), kMaxRead);
    const void* zero = std::memchr(read, '\0', size);
    std::size_t visible =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - read) : size;
    ++run_.line_counter;
    checksum_ += signed_sum(read, visible);
    if (check_read(std::string_view(read, visible)) == -2) return false;
    read += size;
  }
  return true;
}

const char* Scanner::take(const char* start, const char* end) {
  // The read: up to the line feed, but at most kMaxRead bytes.
  std::size_t size =
      end != nullptr
          ? std::min(static_cast<std::size_t>(end - start), kMaxRead)
          : read_size(start, static_cast<std::size_t>(block_.data + block_.size - start), kMaxRead);
  std::string_view line(start, size);
  if (int a = usual_entry(line); a != 0) {
    note_entry(a, start);
    return start + size;
  }
  // Bytes behind a zero byte are not seen: that is for check_reads().
  if (std::memchr(start, '\0', size) != nullptr) return nullptr;
  if (check_read(line) == -2) {
    broken_ = true;
    return nullptr;
  }
  return start + size;
}

int Scanner::check_read(std::string_view line) {
  std::size_t marker = find_entry_marker(line);
  bool text_marker_first = line.starts_with("$T(");
  if ((marker != std::string_view::npos || text_marker_first ||
       line.find("$T(") != std::string_view::npos) &&
      line.find(')') == std::string_view::npos) {
    return -2;
  }
  if (line.size() > (text_marker_first ? kMaxTextLine : kMaxOtherLine)) {
    run_.print(messages::kLineTooLong_no_lf);
    return -2;
  }
  if (marker == std::string_view::npos) return 0;

  if (!names_known_element(line)) {
    run_.print(messages::kUnknownSymbol_no_lf);
    return -2;
  }
  int a = read_decimal(line.substr(marker + 2));
  if (a < 1 || a > 299) return -2;
  note_entry(a, line.data());
  return a;
}

void Scanner::note_entry(int a, const char* line) {
  // The walk may hand a line on and then leave it to check_reads() all the
  // same, for a zero byte later in it: noting an entry twice in a row
  // changes nothing.
  std::int64_t offset = block_.offset + (line - block_.data);
  if (a < previous_a_) sorted_ = false;
  previous_a_ = a;
  // POS is a signed 32-bit field; the host reads it as such.
  if (offset > INT32_MAX) {
    run_.print_and_end(std::string(messages::kEntryTooFar_1) + run_.input_file_name +
                       std::string(messages::kEntryTooFar_2) + std::to_string(offset) +
                       std::string(messages::kEntryTooFar_3));
  }
  if (index_.pos[a - 1] < 0) index_.pos[a - 1] = static_cast<std::int32_t>(offset);
}

void Scanner::fail_to_write(int error_number) {
  run_.print_and_end(io_failure_message(messages::kCannotWrite, run_.work_buffer, error_number));
}

void Scanner::scan() {
  run_.line_counter = 0;
  checksum_ = 0;
  run_.print_line(messages::kScanningFile);
  while (reader_.next_run(block_)) {
    if (!scan_run()) {
      run_.print_and_end(std::string(messages::kErrorInLine) + std::to_string(run_.line_counter));
    }
  }
  ++run_.line_counter;  // the read that meets the end of the file
  if (reader_.error() != 0) {
    run_.print_and_end(
        io_failure_message(messages::kCannotRead, run_.input_file_name, reader_.error()));
  }
  if (previous_a_ == 0) run_.print_and_end(std::string(messages::kNoInterestingData));
  if (!sorted_) {
    run_.print_line(messages::kNotSorted);
    run_.print_line(messages::kSortedFaster);
  }

  index_.sorted = sorted_;
  index_.lignes = static_cast<std::uint16_t>(run_.line_counter & 0xFFFF);
  index_.cheksum = static_cast<std::int32_t>(checksum_);

  if (int error_number = create_output_beside_input(run_, run_.work_buffer); error_number != 0) {
    fail_to_write(error_number);
  }
  run_.print_line(messages::kCreatingFat);
  std::string bytes = encode_index_file(index_);
  if (!run_.output_file.file().write(bytes)) fail_to_write(run_.output_file.file().error());
}

}  // namespace

bool names_known_element(std::string_view line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == ' ') {
      if (kPatternForms.letter_blank[lower_case(line[i - 1])]) return true;
    } else if (line[i] == ')' && i >= 2) {
      unsigned char x = lower_case(line[i - 2]);
      unsigned char y = lower_case(line[i - 1]);
      if (x == ' ' && kPatternForms.blank_letter_paren[y]) return true;
      if (is_lower_letter(static_cast<char>(x)) && is_lower_letter(static_cast<char>(y))) {
        std::uint32_t bit = std::uint32_t{1} << (y - 'a');
        if ((kPatternForms.pair_paren[x - 'a'] & bit) != 0) return true;
        if (i >= 3 && line[i - 3] == ' ' && (kPatternForms.blank_pair_paren[x - 'a'] & bit) != 0) {
          return true;
        }
      }
    }
  }
  return false;
}

void scan_personal_file(Run& run) { Scanner(run).scan(); }

}  // namespace okapix

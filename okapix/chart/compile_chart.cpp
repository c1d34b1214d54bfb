#include "okapix/chart/compile_chart.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/fill.h"
#include "common/run_end.h"
#include "okapix/chart/chart_header.h"
#include "okapix/chart/nuclide_finder.h"
#include "okapix/messages/messages.h"
#include "okapix/read/read_cutter.h"
#include "okapix/read/read_plan.h"
#include "okapix/text/decimal.h"

namespace okapix {
namespace {

inline constexpr std::size_t kColumnA = 0;
inline constexpr std::size_t kColumnZ = 4;
inline constexpr std::size_t kNumberWidth = 3;
inline constexpr std::size_t kColumnState = 8;
inline constexpr std::size_t kColumnColour = 10;
inline constexpr std::size_t kColumnText = 12;

// Columns [column, column + width) of line, as far as the line reaches.
std::string_view field(std::string_view line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return {};
  return line.substr(column, width);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A and Z of a data line as read_decimal reads them, at once and without
// branches where the line reaches the colour digit and the two fields are
// three digits each; false for every other line.
inline bool read_plain_numbers(std::string_view line, int& a, int& z) {
  if (line.size() <= kColumnColour) return false;
  auto digit = [&](std::size_t column) { return static_cast<unsigned>(line[column] - '0'); };
  const unsigned a0 = digit(kColumnA), a1 = digit(kColumnA + 1), a2 = digit(kColumnA + 2);
  const unsigned z0 = digit(kColumnZ), z1 = digit(kColumnZ + 1), z2 = digit(kColumnZ + 2);
  const bool plain = ((a0 > 9) | (a1 > 9) | (a2 > 9) | (z0 > 9) | (z1 > 9) | (z2 > 9)) == 0;
  a = static_cast<int>(a0 * 100 + a1 * 10 + a2);
  z = static_cast<int>(z0 * 100 + z1 * 10 + z2);
  return plain;
}

// The value of the digit in column, 0 for any other byte or none.
int read_digit(std::string_view line, std::size_t column) {
  std::string_view byte = field(line, column, 1);
  return !byte.empty() && is_digit(byte[0]) ? byte[0] - '0' : 0;
}

[[noreturn]] void refuse_texts_past_limit(const ChartSource& source, std::int64_t line_number) {
  companions::end_run(
      companions::fill(messages::kTextsTooLong, {{"file", source.name()}, {"line", line_number}}));
}

// What the pass looks up for a read: Z, N and the state of a data line that
// may find a nuclide state; false for a read that finds none for certain
// (a skipped line, a state above 1, numbers that name no state left).
// may_find is the finder's quick test, which the caller gives as it knows.
template <typename MayFind>
inline bool numbers_to_look_up(std::string_view line, int& z, int& n, int& state,
                               MayFind&& may_find) {
  int a = 0;
  // A line with plain numbers is never a skipped one (its first byte is a
  // digit, it is longer than 2 bytes): most lines end at the first test.
  if (read_plain_numbers(line, a, z)) {
    // A state above 1 skips the line, which the quick test does.
    const auto digit = static_cast<unsigned>(line[kColumnState] - '0');
    state = static_cast<int>(digit > 9 ? 0 : digit);
    n = a - z;
    return may_find(z, n, state);
  }
  if (!ChartSource::accepted(line)) return false;
  state = read_digit(line, kColumnState);
  if (state > 1) return false;
  a = read_decimal(field(line, kColumnA, kNumberWidth));
  z = read_decimal(field(line, kColumnZ, kNumberWidth));
  n = a - z;
  return true;
}

// The legend entry of a data line, 1-9.
int legend_entry_of(std::string_view line) {
  const int entry = read_digit(line, kColumnColour);
  return entry == 0 ? static_cast<int>(formats::kDefaultLegendEntry) : entry;
}

// The pass's end for a data line that found its nuclide state at slot: the
// text appended and the slot set, unless the text is empty (the state is
// lost to the line). line_number names the line when the texts no longer
// fit. Returns whether the state was assigned.
bool assign_slot(ChartPass& chart, std::size_t slot, int legend_entry,
                 const formats::NuclideText& text, std::int64_t line_number) {
  if (text.characters.empty()) return false;
  // Only when Col2.if1 lost records between the load and the header pass.
  if (slot >= chart.chart.slot_count()) return false;
  if (chart.chart.size() >= formats::kChartAddressLimit) {
    refuse_texts_past_limit(chart.source, line_number);
  }
  const std::size_t position = chart.chart.append_text(text);
  chart.chart.set_slot(slot, formats::ChartSlot{static_cast<std::uint16_t>(position),
                                                static_cast<std::uint8_t>(legend_entry)});
  return true;
}

int assign_one_by_one(ChartPass& chart, NuclideFinder& finder) {
  int assigned = 0;
  formats::NuclideText text;
  std::string_view line;
  while (chart.source.next_read(line)) {
    int z = 0, n = 0, state = 0;
    if (!numbers_to_look_up(line, z, n, state, [&](int z_, int n_, int state_) {
          return finder.may_find_state_0_or_1(z_, n_, state_);
        })) {
      continue;
    }
    const std::size_t slot = finder.find(z, n, state);
    if (slot == NuclideFinder::kNotFound) continue;
    text.characters.assign(field(line, kColumnText, formats::kNuclideTextMax));
    normalise_text(text.characters);
    if (assign_slot(chart, slot, legend_entry_of(line), text, chart.source.line_number())) {
      ++assigned;
    }
  }
  return assigned;
}

// A data line of a piece that may assign a nuclide state: what the pass
// looks up and what it assigns, and which read of the piece it is.
struct Claim {
  std::uint64_t read = 0;   // reads of the piece before it
  std::uint32_t place = 0;  // of its numbers among the finder's
  std::uint8_t legend_entry = 0;
  std::uint8_t text_size = 0;
  char text[formats::kNuclideTextMax] = {};
};

struct PieceClaims {
  std::vector<Claim> claims;  // in file order
  std::int64_t reads = 0;     // all reads of the piece
};

// What the pieces know of each other while they look for claims: for each
// place that the finder gives out once (nearly all), the first piece yet
// known to claim it, so that a piece claims it only where no piece before
// has (a piece claims such a place at the first of its lines that names
// it); a place given out several times is claimed in each piece as often as
// it is given out, and the lookups in file order sort them out. The finder
// is not changed until all pieces are done, so the threads may ask it.
struct Claiming {
  const NuclideFinder& finder;
  // A bit for each place given out once, as NuclideFinder::live_places()
  // has them: a few KiB, which stay in the processor's nearest cache.
  std::vector<std::uint64_t> once;
  // For each place given out once, the first piece known to claim it, plus
  // one (0: none yet), in 32 bits, so that the threads' claims meet in half
  // the memory (the pieces of a file are 1 MiB at least, those that tests
  // force a few million at most).
  std::vector<std::atomic<std::uint32_t>> first_piece;
  // The places given out once that the first piece has claimed, as once
  // has them: no later piece can claim them, so each takes them out of the
  // places it may still claim before each of its runs. Where the source
  // names its states near its start, as a source does that names each once
  // and then repeats them, a piece that starts after the first has passed
  // them looks each repeat up at the cost of one bit, as one thread does,
  // instead of asking first_piece once for every place it meets.
  std::vector<std::atomic<std::uint64_t>> claimed_first;
  // The most claims a piece can make: every place as often as it is given
  // out.
  std::size_t most_claims;

  explicit Claiming(const NuclideFinder& finder_in)
      : finder(finder_in),
        once(finder_in.places_given_out_once()),
        first_piece(finder_in.places()),
        claimed_first(once.size()),
        most_claims(finder_in.entries_left()) {}

  bool given_out_once(std::size_t place) const {
    return (once[place / 64] >> (place % 64) & 1) != 0;
  }
  // Whether piece k is the first to claim a place given out once, as far as
  // is known: it then is, until an earlier one claims it. The first piece
  // always is.
  bool first_to_claim(std::size_t place, std::uint32_t k) {
    if (k == 0) {
      first_piece[place].store(1, std::memory_order_relaxed);
      // The first piece alone writes these words.
      std::atomic<std::uint64_t>& word = claimed_first[place / 64];
      word.store(word.load(std::memory_order_relaxed) | std::uint64_t{1} << (place % 64),
                 std::memory_order_relaxed);
      return true;
    }
    std::uint32_t known = first_piece[place].load(std::memory_order_relaxed);
    while (known == 0 || k + 1 < known) {
      if (first_piece[place].compare_exchange_weak(known, k + 1, std::memory_order_relaxed)) {
        return true;
      }
    }
    return false;
  }
  // Whether a claim of piece k is still the first of its place, now that all
  // are in.
  bool still_first(const Claim& claim, std::size_t k) const {
    return !given_out_once(claim.place) ||
           first_piece[claim.place].load(std::memory_order_relaxed) == k + 1;
  }
  // Takes the places that the first piece has claimed so far out of open,
  // the places that a later piece may still claim.
  void leave_claimed_first(std::vector<std::uint64_t>& open) const {
    for (std::size_t w = 0; w < claimed_first.size(); ++w) {
      open[w] &= ~claimed_first[w].load(std::memory_order_relaxed);
    }
  }
};

// The claims of the data lines of piece k, its runs.
PieceClaims claims_of(std::size_t k, RunStream& runs, Claiming& claiming) {
  PieceClaims piece;
  // Room for every claim the piece can make, so that the claims are never
  // moved as they grow (the pages of a large block count in the resident
  // memory only once written), then kept at their size.
  piece.claims.reserve(claiming.most_claims);
  ReadCutter cutter(kMaxSourceRead);
  const NuclideFinder& finder = claiming.finder;
  // The places that this piece may still claim: at first those where the
  // finder gives out an entry; a place leaves once the piece has claimed it
  // as often as it is given out. Lines that find nothing, repeats among
  // them, end at one test of a bit, as they do one line after the other.
  std::vector<std::uint64_t> open = finder.live_places();
  // Of the places given out more than once: how often, and how often the
  // piece has claimed each.
  struct Claimed {
    std::size_t entries = 0;
    std::size_t claims = 0;
  };
  std::unordered_map<std::size_t, Claimed> claimed_here;
  formats::NuclideText text;
  ReadRun run;
  while (runs.next_run(run)) {
    if (k != 0) claiming.leave_claimed_first(open);
    cutter.reset(run.data, run.data + run.size);
    const char* start = nullptr;
    ReadExtent extent{};
    while (cutter.next(start, extent)) {
      const std::int64_t read = piece.reads++;
      const std::string_view line(start, extent.visible);
      int z = 0, n = 0, state = 0;
      if (!numbers_to_look_up(line, z, n, state, [](int, int, int) { return true; })) continue;
      const std::size_t place = finder.any_place_of(z, n, state);
      std::uint64_t& word = open[place / 64];
      const std::uint64_t bit = std::uint64_t{1} << (place % 64);
      if ((word & bit) == 0) continue;
      if (claiming.given_out_once(place)) {
        word &= ~bit;
        if (!claiming.first_to_claim(place, static_cast<std::uint32_t>(k))) continue;
      } else {
        Claimed& claimed = claimed_here[place];
        if (claimed.claims == 0) claimed.entries = finder.entries_at(place);
        if (++claimed.claims == claimed.entries) word &= ~bit;
      }
      Claim claim;
      claim.read = static_cast<std::uint64_t>(read);
      claim.place = static_cast<std::uint32_t>(place);
      claim.legend_entry = static_cast<std::uint8_t>(legend_entry_of(line));
      text.characters.assign(field(line, kColumnText, formats::kNuclideTextMax));
      normalise_text(text.characters);
      claim.text_size = static_cast<std::uint8_t>(text.characters.size());
      text.characters.copy(claim.text, text.characters.size());
      piece.claims.push_back(claim);
    }
  }
  piece.claims.shrink_to_fit();  // kept until all pieces are done
  return piece;
}

// The claims of every piece, found on the threads that read the pieces.
class ClaimWork final : public PieceWork {
 public:
  explicit ClaimWork(const NuclideFinder& finder) : finder_(finder) {}

  void begin(std::size_t pieces) override {
    claiming_.emplace(finder_);
    pieces_.resize(pieces);
  }
  bool take(std::size_t piece, RunStream& runs) override {
    pieces_[piece] = claims_of(piece, runs, *claiming_);
    return true;
  }

  const Claiming& claiming() const { return *claiming_; }
  const PieceClaims& piece(std::size_t k) const { return pieces_[k]; }

 private:
  const NuclideFinder& finder_;
  std::optional<Claiming> claiming_;
  std::vector<PieceClaims> pieces_;
};

// The data lines from the source's position on, in pieces over threads: the
// claims of every piece at once, then, one after the other in file order,
// their lookups and texts, as the pass one by one makes them. nullopt where
// the source reads them one after the other instead.
std::optional<int> assign_in_pieces(ChartPass& chart, NuclideFinder& finder) {
  ChartSource& source = chart.source;
  const std::int64_t first_line = source.line_number();  // of the last read before the pieces
  ClaimWork work(finder);
  const std::optional<ReadResult> read = source.read_rest_in_pieces(chart.plan, work);
  if (!read) return std::nullopt;
  int assigned = 0;
  std::int64_t line_number = first_line;
  formats::NuclideText text;
  for (std::size_t k = 0; k < read->pieces; ++k) {
    const PieceClaims& piece = work.piece(k);
    for (const Claim& claim : piece.claims) {
      if (!work.claiming().still_first(claim, k)) continue;  // an earlier line took its place
      const std::size_t slot = finder.find_at(claim.place);
      if (slot == NuclideFinder::kNotFound) continue;
      text.characters.assign(claim.text, claim.text_size);
      if (assign_slot(chart, slot, claim.legend_entry, text,
                      line_number + static_cast<std::int64_t>(claim.read) + 1)) {
        ++assigned;
      }
    }
    line_number += piece.reads;
  }
  // A piece that could not be read ends the run once the claims before its
  // failure are assigned, as the pass one by one would have ended it.
  source.refuse_unless_whole(*read);
  return assigned;
}

}  // namespace

void normalise_text(std::string& text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  for (std::size_t i = text.size(); i-- > 1;) {
    if (text[i] != ' ') {
      text.resize(i + 1);
      return;
    }
  }
}

int assign_nuclides(ChartPass& chart) {
  NuclideFinder finder(chart.tables);
  if (const std::optional<int> assigned = assign_in_pieces(chart, finder)) return *assigned;
  return assign_one_by_one(chart, finder);
}

CompiledChart compile_chart(ChartSource& source, ReferenceTables& tables,
                            const ChartReferences& references, const ReadPlan& plan) {
  ChartPass pass(source, tables);
  pass.plan = plan;
  if (pass.plan.thread_cost_bytes == 0) pass.plan.thread_cost_bytes = kClaimsThreadCost;
  if (pass.plan.block_bytes == kReadBlock) pass.plan.block_bytes = kClaimsBlock;
  compose_chart_header(pass);
  const std::size_t slots = references.slot_count();
  require_nuclide_states(slots);
  pass.chart.append_empty_slots(slots);
  require_mass_index(tables.mass_index);
  CompiledChart compiled;
  compiled.assigned = assign_nuclides(pass);
  pass.chart.append_trailer(references.trailer());
  source.finish();
  compiled.chart = std::move(pass.chart);
  return compiled;
}

}  // namespace okapix

/*
 * Shared groundwork for the benchmark generators: it loads and range-checks the nuclide table,
 * names elements, supplies repeatable pseudo-random numbers, parses numeric arguments and writes
 * output. A generator typically reads its states first, then feeds lines made from them and from
 * Random into an OutputFile, which gathers them in memory and hands them to stdio in large pieces.
 * An OutputFile has to be finished with close(), since its last bytes reach the file only there.
 * Errors end the process through fail(), so callers get no status to test.
 */
#include "bench/support.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "nuclides/nuclide_table.h"

namespace bench {
namespace {

// A flush threshold, not a cap: the buffer may pass it by the length of the last append.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// Entry z - 1 belongs to atomic number z, here and in kNames, so both must keep the same order. A
// missing entry would still compile and leave an empty view at the end.
constexpr std::array<std::string_view, kLastElement> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge",
    "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd",
    "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
    "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm",
    "Bk", "Cf", "Es", "Fm", "Md", "No", "Lw", "Rf", "Db", "Sg", "Bh", "Hs", "Mt",
};

constexpr std::array<std::string_view, kLastElement> kNames = {
    "Hydrogen",     "Helium",        "Lithium",     "Beryllium",  "Boron",        "Carbon",
    "Nitrogen",     "Oxygen",        "Fluorine",    "Neon",       "Sodium",       "Magnesium",
    "Aluminium",    "Silicon",       "Phosphorus",  "Sulfur",     "Chlorine",     "Argon",
    "Potassium",    "Calcium",       "Scandium",    "Titanium",   "Vanadium",     "Chromium",
    "Manganese",    "Iron",          "Cobalt",      "Nickel",     "Copper",       "Zinc",
    "Gallium",      "Germanium",     "Arsenic",     "Selenium",   "Bromine",      "Krypton",
    "Rubidium",     "Strontium",     "Yttrium",     "Zirconium",  "Niobium",      "Molybdenum",
    "Technetium",   "Ruthenium",     "Rhodium",     "Palladium",  "Silver",       "Cadmium",
    "Indium",       "Tin",           "Antimony",    "Tellurium",  "Iodine",       "Xenon",
    "Caesium",      "Barium",        "Lanthanum",   "Cerium",     "Praseodymium", "Neodymium",
    "Promethium",   "Samarium",      "Europium",    "Gadolinium", "Terbium",      "Dysprosium",
    "Holmium",      "Erbium",        "Thulium",     "Ytterbium",  "Lutetium",     "Hafnium",
    "Tantalum",     "Tungsten",      "Rhenium",     "Osmium",     "Iridium",      "Platinum",
    "Gold",         "Mercury",       "Thallium",    "Lead",       "Bismuth",      "Polonium",
    "Astatine",     "Radon",         "Francium",    "Radium",     "Actinium",     "Thorium",
    "Protactinium", "Uranium",       "Neptunium",   "Plutonium",  "Americium",    "Curium",
    "Berkelium",    "Californium",   "Einsteinium", "Fermium",    "Mendelevium",  "Nobelium",
    "Lawrencium",   "Rutherfordium", "Dubnium",     "Seaborgium", "Bohrium",      "Hassium",
    "Meitnerium",
};

}  // namespace

std::vector<formats::NuclideProperties> read_nuclides(const std::filesystem::path& path) {
  dosfs::FileSystem fs(".");
  nuclides::LoadedTable table = nuclides::load_table(fs, path);
  // A load error ends the run before any state is looked at.
  if (!table.error.empty()) fail(table.error);
  for (const formats::NuclideProperties& state : table.table.states()) {
    if (state.a > 299 || state.state > 7) {
      fail("nuclide out of range: " + state.symbol + "-" + std::to_string(state.a));
    }
  }
  return table.table.states();
}

std::filesystem::path default_nuclides_csv() {
  // A variable set to the empty string counts as unset and falls back to the built-in path.
  if (const char* path = std::getenv("BENCH_NUCLIDES"); path != nullptr && *path != '\0') {
    return path;
  }
  return BENCH_TREE_NUCLIDES;
}

// z must be 1 to kLastElement: 6 reads index 5, "C", while 0 would wrap to a huge index. Nothing
// is checked here, so callers filter first.
std::string_view element_symbol(int z) { return kSymbols[static_cast<std::size_t>(z - 1)]; }
std::string_view element_name(int z) { return kNames[static_cast<std::size_t>(z - 1)]; }

// SplitMix64: the state moves on by a fixed step, wrapping on overflow, and the result is mixed
// from a copy. The sequence thus depends on the seed alone, which keeps generated files identical
// between runs.
std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Both ends are included: between(6, 10) takes the remainder by 5, 0 to 4, and adds 6. high must
// not be below low; high = low - 1 would divide by zero.
int Random::between(int low, int high) {
  return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
}

// std::exit does not unwind the stack, so a local OutputFile is not destroyed and its buffered
// bytes stay unwritten.
void fail(const std::string& message) {
  std::fprintf(stderr, "bench: %s\n", message.c_str());
  std::exit(1);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code error;
  // The error is dropped on purpose of the next step: if the directory is not there, fopen fails
  // and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) fail("cannot create " + path.string());
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; it also reveals
  // errors from stdio's own last flush.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) fail("cannot write " + path.string());
}

OutputFile::OutputFile(const std::filesystem::path& path) : path_(path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  out_ = std::fopen(path.c_str(), "wb");
  if (out_ == nullptr) fail("cannot create " + path.string());
  buffer_.reserve(kBufferBytes);
}

// Closes the stream but does not write what buffer_ still holds.
OutputFile::~OutputFile() {
  if (out_ != nullptr) std::fclose(out_);
}

void OutputFile::append(std::string_view bytes) {
  buffer_.append(bytes);
  // Counts bytes when accepted, including those not yet flushed.
  written_ += bytes.size();
  if (buffer_.size() >= kBufferBytes) flush();
}

void OutputFile::flush() {
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
    fail("cannot write " + path_.string());
  }
  buffer_.clear();
}

void OutputFile::close() {
  flush();
  int result = std::fclose(out_);
  // Cleared before the result is tested, so the destructor cannot close the stream twice.
  out_ = nullptr;
  if (result != 0) fail("cannot write " + path_.string());
}

long parse_number(std::string_view text, std::string_view what) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" stops early, empty text and overflow set error, and a
  // minus sign parses but is then refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    fail("bad " + std::string(what) + ": " + std::string(text));
  }
  return value;
}

}  // namespace bench

// bench_make_personal SIZE OUT [NUCLIDES_CSV]
//
// Writes a personal file of exactly SIZE MiB (or KiB, written with a K:
// "10K") that OKAPIX indexes: one
// entry after another for the real nuclides of the NUBASE2020 table (Z 1 to
// 109), sorted by A, each a header line such as "$(12 C) Carbon-12", a line
// of facts and free text lines of 20 to 90 characters, so that about one
// line in ten is a header line. Every line ends in CR LF. The same
// arguments give the same bytes on every machine.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support.h"
#include "formats/nuclide_table.h"

namespace {

constexpr int kShortestText = 20;
constexpr int kLongestText = 90;
// The largest entry: header, facts and 10 text lines, each at most 92 bytes.
constexpr std::size_t kLargestEntry = 12 * 92;

constexpr std::string_view kWords[] = {
    "decay",      "half-life", "measured",  "isomer",   "ground",     "state",      "spin",
    "parity",     "beta",      "alpha",     "emission", "gamma",      "ray",        "energy",
    "keV",        "MeV",       "yield",     "cross",    "section",    "neutron",    "proton",
    "capture",    "fission",   "level",     "scheme",   "transition", "branching",  "ratio",
    "mass",       "excess",    "abundance", "natural",  "produced",   "reaction",   "target",
    "beam",       "detector",  "spectrum",  "observed", "first",      "identified", "in",
    "the",        "of",        "and",       "with",     "from",       "by",         "at",
    "see",        "also",      "reference", "value",    "uncertain",  "estimated",  "systematics",
    "daughter",   "parent",    "chain",     "activity", "sample",     "(1985)",     "(2019)",
    "Table 3",    "p. 112",    "+/- 0.4",   "1.2e-3",   "45.7",       "lifetime",   "moment",
    "quadrupole", "shell",
};

// A line of free text of the given length.
std::string text_line(bench::Random& random, std::size_t length) {
  std::string line = "  ";
  while (line.size() < length) {
    std::string_view word = kWords[random.next() % std::size(kWords)];
    line.append(word);
    line.push_back(' ');
  }
  line.resize(length);
  if (line.back() == ' ') line.back() = '.';
  return line;
}

// A line of free text of a random length in [kShortestText, kLongestText].
std::string text_line(bench::Random& random) {
  return text_line(random, static_cast<std::size_t>(random.between(kShortestText, kLongestText)));
}

std::string half_life_text(const std::string& seconds) {
  if (seconds == "inf") return "stable";
  if (seconds.empty()) return "unknown";
  return seconds + " s";
}

// The name of a nuclide state: "Carbon-12", "Tantalum-180m", "Hafnium-178n".
std::string state_name(const formats::NuclideProperties& nuclide) {
  static constexpr std::string_view kIsomerMarks = " mnpqrx";
  std::string name = std::string(bench::element_name(nuclide.z)) + "-" + std::to_string(nuclide.a);
  if (nuclide.state > 0) name.push_back(kIsomerMarks[static_cast<std::size_t>(nuclide.state)]);
  return name;
}

// Lines of a personal file of a given size; CR LF is added to each.
class PersonalWriter {
 public:
  PersonalWriter(const std::string& path, std::size_t size) : out_(path), size_(size) {}

  std::size_t remaining() const { return size_ - out_.size(); }
  void line(std::string_view text) {
    out_.append(text);
    out_.append("\r\n");
  }
  void close() { out_.close(); }

 private:
  bench::OutputFile out_;
  std::size_t size_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bench_make_personal SIZE OUT [NUCLIDES_CSV]\n");
    return 2;
  }
  std::string_view size_text = argv[1];
  const bool kib = size_text.ends_with('K');
  if (kib) size_text.remove_suffix(1);
  long kibs = bench::parse_number(size_text, "size") * (kib ? 1 : 1024);
  if (kibs < 4 || kibs > 4096 * 1024) bench::fail("the size must be 4K to 4096 MiB");
  std::string out_path = argv[2];
  std::vector<formats::NuclideProperties> nuclides = bench::read_nuclides(
      argc == 4 ? std::filesystem::path(argv[3]) : bench::default_nuclides_csv());
  std::erase_if(nuclides, [](const formats::NuclideProperties& n) {
    return n.z < 1 || n.z > bench::kLastElement;
  });

  const std::size_t size = static_cast<std::size_t>(kibs) << 10;
  // Sizes of whole MiB keep the seed they have always had.
  bench::Random random(0x5EED0000u + static_cast<std::uint64_t>(kib ? kibs << 32 : kibs / 1024));
  PersonalWriter out(out_path, size);
  out.line("$T(Personal notes on nuclides)");
  out.line("  Generated for benchmarks from NUBASE2020 (Kondev et al., Chin. Phys. C 45).");

  // Entries go through the table in order of A as the file fills, so the
  // file is sorted whatever its size; a large file names each state often.
  while (out.remaining() > kLargestEntry + 200) {
    std::size_t done = size - out.remaining();
    const formats::NuclideProperties& nuclide = nuclides[done * nuclides.size() / size];
    out.line("$(" + std::to_string(nuclide.a) + " " +
             std::string(bench::element_symbol(nuclide.z)) + ") " + state_name(nuclide));
    out.line("  Z = " + std::to_string(nuclide.z) + ", N = " + std::to_string(nuclide.n) +
             ". Half-life: " + half_life_text(nuclide.half_life_s) +
             ". Decay: " + (nuclide.decay.empty() ? "?" : nuclide.decay) + ".");
    for (int i = random.between(6, 10); i > 0; --i) out.line(text_line(random));
  }
  // Text lines up to the exact size: the last two share what is left, which
  // is 89 to 180 bytes, so each carries 42 to 88 characters.
  while (out.remaining() > 180) out.line(text_line(random));
  std::size_t last = out.remaining();
  out.line(text_line(random, last / 2 - 2));
  out.line(text_line(random, last - last / 2 - 2));
  out.close();
  return 0;
}

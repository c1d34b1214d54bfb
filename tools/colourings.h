// The ways okapix-make-chart colours the nuclide table, and the texts it
// gives each nuclide: for every property its classes (the legend entries 1
// to 9, in order, each with its text and one of the host's colour names)
// and the class of a state. okapix-make-refdata's example chart uses the
// classes of the decay mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/nuclide_table.h"

namespace tools {

using formats::NuclideProperties;

// One legend entry: its text (14 characters at most) and the colour name a
// chart source gives it (a name of the chart compiler's colour table).
struct ChartClass {
  std::string legend;
  std::string colour;
};

// The classes of a property and how a state falls into them.
struct Colouring {
  std::string_view name;   // as --colour-by names it
  std::string_view title;  // the chart's title, 14 characters at most
  std::string_view about;  // what the colour says, for the header lines
  std::vector<ChartClass> classes;
  // The class of a state, 1 to classes.size(); 0 leaves it out of the chart.
  int (*class_of)(const NuclideProperties& state);
};

// The properties, in the order the help lists them.
const std::vector<Colouring>& colourings();
// The colouring of that name, or nullptr.
const Colouring* colouring_named(std::string_view name);

// The decay class of a main decay mode: 1 stable, 2 beta-, 3 beta+ or
// electron capture, 4 alpha, 5 proton emission, 6 neutron emission,
// 7 spontaneous fission, 8 isomeric transition, 9 anything else or none.
int decay_class(std::string_view decay);

// The spin of a Jpi as printed, in units of 1/2 ("3/2-" gives 3, "(1-,2-)"
// 2, "0+" 0: the first spin listed); nullopt when it names none.
std::optional<int> twice_the_spin(std::string_view jpi);

// What a nuclide's text shows, as --text names it.
struct TextKind {
  std::string_view name;
  std::string_view about;                                  // for the header lines
  std::string (*text_of)(const NuclideProperties& state);  // nullptr: none
};
const std::vector<TextKind>& text_kinds();
const TextKind* text_kind_named(std::string_view name);

// Colours for classes a user defines, as many as given (9 at most), so that
// neighbours are easy to tell apart: in order along a scale for bins, in
// strong contrast for categories.
std::vector<std::string> scale_colours(std::size_t count);
std::vector<std::string> contrast_colours(std::size_t count);

}  // namespace tools

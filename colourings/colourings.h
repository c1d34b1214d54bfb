// The ways the nuclide table is coloured, one definition for every program:
// for each property its classes (the legend entries 1 to 9, in order, each
// with its text and one of the chart source's colour names,
// formats/colour_names.h) and the class of a state. okapix-make-chart
// writes a chart of any of them, chartview's page offers each in its
// Colours menu with the same classes, and okapix-make-refdata's example
// chart uses the classes of the decay mode.
//
// Besides the properties of a state (its decay mode, half-life, spin and
// parity, ...), a colouring may take a quantity that follows from the
// masses of the ground states (nuclides/masses.h): B/A, S(n), S(p), S(2n),
// S(2p), Q(alpha), Q(beta-) and Q(EC). Those are quantities of a nuclide's
// ground state: isomers have no class in them, nor has a nuclide without
// the value. Their classes are bins of the value in MeV; where the sign
// says whether the nuclide is bound (S) or the decay can happen at all
// (Q), the first class holds every value below zero. Q(EC) has an edge at
// 2 m_e c^2 too, above which beta+ decay is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/nuclide_table.h"
#include "nuclides/masses.h"

namespace colourings {

using formats::NuclideProperties;

// One legend entry: its text (14 characters at most) and the colour name a
// chart source gives it.
struct ChartClass {
  std::string legend;
  std::string colour;

  bool operator==(const ChartClass&) const = default;
};

// The classes of a property and how a state falls into them.
class Colouring {
 public:
  // A property of a state: class_of gives 1 to classes.size(), or 0 to
  // leave the state out.
  Colouring(std::string_view name, std::string_view title, std::string_view about,
            std::vector<ChartClass> classes, int (*class_of)(const NuclideProperties& state));
  // A quantity of the masses, in bins whose lower edges (keV, increasing,
  // one less than the classes) are edges_kev.
  Colouring(std::string_view name, std::string_view title, std::string_view about,
            std::vector<ChartClass> classes, nuclides::MassQuantity quantity,
            std::vector<double> edges_kev);

  std::string_view name() const { return name_; }    // as --colour-by names it
  std::string_view title() const { return title_; }  // the chart's title, 14 characters at most
  std::string_view about() const { return about_; }  // what the colour says, for the header lines
  const std::vector<ChartClass>& classes() const { return classes_; }
  // The quantity of the masses it takes, nullopt for a property of a state.
  std::optional<nuclides::MassQuantity> quantity() const { return quantity_; }

  // The class of a state, 1 to classes().size(); 0 leaves it out of the
  // chart (no value). A value on an edge is in the class above it.
  int class_of(const NuclideProperties& state, const nuclides::MassTable& masses) const;

  // The same quantity in other bins (lower edges in keV, increasing, one
  // less than the classes). REQUIRES: quantity().
  Colouring with_bins(std::vector<double> edges_kev, std::vector<ChartClass> classes) const;

 private:
  std::string_view name_;
  std::string_view title_;
  std::string_view about_;
  std::vector<ChartClass> classes_;
  int (*property_class_)(const NuclideProperties& state) = nullptr;
  std::optional<nuclides::MassQuantity> quantity_;
  std::vector<double> edges_kev_;
};

// Every colouring, in the order the help lists them: the properties of the
// states, then the quantities of the masses.
const std::vector<Colouring>& colourings();
// The colouring of that name, or nullptr.
const Colouring* colouring_named(std::string_view name);

// The decay class of a main decay mode: 1 stable, 2 beta-, 3 beta+ or
// electron capture, 4 alpha, 5 proton emission, 6 neutron emission,
// 7 spontaneous fission, 8 isomeric transition, 9 anything else or none.
int decay_class(std::string_view decay);

// The spin and parity of the first state a Jpi lists.
struct SpinParity {
  int twice_the_spin = 0;  // in units of 1/2: "3/2-" gives 3, "2+" 4
  char parity = 0;         // '+', '-', or 0 where none is given for it
};
// "3/2-" gives 3 and '-'; "(1-,2-)" 2 and '-' (the first listed); "(2)-",
// "1(-)" and "(9,10)+" take the parity written after the brackets;
// "(7,8-)" and "(4,5)" give no parity. nullopt when the text names no spin.
std::optional<SpinParity> first_spin_parity(std::string_view jpi);

// Colours for classes a user defines, as many as given (9 at most), so that
// neighbours are easy to tell apart: in order along a scale for bins, in
// strong contrast for categories.
std::vector<std::string> scale_colours(std::size_t count);
std::vector<std::string> contrast_colours(std::size_t count);

}  // namespace colourings

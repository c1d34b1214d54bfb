// The chart as an HTML page; see chart_page.h.
#include "chartview/chart_page.h"

#include <charconv>

#include "chartview/chart_svg.h"
#include "chartview/cp437.h"
#include "chartview/packed_text.h"
#include "chartview/page_assets.h"
#include "chartview/state_texts.h"
#include "colourings/colourings.h"
#include "formats/chart_file.h"
#include "formats/colour_names.h"
#include "nuclides/elements.h"
#include "nuclides/masses.h"
#include "nuclides/properties.h"

namespace viewer {
namespace {

std::string number(int value) { return std::to_string(value); }

// Appends the values as a JSON array.
template <typename T, typename F>
void json_array(std::string& out, const std::vector<T>& values, F&& each) {
  // The callback writes one value; the commas and brackets are added here, so an empty vector
  // gives "[]".
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    each(out, values[i]);
  }
  out += ']';
}

// Has the signature json_array expects of its callback, so that columns of integers can be passed
// with it.
void json_number(std::string& out, int value) { out += number(value); }

// Starts at Z = 0, so the position in the array is the atomic number itself: the pair at index 50
// is the symbol and name of Z = 50.
std::string elements_json() {
  std::string json = "[";
  for (int z = 0; z <= nuclides::kMaxElementZ; ++z) {
    if (z > 0) json += ",";
    json += '[';
    json += json_string(nuclides::element_symbol(z));
    json += ',';
    json += json_string(nuclides::element_name(z));
    json += ']';
  }
  return json + "]";
}

std::string layout_json(const ChartLayout& layout) {
  // All the values are integers, so nothing here needs quoting or escaping.
  return "{\"width\":" + number(layout.width) + ",\"height\":" + number(layout.height) +
         ",\"gridX\":" + number(layout.grid.x) + ",\"gridY\":" + number(layout.grid.y) +
         ",\"pitch\":" + number(layout.pitch) + ",\"minN\":" + number(layout.min_n) +
         ",\"maxN\":" + number(layout.max_n) + ",\"minZ\":" + number(layout.min_z) +
         ",\"maxZ\":" + number(layout.max_z) + "}";
}

// Entry 0 (the empty slots) first, then 1-9: colour, text and how many the
// drawing shows.
std::string legend_json(const Chart& chart, const ChartLayout& layout) {
  const std::vector<Rgb> palette = chart_palette();
  std::string json = "[";
  for (int k = 0; k <= static_cast<int>(formats::kLegendEntryCount); ++k) {
    if (k > 0) json += ",";
    const bool empty = k == 0;
    // The chart stores no entry 0, so its text and, below, its colour are supplied here. The
    // others are shifted by one: entry 3 is legend[2].
    const std::string text =
        empty ? "not assigned" : chart.legend[static_cast<std::size_t>(k - 1)].text;
    const std::uint8_t colour =
        empty
            ? kChartEmptySlot
            : static_cast<std::uint8_t>(chart.legend[static_cast<std::size_t>(k - 1)].colour_code);
    // The counts do have a place for entry 0 and are indexed by k itself: entry 3 is counts[3],
    // though its text is legend[2]. The palette lookup relies on parse_chart having refused colour
    // codes out of range.
    json += "{\"entry\":" + number(k) + ",\"text\":" + json_string(text) + ",\"colour\":\"" +
            colour_hex(palette[colour]) +
            "\",\"count\":" + number(layout.counts[static_cast<std::size_t>(k)]) + "}";
  }
  return json + "]";
}

// The drawn states, ground states first, as the drawing has them: the
// page's cells, in order.
std::vector<std::size_t> cell_order(const std::vector<NuclideState>& states, const Chart& chart,
                                    const ChartLayout& layout) {
  // One flag for each state, at the same index as in states.
  const std::vector<bool> drawn = drawn_states(states, chart, layout);
  std::vector<std::size_t> order;
  // Pass 0 collects the ground states and pass 1 the first isomers, each in table order. States 2
  // to 7 match neither pass and get no cell. cells_json and classes_json both take their order
  // from here, and the classes fit the cells only as long as they do.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (drawn[i] && states[i].state == pass) order.push_back(i);
    }
  }
  return order;
}

// The drawn states as columns.
std::string cells_json(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout) {
  const std::vector<std::size_t> order = cell_order(states, chart, layout);
  // Parallel columns: the values at one position in all of them, and in texts, describe the same
  // cell, so each turn of the loop must append to every one.
  std::vector<int> z, n, s, e, x, y, w;
  std::string texts = "[";
  for (std::size_t i : order) {
    const NuclideState& state = states[i];
    const Slot& slot = chart.slots[i];
    // An isomer is placed by the mark within its nuclide's cell, so it shares n and z with the
    // ground state but not the box.
    const Box box =
        state.state == 0 ? layout.cell(state.n, state.z) : layout.isomer_mark(state.n, state.z);
    z.push_back(state.z);
    n.push_back(state.n);
    s.push_back(state.state);
    // 0 is the entry that legend_json gives to slots not assigned.
    e.push_back(slot.assigned ? slot.legend_entry : 0);
    x.push_back(box.x);
    y.push_back(box.y);
    w.push_back(box.width);
    // The string starts as "[", so a length above 1 means that a value is already there.
    if (texts.size() > 1) texts += ',';
    texts += slot.assigned ? json_string(slot.text) : "null";
  }
  texts += ']';
  std::string json = "{";
  // Holds the addresses of the columns, not copies; the names become the keys of the JSON object.
  const std::pair<const char*, const std::vector<int>*> columns[] = {
      {"z", &z}, {"n", &n}, {"s", &s}, {"e", &e}, {"x", &x}, {"y", &y}, {"w", &w}};
  for (const auto& [name, values] : columns) {
    json += '"';
    json += name;
    json += "\":";
    json_array(json, *values, json_number);
    // The comma is right after the last column too, because "t" always follows.
    json += ',';
  }
  return json + "\"t\":" + texts + "}";
}

// The properties of every state of the table, drawn or not: the page opens
// each of them, and its parents, daughters and chains are the table's.
std::string properties_json(const nuclides::NuclideTable* table) {
  if (table == nullptr) return "null";
  // Each string is a JSON array under construction. It is opened here, filled by one value a row,
  // and closed only when the object is put together at the end.
  std::string z = "[", n = "[", s = "[", half_life = "[", half_life_estimated = "[", spin = "[",
              spin_estimated = "[", mass = "[", mass_estimated = "[", excitation = "[",
              excitation_estimated = "[", abundance = "[", year = "[", modes = "[", main = "[",
              main_branch = "[", decay = "[", stable = "[";
  // The order must be that of names below: the two lists are matched by position alone, so a new
  // column has to be added to both at the same place.
  std::vector<std::string*> columns = {&z,
                                       &n,
                                       &s,
                                       &half_life,
                                       &half_life_estimated,
                                       &spin,
                                       &spin_estimated,
                                       &mass,
                                       &mass_estimated,
                                       &excitation,
                                       &excitation_estimated,
                                       &abundance,
                                       &year,
                                       &modes,
                                       &main,
                                       &main_branch,
                                       &decay,
                                       &stable};
  // An empty text becomes null, which the page can tell from a text. These texts are marked as
  // UTF-8, unlike the chart's own, which json_string takes by its default.
  auto text = [](const std::string& value) {
    return value.empty() ? "null" : json_string(value, TextBytes::kUtf8);
  };
  bool first = true;
  for (const formats::NuclideProperties& state : table->states()) {
    // The comma goes to all the columns at once, so every row must then add exactly one value to
    // each. A skipped value would leave invalid JSON or shift the rows after it.
    if (!first) {
      for (std::string* column : columns) *column += ',';
    }
    first = false;
    const StateTexts texts = state_texts(state);
    z += number(state.z);
    n += number(state.n);
    s += number(state.state);
    half_life += text(texts.half_life);
    // The flags are written as 0 or 1 and not as false or true, which keeps a column of several
    // thousand rows short.
    half_life_estimated += texts.half_life_estimated ? '1' : '0';
    spin += text(texts.spin);
    spin_estimated += texts.spin_estimated ? '1' : '0';
    mass += text(texts.mass_excess);
    mass_estimated += texts.mass_excess_estimated ? '1' : '0';
    excitation += text(texts.excitation);
    excitation_estimated += texts.excitation_estimated ? '1' : '0';
    abundance += text(texts.abundance);
    // The year is optional in the table; null keeps the row's place.
    year += state.discovery ? number(*state.discovery) : "null";
    // The modes of a row are an array of their own, so a state without modes gives "[]" and the
    // column keeps its length.
    modes += '[';
    for (std::size_t k = 0; k < texts.modes.size(); ++k) {
      if (k > 0) modes += ',';
      const ModeText& mode = texts.modes[k];
      modes += '[';
      modes += json_string(mode.mode, TextBytes::kUtf8);
      modes += ',';
      modes += json_string(mode.intensity, TextBytes::kUtf8);
      // The role is added as a third element only where it is not the usual kMode, so a reader
      // must take a pair as having that role.
      if (mode.role != nuclides::BranchRole::kMode) {
        modes += ',';
        modes += number(static_cast<int>(mode.role));
      }
      modes += ']';
    }
    modes += ']';
    main += number(texts.main_mode);
    main_branch += number(texts.main_branch);
    // The table's own text of the decay modes goes along with the list made from it above.
    decay += text(state.decay_modes);
    stable += texts.stable ? '1' : '0';
  }
  const char* names[] = {"z",
                         "n",
                         "s",
                         "halfLife",
                         "halfLifeEstimated",
                         "spin",
                         "spinEstimated",
                         "massExcess",
                         "massExcessEstimated",
                         "excitation",
                         "excitationEstimated",
                         "abundance",
                         "year",
                         "modes",
                         "main",
                         "mainBranch",
                         "decay",
                         "stable"};
  std::string json = "{";
  // Adds the key in front of each finished column and the bracket that was left open.
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) json += ',';
    json += '"';
    json += names[k];
    json += "\":";
    json += *columns[k];
    json += ']';
  }
  return json + "}";
}

// What follows from the masses for the rows of the properties (every state
// of the table, in its order): the key and label of every quantity, and its
// values, a string a quantity with a field a row, separated by ";": "value
// uncertainty", "#" after it where it rests on an estimated mass, empty for
// none (and for every isomer); then the drip lines each row ends, a
// hexadecimal digit of nuclides::DripLine bits a row.
std::string masses_json(const nuclides::NuclideTable& table, const nuclides::MassTable& masses) {
  // One string a quantity, filled in parallel, so that a single pass over the rows serves them
  // all.
  std::array<std::string, nuclides::kMassQuantityCount> quantities;
  std::string drip;
  const std::vector<formats::NuclideProperties>& rows = table.states();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const formats::NuclideProperties& state = rows[r];
    // An isomer gets no masses even when its nuclide has them, so its fields stay empty and its
    // drip digit is 0.
    const nuclides::NuclideMasses* nuclide =
        state.state == 0 ? masses.find(state.z, state.n) : nullptr;
    for (std::size_t q = 0; q < quantities.size(); ++q) {
      // The separator is written before a missing value is skipped, so the field count still
      // equals the row count: values in rows 0 and 2 only give "a;;b".
      if (r > 0) quantities[q] += ';';
      if (nuclide == nullptr || !nuclide->values[q]) continue;
      const nuclides::MassValueText shown = nuclides::mass_value_text(*nuclide->values[q]);
      quantities[q] += shown.value + ' ' + shown.uncertainty;
      if (nuclide->values[q]->estimated) quantities[q] += '#';
    }
    // Four bits make one digit: bits 0101 give "5". A row without masses gets "0", so the digit at
    // position r always belongs to row r.
    drip += "0123456789abcdef"[nuclide == nullptr ? 0 : nuclide->last_bound & 0xF];
  }
  std::string json = "{\"keys\":[";
  for (const nuclides::MassQuantityName& name : nuclides::mass_quantities()) {
    // The comma is left out before the binding energy alone, so that quantity has to come first in
    // mass_quantities(). The order of the names must also be that of the values array, since the
    // page can match keys, labels and values only by position.
    if (name.quantity != nuclides::MassQuantity::kBindingEnergyPerNucleon) json += ',';
    json += json_string(name.key, TextBytes::kUtf8);
  }
  json += "],\"labels\":[";
  for (const nuclides::MassQuantityName& name : nuclides::mass_quantities()) {
    if (name.quantity != nuclides::MassQuantity::kBindingEnergyPerNucleon) json += ',';
    json += json_string(name.label, TextBytes::kUtf8);
  }
  json += "],\"values\":[";
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    if (q > 0) json += ',';
    // The text is put between quotes without escaping, so the values and uncertainties must
    // contain no quote or backslash.
    json += '"' + quantities[q] + '"';
  }
  return json + "],\"drip\":\"" + drip + "\"}";
}

// Every colouring of the nuclide table (colourings/colourings.h), as
// okapix-make-chart gives it: its name, title, what it shows, whether it
// is one of a quantity of the masses, and its classes (text and colour
// each).
std::string colourings_json() {
  const std::vector<Rgb> palette = chart_palette();
  std::string json = "[";
  for (const colourings::Colouring& colouring : colourings::colourings()) {
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + json_string(colouring.name(), TextBytes::kUtf8) +
            ",\"title\":" + json_string(colouring.title(), TextBytes::kUtf8) +
            ",\"about\":" + json_string(colouring.about(), TextBytes::kUtf8) +
            ",\"masses\":" + (colouring.quantity() ? "true" : "false") + ",\"classes\":[";
    for (std::size_t k = 0; k < colouring.classes().size(); ++k) {
      const colourings::ChartClass& c = colouring.classes()[k];
      // A colour name that is not known falls back to code 0, so the palette is always given a
      // code.
      const formats::ColourCode code = formats::colour_code_in(c.colour).value_or(0);
      if (k > 0) json += ',';
      json += "{\"text\":" + json_string(c.legend, TextBytes::kUtf8) + ",\"colour\":\"" +
              colour_hex(palette[code]) + "\"}";
    }
    json += "]}";
  }
  return json + "]";
}

// The class of every cell in every colouring: by name, a digit a cell in
// the cells' order (0 for none: the table has no such state, or no value
// for it).
std::string classes_json(const std::vector<NuclideState>& states, const Chart& chart,
                         const ChartLayout& layout, const nuclides::NuclideTable& table,
                         const nuclides::MassTable& masses) {
  // The states are looked up once, before the loop over the colourings, and not again for each.
  // The pointers lead into the table, and a state it does not have stays as a null pointer to hold
  // its cell's place.
  std::vector<const formats::NuclideProperties*> found;
  for (std::size_t i : cell_order(states, chart, layout)) {
    found.push_back(table.find(states[i].z, states[i].n, states[i].state));
  }
  std::string json = "{";
  for (const colourings::Colouring& colouring : colourings::colourings()) {
    if (json.size() > 1) json += ',';
    json += json_string(colouring.name(), TextBytes::kUtf8) + ":\"";
    for (const formats::NuclideProperties* state : found) {
      // A class must be 0 to 9 to remain one digit: class 3 gives "3", but 10 would give ":" and
      // no longer be a number.
      json += static_cast<char>('0' + (state == nullptr ? 0 : colouring.class_of(*state, masses)));
    }
    json += '"';
  }
  return json + "}";
}

// The larger columns that only a choice on the page asks for (the
// quantities of the masses, the drip lines, the classes of the colourings),
// packed (packed_text.h) as "packed", or, where packing fails, as they are
// as "extra".
std::string extra_json(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout, const nuclides::NuclideTable* table) {
  // Each result begins with a comma because chart_page puts it straight after another value. Both
  // keys are present in every case, with null for what is not given.
  if (table == nullptr) return ",\"packed\":null,\"extra\":null";
  // Worked out once and used for both the quantities and the classes.
  const nuclides::MassTable masses(*table);
  const std::string extra = "{\"masses\":" + masses_json(*table, masses) +
                            ",\"classes\":" + classes_json(states, chart, layout, *table, masses) +
                            "}";
  // With a table, exactly one of the two keys has a value. The packed text goes between quotes as
  // it is, so it must hold no quote or backslash.
  if (std::optional<std::string> packed = packed_text(extra)) {
    return ",\"packed\":\"" + *packed + "\",\"extra\":null";
  }
  return ",\"packed\":null,\"extra\":" + extra;
}

// The seconds of each unit of time, by the evaluation's name of it ("us",
// "m") and by the page's ("µs", "min"): the page reads its half-lives with
// them.
std::string time_units_json() {
  std::string json = "{";
  for (const nuclides::TimeUnit& unit : nuclides::time_units()) {
    char seconds[32];
    // to_chars always writes a decimal point, whatever the locale, as JSON requires. It adds no
    // terminating zero, so the length is taken from the pointer it returns.
    const auto written = std::to_chars(seconds, seconds + sizeof seconds, unit.seconds);
    const std::string_view value(seconds, static_cast<std::size_t>(written.ptr - seconds));
    const std::string shown = shown_unit(unit.name);
    // The views may point into shown, which therefore has to live until the loop below is done.
    std::vector<std::string_view> names = {unit.name};
    // The page's name is added only where it differs, or the object would have the same key twice.
    // A minute is listed under both "m" and "min", with the same number of seconds.
    if (shown != unit.name) names.push_back(shown);
    for (std::string_view name : names) {
      if (json.size() > 1) json += ',';
      json += json_string(name, TextBytes::kUtf8);
      json += ':';
      json += value;
    }
  }
  return json + "}";
}

std::string notes_json(const PageExtras& extras) {
  if (extras.notes == nullptr) return "null";
  std::string json =
      "{\"file\":" + json_string(extras.notes_file, TextBytes::kUtf8) + ",\"entries\":";
  // Each note is an array of mass number, Z and text, in the order of the file's entries. Its text
  // is read like the chart's texts, by json_string's default, while the file name above is UTF-8.
  json_array(json, extras.notes->entries, [](std::string& out, const NoteEntry& entry) {
    out += '[';
    out += number(entry.mass);
    out += ',';
    out += number(entry.z);
    out += ',';
    out += json_string(entry.text);
    out += ']';
  });
  return json + "}";
}

// The raw string needs its html delimiter: a title such as "Zoom in (+)" contains a bracket
// followed by a quote, which would end a string without one.
constexpr std::string_view kToolbar =
    R"html(<form id="find" role="search"><input id="search" type="search" placeholder="Sn-120, 120Sn, Z=50 N=70" aria-label="Find a nuclide" autocomplete="off"> <button type="submit">Find</button></form>
<div class="group" role="group" aria-label="Zoom">
<button id="zoom-in" type="button" title="Zoom in (+)" aria-label="Zoom in">+</button>
<button id="zoom-out" type="button" title="Zoom out (-)" aria-label="Zoom out">&#8722;</button>
<button id="zoom-reset" type="button" title="The whole chart">Whole chart</button>
</div>
<div class="group"><label for="colouring">Colours</label> <select id="colouring"><option value="">the chart's legend</option></select>
<select id="palette" aria-label="Palette"><option value="chart">the chart's</option><option value="distinct">colour-blind safe</option></select>
<label><input id="marks" type="checkbox"> Marks</label>
<label title="Where the separation energies turn negative: the last nuclide of each row bound to neutrons (S(n), S(2n)), of each column bound to protons (S(p), S(2p))"><input id="drip-lines" type="checkbox"> Drip lines</label></div>
<div class="group" role="group" aria-label="Save the view">Save
<button id="save-svg" type="button" title="The view as SVG">SVG</button>
<button id="save-png" type="button" title="The view as PNG">PNG</button>
<button id="save-csv" type="button" title="The chart's states as CSV">CSV</button>
</div>
<button id="show-keys" type="button" title="Keys (?)" aria-label="Keys">?</button>
)html";

// A dialog without the open attribute stays hidden until a script opens it. Its Close button works
// without one, because a form with the method dialog closes the dialog that holds it.
constexpr std::string_view kKeys = R"html(<dialog id="keys" aria-labelledby="keys-title">
<h2 id="keys-title">Keys</h2>
<table>
<tr><td><kbd>&#8592;</kbd> <kbd>&#8594;</kbd> <kbd>&#8593;</kbd> <kbd>&#8595;</kbd></td><td>the next nuclide along N or Z</td></tr>
<tr><td><kbd>m</kbd></td><td>the next state of the nuclide: ground state, isomers</td></tr>
<tr><td><kbd>d</kbd></td><td>the nuclide most of its decays end at</td></tr>
<tr><td><kbd>p</kbd></td><td>the first parent</td></tr>
<tr><td><kbd>+</kbd> <kbd>-</kbd></td><td>zoom in, out (also the wheel, or two fingers)</td></tr>
<tr><td><kbd>Esc</kbd></td><td>leave the search box; close this list</td></tr>
<tr><td><kbd>?</kbd></td><td>this list</td></tr>
</table>
<p>Drag to pan, click a legend entry to highlight its nuclides. The address (#Sn-120) names the nuclide and the view, so a link opens the same.</p>
<form method="dialog"><button>Close</button></form>
</dialog>
)html";

}  // namespace

// Builds the document from top to bottom in one string: head, toolbar, drawing, side panel, data
// and scripts. Whatever comes from the chart, the notes or the command line has to go through
// xml_escaped in the markup and json_string in the data.
std::string chart_page(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout, std::string_view name, const PageExtras& extras) {
  // An untitled chart is headed by its name, which is typed on this system
  // (UTF-8), not a text of the host's code page.
  const std::string title =
      chart.title.empty() ? xml_escaped(name, TextBytes::kUtf8) : xml_escaped(chart.title);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>" + title + " - chartview " + xml_escaped(name, TextBytes::kUtf8) + "</title>\n";
  page += "<style>\n";
  // Inserted as it is, so the style sheet must not contain a closing style tag.
  page += page_assets::kStyle;
  // The empty style element comes after the main one, so rules put into it win over rules of equal
  // weight there.
  page += "</style>\n<style id=\"palette-style\"></style>\n</head>\n<body>\n<header>\n";
  page += "<h1>" + title + "</h1>\n";
  page += kToolbar;
  page += "</header>\n<main>\n<div id=\"view\">\n";
  page +=
      "<noscript><p>This page draws its nuclides with a script, which this browser does not "
      "run; chartview --svg writes the chart as a drawing without one.</p></noscript>\n";
  // The drawing is part of the page itself and not a linked image, so the page's styles and
  // scripts can reach its elements.
  page += svg_element(states, chart, layout, SvgUse::kPage);
  // The axes, the legend's list and the nuclide's section start out empty here. The status line is
  // a live region, so screen readers announce text that is put into it later.
  page +=
      "<div id=\"axis-n\" class=\"axis\" aria-hidden=\"true\"></div>"
      "<div id=\"axis-z\" class=\"axis\" aria-hidden=\"true\"></div>\n</div>\n"
      "<aside id=\"side\">\n<section id=\"legend-panel\" aria-labelledby=\"legend-title\">"
      "<h2 id=\"legend-title\">Legend</h2><ul></ul></section>\n"
      "<section id=\"info\" aria-label=\"The nuclide\"></section>\n"
      "<p id=\"status\" class=\"visually-hidden\" role=\"status\" aria-live=\"polite\"></p>\n"
      "<footer>Chart personal\\" +
      xml_escaped(name, TextBytes::kUtf8) + ".bin";
  // The full stop that ends this sentence is added after the condition, so the footer reads
  // properly with or without notes.
  if (extras.notes != nullptr) {
    page += "; notes " + xml_escaped(extras.notes_file, TextBytes::kUtf8);
  }
  page += ".";
  if (extras.table != nullptr) {
    page +=
        " Properties of the nuclides: " + xml_escaped(extras.table_source, TextBytes::kUtf8) + ".";
  }
  page += "</footer>\n</aside>\n</main>\n";
  page += kKeys;
  // A script element of type application/json is not run, only kept for the scripts to read. The
  // browser ends it at the first closing script tag, even inside a JSON string, so no text in it
  // may contain one. No comma stands before extra_json, which brings its own.
  page += "<script type=\"application/json\" id=\"chart-data\">{\"name\":" +
          json_string(name, TextBytes::kUtf8) + ",\"title\":" + json_string(title) +
          ",\"layout\":" + layout_json(layout) + ",\"elements\":" + elements_json() +
          ",\"legend\":" + legend_json(chart, layout) +
          ",\"cells\":" + cells_json(states, chart, layout) +
          ",\"props\":" + properties_json(extras.table) +
          ",\"propsSource\":" + json_string(extras.table_source, TextBytes::kUtf8) +
          ",\"colourings\":" + (extras.table != nullptr ? colourings_json() : "null") +
          extra_json(states, chart, layout, extras.table) + ",\"timeUnits\":" + time_units_json() +
          ",\"notes\":" + notes_json(extras) + "}</script>\n";
  // The scripts come last because they run as soon as they are parsed, when the drawing, the
  // panels and the data already exist. They run in order, so the second may use what the first
  // defines, and the two must not be swapped.
  page += "<script>\n";
  page += page_assets::kLogic;
  page += "</script>\n<script>\n";
  page += page_assets::kScript;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace viewer

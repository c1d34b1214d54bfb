// The chart picture as SVG and as an HTML page; see chart_svg.h.
#include "chartview/chart_svg.h"

#include <cstdio>

#include "chartview/cp437.h"
#include "formats/chart_file.h"
#include "nuclides/elements.h"

namespace viewer {
namespace {

std::string hex(const Rgb& rgb) { return colour_hex(rgb); }

std::string number(int value) { return std::to_string(value); }

// The legend text of a slot, or "not assigned".
std::string legend_text(const Chart& chart, const Slot& slot) {
  // Has to come before the lookup, which holds only for an assigned slot: entries count from 1 and
  // the array from 0, so entry 1 reads legend[0].
  if (!slot.assigned) return "not assigned";
  return chart.legend[static_cast<std::size_t>(slot.legend_entry - 1)].text;
}

// A tooltip line: "Sn-120 (tin), Z = 50, N = 70, ground state; legend:
// stable; text: 1 us".
std::string tooltip(const Chart& chart, const NuclideState& state, const Slot& slot) {
  std::string title = nuclide_name(state) + " (" + std::string(nuclides::element_name(state.z)) +
                      "), Z = " + number(state.z) + ", N = " + number(state.n) + ", " +
                      (state.state == 0 ? "ground state" : "isomer") +
                      "; legend: " + legend_text(chart, slot);
  if (slot.assigned) title += "; text: " + slot.text;
  return title;
}

// Turns the drawing calls into SVG elements appended to the caller's string in call order. SVG
// paints in document order, so a later call covers an earlier one. For the page, the cells and
// their texts are left out and one empty group holds their place.
class SvgCanvas : public ChartCanvas {
 public:
  SvgCanvas(const std::vector<NuclideState>& states, const Chart& chart, std::string& out,
            SvgUse use)
      : states_(states), chart_(chart), out_(out), palette_(chart_palette()), use_(use) {}

  void fill(const Box& box, std::uint8_t colour) override {
    // An empty box adds no element.
    if (box.width <= 0 || box.height <= 0) return;
    out_ += "<rect" + geometry(box) + " fill=\"" + hex(palette_[colour]) + "\"/>\n";
  }
  void text(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    if (text.empty()) return;
    // SVG places text by its baseline, while y is the top of the bitmap glyphs, so the baseline
    // goes 7 font pixels lower: y = 100 at scale 2 gives 114.
    out_ += "<text x=\"" + number(x) + "\" y=\"" + number(y + 7 * scale) + "\"" +
            text_attributes(text, colour, scale) + ">" + xml_escaped(text) + "</text>\n";
  }
  void text_upwards(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    if (text.empty()) return;
    // After the turn by -90 degrees the text's own x axis points up and its y axis to the right.
    // It therefore starts at the lower edge of pixel y, hence y + 1, and its baseline stands 7 *
    // scale to the right of x.
    out_ += "<text transform=\"translate(" + number(x) + " " + number(y + 1) +
            ") rotate(-90)\" x=\"0\" y=\"" + number(7 * scale) + "\"" +
            text_attributes(text, colour, scale) + ">" + xml_escaped(text) + "</text>\n";
  }
  void diagonal(int x, int y, int length, std::uint8_t colour) override {
    // Pixels become corner points: the line runs from the lower left corner of the first pixel to
    // the upper right corner of the last. With x = 10, y = 50 and length 3 it goes from (10, 51)
    // to (13, 48). The rendering attribute overrides the crisp edges set on the root element.
    out_ += "<line x1=\"" + number(x) + "\" y1=\"" + number(y + 1) + "\" x2=\"" +
            number(x + length) + "\" y2=\"" + number(y + 1 - length) + "\" stroke=\"" +
            hex(palette_[colour]) + "\" stroke-width=\"1\" shape-rendering=\"auto\"/>\n";
  }
  void cell_text(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    // The parameter text hides the method of that name, so the call needs this->.
    if (use_ == SvgUse::kFile) this->text(x, y, text, colour, scale);
  }
  void nuclide(std::size_t slot, const Box& box, std::uint8_t colour) override {
    if (use_ == SvgUse::kPage) {
      // The page builds its cells from its data, here, below the texts.
      if (!cells_placed_) out_ += "<g id=\"cells\"></g>\n";
      cells_placed_ = true;
      return;
    }
    // One index serves both lists, so states and chart.slots must be in the same order.
    const NuclideState& state = states_[slot];
    const Slot& s = chart_.slots[slot];
    out_ += "<rect class=\"nuclide\"" + geometry(box) + " fill=\"" + hex(palette_[colour]) +
            "\" data-z=\"" + number(state.z) + "\" data-n=\"" + number(state.n) +
            "\" data-state=\"" + number(state.state) + "\" data-entry=\"" +
            number(s.assigned ? s.legend_entry : 0) + "\"";
    // An assigned slot with an empty text still gets the attribute, which keeps it distinct from
    // an empty slot.
    if (s.assigned) out_ += " data-text=\"" + xml_escaped(s.text) + "\"";
    out_ += "><title>" + xml_escaped(tooltip(chart_, state, s)) + "</title></rect>\n";
  }
  void begin_legend_entry(int k) override {
    std::string text =
        k == 0 ? "not assigned" : chart_.legend[static_cast<std::size_t>(k - 1)].text;
    // Opens a group that stays open until end_legend_entry, so the two calls must pair up or the
    // XML is malformed.
    out_ += "<g class=\"legend-entry\" data-entry=\"" + number(k) + "\" data-text=\"" +
            xml_escaped(text) + "\">\n";
  }
  void end_legend_entry() override { out_ += "</g>\n"; }
  void begin_title_block() override { out_ += "<g class=\"title-block\">\n"; }
  void end_title_block() override { out_ += "</g>\n"; }

 private:
  static std::string geometry(const Box& box) {
    return " x=\"" + number(box.x) + "\" y=\"" + number(box.y) + "\" width=\"" + number(box.width) +
           "\" height=\"" + number(box.height) + "\"";
  }
  std::string text_attributes(std::string_view text, std::uint8_t colour, int scale) const {
    // textLength makes the viewer fit the text to its bitmap width, whatever font it finds, so the
    // layout's boxes still hold. The width is measured on the raw text, before escaping lengthens
    // it.
    return " font-size=\"" + number(10 * scale) + "\" textLength=\"" +
           number(text_width(text, scale)) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
           hex(palette_[colour]) + "\"";
  }

  // The states, the chart and the output string are held by reference and must outlive the canvas.
  const std::vector<NuclideState>& states_;
  const Chart& chart_;
  std::string& out_;
  std::vector<Rgb> palette_;
  SvgUse use_;
  bool cells_placed_ = false;
};

}  // namespace

std::string svg_element(const std::vector<NuclideState>& states, const Chart& chart,
                        const ChartLayout& layout, SvgUse use) {
  // The viewBox equals the size in pixels, so layout coordinates are used unchanged.
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"chart\" width=\"" +
                    number(layout.width) + "\" height=\"" + number(layout.height) +
                    "\" viewBox=\"0 0 " + number(layout.width) + " " + number(layout.height) +
                    "\" shape-rendering=\"crispEdges\" font-family=\"DejaVu Sans Mono, "
                    "Liberation Mono, monospace\">\n";
  out += "<title>" + xml_escaped(chart.title) + "</title>\n";
  SvgCanvas canvas(states, chart, out, use);
  canvas.fill({0, 0, layout.width, layout.height}, kChartBackground);
  draw_chart(states, chart, layout, canvas);
  out += "</svg>\n";
  return out;
}

std::string colour_hex(const Rgb& rgb) {
  // Room for '#', six hex digits and the terminating null: 245 130 20 gives "#f58214".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string chart_svg(const std::vector<NuclideState>& states, const Chart& chart,
                      const ChartLayout& layout) {
  // The XML declaration must be the very first thing in a file, so it is added here and not in
  // svg_element, whose result can also stand inside a page.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         svg_element(states, chart, layout, SvgUse::kFile);
}

}  // namespace viewer

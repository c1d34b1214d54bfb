// The chart picture as SVG and as an HTML page; see chart_svg.h.
#include "chartview/chart_svg.h"

#include <cstdio>

#include "chartview/elements.h"
#include "formats/chart_file.h"

namespace viewer {
namespace {

std::string hex(const Rgb& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string number(int value) { return std::to_string(value); }

// The legend text of a slot, or "not assigned".
std::string legend_text(const Chart& chart, const Slot& slot) {
  if (!slot.assigned) return "not assigned";
  return chart.legend[static_cast<std::size_t>(slot.legend_entry - 1)].text;
}

// A tooltip line: "Sn-120 (tin), Z = 50, N = 70, ground state; legend:
// stable; text: 1 us".
std::string tooltip(const Chart& chart, const NuclideState& state, const Slot& slot) {
  std::string title = nuclide_name(state) + " (" + std::string(element_name(state.z)) +
                      "), Z = " + number(state.z) + ", N = " + number(state.n) + ", " +
                      (state.state == 0 ? "ground state" : "isomer") +
                      "; legend: " + legend_text(chart, slot);
  if (slot.assigned) title += "; text: " + slot.text;
  return title;
}

class SvgCanvas : public ChartCanvas {
 public:
  SvgCanvas(const std::vector<NuclideState>& states, const Chart& chart, std::string& out)
      : states_(states), chart_(chart), out_(out), palette_(chart_palette()) {}

  void fill(const Box& box, std::uint8_t colour) override {
    if (box.width <= 0 || box.height <= 0) return;
    out_ += "<rect" + geometry(box) + " fill=\"" + hex(palette_[colour]) + "\"/>\n";
  }
  void text(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    if (text.empty()) return;
    out_ += "<text x=\"" + number(x) + "\" y=\"" + number(y + 7 * scale) + "\"" +
            text_attributes(text, colour, scale) + ">" + xml_escaped(text) + "</text>\n";
  }
  void text_upwards(int x, int y, std::string_view text, std::uint8_t colour, int scale) override {
    if (text.empty()) return;
    out_ += "<text transform=\"translate(" + number(x) + " " + number(y + 1) +
            ") rotate(-90)\" x=\"0\" y=\"" + number(7 * scale) + "\"" +
            text_attributes(text, colour, scale) + ">" + xml_escaped(text) + "</text>\n";
  }
  void diagonal(int x, int y, int length, std::uint8_t colour) override {
    out_ += "<line x1=\"" + number(x) + "\" y1=\"" + number(y + 1) + "\" x2=\"" +
            number(x + length) + "\" y2=\"" + number(y + 1 - length) + "\" stroke=\"" +
            hex(palette_[colour]) + "\" stroke-width=\"1\" shape-rendering=\"auto\"/>\n";
  }
  void nuclide(std::size_t slot, const Box& box, std::uint8_t colour) override {
    const NuclideState& state = states_[slot];
    const Slot& s = chart_.slots[slot];
    out_ += "<rect class=\"nuclide\"" + geometry(box) + " fill=\"" + hex(palette_[colour]) +
            "\" data-z=\"" + number(state.z) + "\" data-n=\"" + number(state.n) +
            "\" data-state=\"" + number(state.state) + "\" data-entry=\"" +
            number(s.assigned ? s.legend_entry : 0) + "\"";
    if (s.assigned) out_ += " data-text=\"" + xml_escaped(s.text) + "\"";
    out_ += "><title>" + xml_escaped(tooltip(chart_, state, s)) + "</title></rect>\n";
  }
  void begin_legend_entry(int k) override {
    std::string text =
        k == 0 ? "not assigned" : chart_.legend[static_cast<std::size_t>(k - 1)].text;
    out_ += "<g class=\"legend-entry\" data-entry=\"" + number(k) + "\" data-text=\"" +
            xml_escaped(text) + "\">\n";
  }
  void end_legend_entry() override { out_ += "</g>\n"; }

 private:
  static std::string geometry(const Box& box) {
    return " x=\"" + number(box.x) + "\" y=\"" + number(box.y) + "\" width=\"" + number(box.width) +
           "\" height=\"" + number(box.height) + "\"";
  }
  std::string text_attributes(std::string_view text, std::uint8_t colour, int scale) const {
    return " font-size=\"" + number(10 * scale) + "\" textLength=\"" +
           number(text_width(text, scale)) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
           hex(palette_[colour]) + "\"";
  }

  const std::vector<NuclideState>& states_;
  const Chart& chart_;
  std::string& out_;
  std::vector<Rgb> palette_;
};

std::string svg_element(const std::vector<NuclideState>& states, const Chart& chart,
                        const ChartLayout& layout) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"chart\" width=\"" +
                    number(layout.width) + "\" height=\"" + number(layout.height) +
                    "\" viewBox=\"0 0 " + number(layout.width) + " " + number(layout.height) +
                    "\" shape-rendering=\"crispEdges\" font-family=\"DejaVu Sans Mono, "
                    "Liberation Mono, monospace\">\n";
  out += "<title>" + xml_escaped(chart.title) + "</title>\n";
  SvgCanvas canvas(states, chart, out);
  canvas.fill({0, 0, layout.width, layout.height}, kChartBackground);
  draw_chart(states, chart, layout, canvas);
  out += "</svg>\n";
  return out;
}

// The page's styles: one rule per legend entry for the highlight.
std::string page_style() {
  std::string style = R"(
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; font: 15px/1.35 system-ui, sans-serif; color: #222; }
body { display: flex; flex-direction: column; }
header { display: flex; gap: .6em; align-items: center; padding: .4em .8em;
         background: #f3f3f3; border-bottom: 1px solid #ccc; flex-wrap: wrap; }
header h1 { font-size: 1.1em; margin: 0 1em 0 0; }
header input { font: inherit; width: 14em; padding: .15em .4em; }
header input.notfound { background: #fdd; }
header button { font: inherit; min-width: 2.2em; }
main { flex: 1; display: flex; min-height: 0; }
#view { flex: 1; overflow: hidden; background: #e8e8e8; touch-action: none; }
#view svg { width: 100%; height: 100%; display: block; cursor: grab; user-select: none; }
#view svg.dragging { cursor: grabbing; }
#view svg text { pointer-events: none; }
#chart .labels { display: none; }
#chart.zoomed .labels { display: inline; }
#info { width: 23em; padding: .8em 1em; border-left: 1px solid #ccc; overflow: auto;
        background: #fafafa; }
#info h2 { margin: 0 0 .3em; font-size: 1.3em; }
#info dl { display: grid; grid-template-columns: auto 1fr; gap: .2em .8em; margin: 0; }
#info dt { color: #666; }
#info dd { margin: 0; }
#info .swatch { display: inline-block; width: 1.4em; height: .9em; border: 1px solid #333;
                vertical-align: -.05em; margin-right: .4em; }
#info .hint { color: #666; }
rect.nuclide { cursor: pointer; }
rect.selected { stroke: #d0f; stroke-width: 2px; vector-effect: non-scaling-stroke; }
#marker { fill: none; stroke: #d0f; stroke-width: 3px; vector-effect: non-scaling-stroke;
          pointer-events: none; }
.legend-entry { cursor: pointer; }
.legend-entry.active rect:first-child { stroke: #d0f; stroke-width: 3px;
                                        vector-effect: non-scaling-stroke; }
)";
  for (int k = 0; k <= static_cast<int>(formats::kLegendEntryCount); ++k) {
    std::string entry = number(k);
    style += "#chart[data-highlight=\"" + entry + "\"] rect.nuclide:not([data-entry=\"" + entry +
             "\"]) { opacity: .12; }\n";
  }
  return style;
}

constexpr std::string_view kPageScript = R"(
(function () {
  'use strict';
  const svg = document.getElementById('chart');
  const info = document.getElementById('info');
  const search = document.getElementById('search');
  const full = { x: 0, y: 0, w: +svg.getAttribute('width'), h: +svg.getAttribute('height') };
  let box = Object.assign({}, full);
  svg.removeAttribute('width');
  svg.removeAttribute('height');

  const cells = new Map();
  const key = (z, n, state) => z + ',' + n + ',' + state;
  for (const el of svg.querySelectorAll('rect.nuclide')) {
    cells.set(key(+el.dataset.z, +el.dataset.n, +el.dataset.state), el);
  }
  const legend = new Map();
  for (const g of svg.querySelectorAll('.legend-entry')) legend.set(g.dataset.entry, g);
  const symbolOf = (z) => (ELEMENTS[z] ? ELEMENTS[z][0] : '?');
  // As written, else ignoring case among the elements; "n" is the neutron
  // only for A = 1, nitrogen otherwise.
  const zOfSymbol = (symbol, mass) => {
    let z = ELEMENTS.findIndex((e) => e[0] === symbol);
    if (z < 0) z = ELEMENTS.findIndex((e, i) => i > 0 && e[0].toLowerCase() === symbol.toLowerCase());
    return z === 0 && mass !== 1 ? 7 : z;
  };
  const nameOf = (el) => {
    const z = +el.dataset.z, n = +el.dataset.n, state = +el.dataset.state;
    return symbolOf(z) + '-' + (z + n) + (state === 0 ? '' : state === 1 ? 'm' : 'm' + state);
  };

  // Text into info, built from nodes so that no chart text is taken as markup.
  function add(parent, tag, text, cls) {
    const node = document.createElement(tag);
    if (text !== undefined) node.textContent = text;
    if (cls) node.className = cls;
    parent.appendChild(node);
    return node;
  }
  function describe(el) {
    info.replaceChildren();
    if (!el) {
      add(info, 'p', 'Point at a nuclide, or type one (Sn-120, 120Sn, sn120, Z=50 N=70).', 'hint');
      return;
    }
    const z = +el.dataset.z, n = +el.dataset.n, state = +el.dataset.state;
    const entry = el.dataset.entry;
    add(info, 'h2', nameOf(el));
    const list = add(info, 'dl');
    const row = (term, value) => {
      add(list, 'dt', term);
      return add(list, 'dd', value);
    };
    row('Element', (ELEMENTS[z] ? ELEMENTS[z][1] : 'unknown') + ' (' + symbolOf(z) + ')');
    row('A', String(z + n));
    row('Z', String(z));
    row('N', String(n));
    row('State', state === 0 ? 'ground state' : state === 1 ? 'isomer' : 'isomer ' + state);
    const legendRow = row('Legend', '');
    const swatch = add(legendRow, 'span', undefined, 'swatch');
    swatch.style.background = el.getAttribute('fill');
    const g = legend.get(entry);
    legendRow.appendChild(document.createTextNode(
      entry === '0' ? 'not assigned' : 'entry ' + entry + ': ' + (g ? g.dataset.text : '')));
    row('Chart text', el.dataset.text !== undefined ? el.dataset.text : '(none)');
  }

  // Cells too small for the drawing's own texts get their mass number and
  // symbol here, shown once zoomed in far enough to read them.
  const cellWidth = cells.size ? +cells.values().next().value.getAttribute('width') : 1;
  if (cellWidth < 39) {
    const ns = 'http://www.w3.org/2000/svg';
    const labels = document.createElementNS(ns, 'g');
    labels.setAttribute('class', 'labels');
    for (const el of cells.values()) {
      if (el.dataset.state !== '0') continue;
      const z = +el.dataset.z, n = +el.dataset.n;
      const x = +el.getAttribute('x') + cellWidth / 2, y = +el.getAttribute('y');
      const rgb = parseInt(el.getAttribute('fill').slice(1), 16);
      const luma = 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
      for (const [text, at] of [[String(z + n), 0.19], [symbolOf(z), 0.97]]) {
        const t = document.createElementNS(ns, 'text');
        t.setAttribute('x', x);
        t.setAttribute('y', y + cellWidth * at);
        t.setAttribute('font-size', cellWidth * 0.2);
        t.setAttribute('text-anchor', 'middle');
        t.setAttribute('fill', luma < 140 ? '#fff' : '#282828');
        t.textContent = text;
        labels.appendChild(t);
      }
    }
    svg.appendChild(labels);
  }
  function apply() {
    svg.setAttribute('viewBox', box.x + ' ' + box.y + ' ' + box.w + ' ' + box.h);
    svg.classList.toggle('zoomed', cellWidth * scale() >= 40);
  }
  // Screen pixels per drawing unit.
  function scale() {
    const r = svg.getBoundingClientRect();
    return Math.min(r.width / box.w, r.height / box.h) || 1;
  }
  function zoom(factor, ux, uy) {
    const w = Math.min(full.w * 2, Math.max(full.w / 200, box.w / factor));
    factor = box.w / w;
    if (ux === undefined) { ux = box.x + box.w / 2; uy = box.y + box.h / 2; }
    box = { x: ux - (ux - box.x) / factor, y: uy - (uy - box.y) / factor,
            w: w, h: box.h / factor };
    apply();
  }
  function toUnits(clientX, clientY) {
    const p = new DOMPoint(clientX, clientY).matrixTransform(svg.getScreenCTM().inverse());
    return [p.x, p.y];
  }
  function centre(el, always) {
    const x = +el.getAttribute('x'), y = +el.getAttribute('y');
    const w = +el.getAttribute('width'), h = +el.getAttribute('height');
    const cellPixels = w * scale();
    if (cellPixels < 48) zoom(48 / cellPixels);
    const inside = x >= box.x && y >= box.y && x + w <= box.x + box.w && y + h <= box.y + box.h;
    if (always || !inside) {
      box.x = x + w / 2 - box.w / 2;
      box.y = y + h / 2 - box.h / 2;
      apply();
    }
  }

  let selected = null;
  let marker = null;
  function select(el, how) {
    if (selected) selected.classList.remove('selected');
    selected = el;
    el.classList.add('selected');
    if (!marker) {
      marker = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
      marker.id = 'marker';
      svg.appendChild(marker);
    }
    for (const a of ['x', 'y', 'width', 'height']) marker.setAttribute(a, el.getAttribute(a));
    describe(el);
    const fragment = '#' + nameOf(el);
    if (location.hash !== fragment) history.replaceState(null, '', fragment);
    if (how === 'centre') centre(el, true);
    else if (how === 'show') centre(el, false);
  }

  // A nuclide as typed: Sn-120, 120Sn, sn120, Sn-120m, Z=50 N=70; or null.
  function parse(text) {
    const t = text.trim();
    let m;
    if ((m = /^z\s*=\s*(\d{1,3})\s*[,;]?\s*n\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[1], n: +m[2], state: 0 };
    }
    if ((m = /^n\s*=\s*(\d{1,3})\s*[,;]?\s*z\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[2], n: +m[1], state: 0 };
    }
    let symbol, mass, isomer;
    if ((m = /^([a-z]{1,2})\s*-?\s*(\d{1,3})\s*(m\d?)?$/i.exec(t))) {
      [symbol, mass, isomer] = [m[1], +m[2], m[3]];
    } else if ((m = /^(\d{1,3})\s*(m\d?)?\s*-?\s*([a-z]{1,2})$/i.exec(t))) {
      [mass, isomer, symbol] = [+m[1], m[2], m[3]];
    } else {
      return null;
    }
    const z = zOfSymbol(symbol, mass);
    if (z < 0 || mass < z) return null;
    const state = !isomer ? 0 : isomer.length > 1 ? +isomer.slice(1) : 1;
    return { z: z, n: mass - z, state: state };
  }
  function find(text) {
    const nuclide = parse(text);
    return nuclide ? cells.get(key(nuclide.z, nuclide.n, nuclide.state)) || null : null;
  }

  function fromFragment() {
    if (location.hash.length < 2) return;
    const el = find(decodeURIComponent(location.hash.slice(1)));
    if (el && el !== selected) select(el, 'centre');
  }

  // Pointer: hover describes, click selects, drag pans, wheel zooms.
  let drag = null;
  svg.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    drag = { x: e.clientX, y: e.clientY, box: Object.assign({}, box), moved: false };
    svg.setPointerCapture(e.pointerId);
  });
  svg.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < 4) return;
    drag.moved = true;
    svg.classList.add('dragging');
    const s = scale();
    box.x = drag.box.x - dx / s;
    box.y = drag.box.y - dy / s;
    apply();
  });
  svg.addEventListener('pointerup', (e) => {
    if (!drag) return;
    const moved = drag.moved;
    drag = null;
    svg.classList.remove('dragging');
    if (moved) return;
    const target = document.elementFromPoint(e.clientX, e.clientY);
    if (!target) return;
    if (target.matches('rect.nuclide')) {
      select(target);
      return;
    }
    const g = target.closest('.legend-entry');
    if (g) {
      const on = svg.dataset.highlight !== g.dataset.entry;
      for (const other of legend.values()) other.classList.remove('active');
      if (on) {
        svg.dataset.highlight = g.dataset.entry;
        g.classList.add('active');
      } else {
        delete svg.dataset.highlight;
      }
    }
  });
  svg.addEventListener('mouseover', (e) => {
    if (!drag && e.target.matches('rect.nuclide')) describe(e.target);
  });
  svg.addEventListener('mouseleave', () => describe(selected));
  svg.addEventListener('wheel', (e) => {
    e.preventDefault();
    const [ux, uy] = toUnits(e.clientX, e.clientY);
    zoom(e.deltaY < 0 ? 1.25 : 0.8, ux, uy);
  }, { passive: false });

  document.getElementById('zoom-in').addEventListener('click', () => zoom(1.25));
  document.getElementById('zoom-out').addEventListener('click', () => zoom(0.8));
  document.getElementById('zoom-reset').addEventListener('click', () => {
    box = Object.assign({}, full);
    apply();
  });
  document.getElementById('find').addEventListener('submit', (e) => {
    e.preventDefault();
    const el = find(search.value);
    search.classList.toggle('notfound', !el);
    if (el) {
      select(el, 'centre');
    } else {
      info.replaceChildren();
      add(info, 'p', 'No nuclide "' + search.value.trim() + '" in this chart.', 'hint');
    }
  });

  const moves = { ArrowRight: [0, 1], ArrowLeft: [0, -1], ArrowUp: [1, 0], ArrowDown: [-1, 0] };
  document.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLInputElement || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === '+' || e.key === '=') { zoom(1.25); e.preventDefault(); return; }
    if (e.key === '-' || e.key === '_') { zoom(0.8); e.preventDefault(); return; }
    const move = moves[e.key];
    if (!move) return;
    e.preventDefault();
    if (!selected) {
      const first = svg.querySelector('rect.nuclide[data-state="0"]');
      if (first) select(first, 'show');
      return;
    }
    // The next ground state that way, over gaps in the chart.
    let z = +selected.dataset.z, n = +selected.dataset.n;
    for (let step = 0; step < 300; ++step) {
      z += move[0];
      n += move[1];
      if (z < 0 || n < 0) return;
      const el = cells.get(key(z, n, 0));
      if (el) { select(el, 'show'); return; }
    }
  });
  window.addEventListener('hashchange', fromFragment);

  apply();
  describe(null);
  fromFragment();
})();
)";

std::string elements_json() {
  std::string json = "[";
  for (int z = 0; z <= kMaxElementZ; ++z) {
    if (z > 0) json += ",";
    json += "[\"" + std::string(element_symbol(z)) + "\",\"" + std::string(element_name(z)) + "\"]";
  }
  return json + "]";
}

}  // namespace

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (byte < 0x20 || byte >= 0x7F) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string chart_svg(const std::vector<NuclideState>& states, const Chart& chart,
                      const ChartLayout& layout) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg_element(states, chart, layout);
}

std::string chart_page(const std::vector<NuclideState>& states, const Chart& chart,
                       const ChartLayout& layout, std::string_view name) {
  std::string title = chart.title.empty() ? std::string(name) : chart.title;
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>" + xml_escaped(title) + " - chartview " + xml_escaped(name) + "</title>\n";
  page += "<style>" + page_style() + "</style>\n</head>\n<body>\n<header>\n";
  page += "<h1>" + xml_escaped(title) + "</h1>\n";
  page +=
      "<form id=\"find\" role=\"search\"><input id=\"search\" type=\"search\" "
      "placeholder=\"Sn-120, 120Sn, Z=50 N=70\" aria-label=\"Find a nuclide\" "
      "autocomplete=\"off\"> <button type=\"submit\">Find</button></form>\n"
      "<button id=\"zoom-in\" type=\"button\" title=\"Zoom in (+)\">+</button>\n"
      "<button id=\"zoom-out\" type=\"button\" title=\"Zoom out (-)\">&#8722;</button>\n"
      "<button id=\"zoom-reset\" type=\"button\" title=\"The whole chart\">Whole chart</button>\n"
      "</header>\n<main>\n<div id=\"view\">\n";
  page += svg_element(states, chart, layout);
  page += "</div>\n<aside id=\"info\" aria-live=\"polite\"></aside>\n</main>\n<script>\n";
  page += "const ELEMENTS = " + elements_json() + ";\n";
  page += kPageScript;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace viewer

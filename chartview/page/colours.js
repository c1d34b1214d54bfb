// Colours: the chart's own, or nine that colour-blind readers tell apart
// (and a grey for the states not assigned), the stable nuclides' black;
// and marks, a shape for each legend entry inside its cells, so that
// colour is not the only carrier (in the corners of a cell an isomer's
// square covers the middle of). The drawing, its legend and the legend
// beside it follow the choice, for the legend shown (the chart's own or a
// colouring's, page.colouring).
ChartPage.colours = function (page) {
  const L = PageLogic;
  const svg = page.svg;
  const chart = page.chart;
  const stable = [];
  for (let i = 0; i < chart.count; ++i) {
    const r = chart.propsOf(i);
    stable.push(r !== undefined && chart.props.stable[r] === 1);
  }
  // The colour-blind palette of the legend shown, the black for the entry
  // of the stable nuclides there; made once a legend.
  const distinctOf = new Map();  // the colouring's name ('' the chart's own) -> its palette
  function distinct() {
    const name = chart.colouring() ? chart.colouring().name : '';
    if (!distinctOf.has(name)) {
      const entries = [];
      for (let i = 0; i < chart.count; ++i) entries.push(chart.entry(i));
      distinctOf.set(name, L.distinctColours(chart.legend().length, L.stableEntry(entries, stable)));
    }
    return distinctOf.get(name);
  }
  const shapes = [
    '', '<circle cx=".5" cy=".5" r=".2"/>', '<rect x=".15" y=".42" width=".7" height=".16"/>',
    '<rect x=".42" y=".15" width=".16" height=".7"/>',
    '<path d="M.1 .8 .2 .9 .9 .2 .8 .1z"/>', '<path d="M.2 .1 .1 .2 .8 .9 .9 .8z"/>',
    '<path d="M.42 .15h.16v.27h.27v.16h-.27v.27h-.16v-.27h-.27v-.16h.27z"/>',
    '<path d="M.5 .15 .85 .8H.15z"/>',
    '<path d="M.5 .5m-.3 0a.3 .3 0 1 0 .6 0a.3 .3 0 1 0 -.6 0zm.14 0a.16 .16 0 1 1 .32 0a.16 .16 0 1 1 -.32 0z" fill-rule="evenodd"/>',
    '<rect x=".3" y=".3" width=".4" height=".4"/>',
  ];
  const palette = document.getElementById('palette');
  const marks = document.getElementById('marks');
  const paletteStyle = document.getElementById('palette-style');
  const defs = document.createElementNS(ChartPage.NS, 'defs');
  svg.insertBefore(defs, svg.firstChild);
  let shown = chart.legend().map((e) => e.colour);  // by legend entry

  function chosen() {
    const which = palette.value;
    const colours = which === 'distinct' ? distinct() : null;
    return chart.legend().map((e) => (colours ? colours[e.entry] : e.colour));
  }
  function paint() {
    const list = chosen();
    shown = list;
    const marked = marks.checked;
    let css = ':root {' + list.map((c, k) => '--entry-' + k + ': ' + c + ';').join(' ') + '}\n';
    let patterns = '';
    // The chart's own colours are the cells' fill attributes: rules (which
    // every cell is matched against) only for other colours or marks.
    const own = !marked && palette.value === 'chart';
    // The shape of entry k in each corner, inside the fifth of the cell
    // that an isomer's square leaves free.
    const corners = (k) => [[-0.02, -0.02], [0.76, -0.02], [-0.02, 0.76], [0.76, 0.76]].map(([x, y]) =>
      '<g transform="translate(' + x + ' ' + y + ') scale(.26)">' + shapes[k] + '</g>').join('');
    const pattern = (id, c, content) => '<pattern id="' + id + '" patternUnits="objectBoundingBox" ' +
      'patternContentUnits="objectBoundingBox" width="1" height="1">' +
      '<rect width="1" height="1" fill="' + c + '"/><g fill="' + L.inkOn(c) + '">' + content +
      '</g></pattern>';
    list.forEach((c, k) => {
      const fill = marked ? 'url(#mark-' + k + ')' : c;
      if (!own) {
        css += '#chart rect.nuclide[data-entry="' + k + '"], #chart .legend-entry[data-entry="' +
          k + '"] rect:first-child { fill: ' + fill + '; }\n';
      }
      if (marked) {
        css += '#chart rect.nuclide.under-isomer[data-entry="' + k + '"] { fill: url(#mark-' + k +
          '-corners); }\n';
      }
      patterns += pattern('mark-' + k, c, shapes[k]) + pattern('mark-' + k + '-corners', c, corners(k));
    });
    paletteStyle.textContent = css;
    defs.innerHTML = patterns;
    for (const s of document.querySelectorAll('#legend-panel .swatch')) {
      s.style.background = marked ? '' : 'var(--entry-' + s.dataset.entry + ')';
      s.replaceChildren();
      if (marked) {
        const k = +s.dataset.entry;
        s.innerHTML = '<svg viewBox="0 0 1 1" width="100%" height="100%" preserveAspectRatio="none">' +
          '<rect width="1" height="1" fill="' + list[k] + '"/><g fill="' + L.inkOn(list[k]) + '">' +
          shapes[k] + '</g></svg>';
      }
    }
    page.panel.refresh();
    page.view.requestRender();
  }

  return Object.assign(ChartPage.handler({
    listen: [[palette, 'change', paint], [marks, 'change', paint]],
  }), {
    paint,
    // The colour of each legend entry as drawn now.
    shown: () => shown,
  });
};

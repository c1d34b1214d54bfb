// chartview's page put together from its parts (the files before this
// one, ChartPage.*): the chart's states built from the data island, the
// view and what is drawn over it, the panel, the selection, and each
// interaction, a handler that can be switched on and off on its own
// (ChartPage.page.hover.disable(), ...). The parts reach each other
// through page; the pure parts are in logic.js (PageLogic).
(function () {
  const parts = ChartPage;
  const data = JSON.parse(document.getElementById('chart-data').textContent);
  const svg = document.getElementById('chart');
  const status = document.getElementById('status');
  // The page made, for a script or a console that switches a part off.
  const page = { svg: svg };
  parts.page = page;
  page.chart = parts.chart(data);
  parts.hairlines(page);
  const chart = page.chart;
  const C = chart.cells;
  // Made in this order, which is the order of what they add to the drawing:
  // the labels, then the hover's mark, then the selection's over it.
  page.view = parts.view(page);
  page.dripLines = parts.dripLines(page);
  page.labels = parts.labels(page);
  page.axes = parts.axes(page);
  page.hover = parts.hover(page);
  const marker = document.createElementNS(parts.NS, 'rect');
  marker.id = 'marker';
  marker.setAttribute('visibility', 'hidden');
  svg.appendChild(marker);
  page.panel = parts.panel(page);
  page.legend = parts.legend(page);
  page.filter = parts.filter(page);
  page.colours = parts.colours(page);
  page.colouring = parts.colouring(page);
  page.save = parts.save(page);
  page.search = parts.search(page);
  page.keys = parts.keys(page);
  page.panZoom = parts.panZoom(page);
  page.zoomButtons = parts.zoomButtons(page);
  page.fragment = parts.fragment(page);
  page.printing = parts.printing(page);

  // ---- The selection: one state, marked, described, in the fragment and
  // said to a screen reader. ----
  let selected = -1;
  page.selected = () => selected;
  // how: 'centre' centres it, 'show' brings it into sight, else the view
  // stays. A state the chart does not draw marks its nuclide's cell.
  page.select = function (i, how) {
    if (selected >= 0) chart.els[selected]?.classList.remove('selected');
    selected = i;
    chart.els[i]?.classList.add('selected');
    chart.place(marker, i);
    page.hover.clear();
    page.panel.show(i);
    if (how === 'centre') page.view.centre(i, true);
    else if (how === 'show') page.view.centre(i, false);
    page.fragment.write();
    page.say(chart.nameOf(i) + ' selected: ' + chart.elementName(C.z[i]) + ', Z ' + C.z[i] +
      ', N ' + C.n[i] + (C.s[i] ? ', isomer' : '') + '; ' + chart.legendText(i) + '.');
  };
  // Whether cell i is dimmed: outside the filter, the set marked or the
  // legend entry highlighted.
  page.dimmed = (i) => !page.filter.passes(i) || page.search.dims(i) || page.legend.dims(i);
  page.say = (text) => {
    status.textContent = text;
  };
  // A click or a tap on the drawing: the cell there is selected; an entry
  // of the drawing's legend highlights its nuclides.
  page.tap = function (x, y) {
    const target = document.elementFromPoint(x, y);
    if (!target) return;
    const i = chart.indexOf(target);
    if (i !== undefined) {
      page.select(i);
      return;
    }
    const g = target.closest('.legend-entry');
    if (g) page.legend.toggle(g.dataset.entry);
  };

  for (const handler of [page.hover, page.panZoom, page.keys, page.search, page.panel, page.legend,
                         page.filter, page.colours, page.colouring, page.dripLines, page.save,
                         page.zoomButtons, page.fragment, page.printing]) {
    handler.enable();
  }
  page.colours.paint();
  page.view.whole();
  page.panel.show(-1);
  page.fragment.read(true);
  // What was unpacked after the page was up: the panel shows the masses
  // too; a choice the browser kept from before (a reload) is taken.
  chart.extra.then(() => {
    page.panel.refresh();
    if (page.colouring.chosen()) page.colouring.show(page.colouring.chosen());
    page.dripLines.update();
  });
  performance.mark('chartview-cells');
  requestAnimationFrame(() => requestAnimationFrame(() => performance.mark('chartview-ready')));
})();

// What the colours say: the chart's own legend (what the host shows), or
// any colouring of the nuclide table with the classes okapix-make-chart
// gives it (chartview worked them out for every cell, chart.recolour). The
// cells, the legend beside the chart, the drawing's own legend and title,
// the palettes and marks, and what is saved follow the choice.
ChartPage.colouring = function (page) {
  const chart = page.chart;
  const svg = page.svg;
  const select = document.getElementById('colouring');
  const add = ChartPage.add;
  // Pixels a character of the bitmap font takes at the drawing's text
  // scale and at its title's (chartview/chart_picture.h).
  const textPitch = 16, titlePitch = 24;
  const padding = 12, gap = 10;

  // The menu: the chart's legend, then the colourings, those of the masses
  // in a group of their own; none without the nuclide table.
  if (!chart.colourings.length) {
    select.hidden = true;
  } else {
    const groups = [add(select, 'optgroup'), add(select, 'optgroup')];
    groups[0].label = 'The nuclide table';
    groups[1].label = 'From the masses';
    for (const c of chart.colourings) {
      const option = add(groups[c.masses ? 1 : 0], 'option', c.title);
      option.value = c.name;
    }
  }

  // The drawing's legend and title as chartview drew them, to draw them
  // again: each text with its place and width.
  const texts = (g) => [...g.querySelectorAll('text')];
  const drawn = (el) => ({ el: el, text: el.textContent, x: +el.getAttribute('x'),
                          width: +el.getAttribute('textLength') });
  const rows = [...svg.querySelectorAll('.legend-entry')].map((g) => {
    const [label, count] = texts(g);
    return { g: g, entry: +g.dataset.entry, swatch: g.querySelector('rect'),
             fill: g.querySelector('rect').getAttribute('fill'),
             label: label && drawn(label), count: count && drawn(count) };
  });
  const titleBlock = svg.querySelector('.title-block');
  // The title is drawn at three times the font's size, the header lines at
  // twice (an untitled chart has no title text).
  const titleTexts = titleBlock ? texts(titleBlock).map(drawn) : [];
  const title = titleTexts.find((t) => +t.el.getAttribute('font-size') > 20);
  const panel = titleBlock && titleBlock.querySelector('rect');
  const panelLeft = panel ? +panel.getAttribute('x') : 0;
  const panelRight = panel ? panelLeft + +panel.getAttribute('width') : 0;
  // How far right the panel may grow for longer texts: to the first cell,
  // legend entry or text of the drawing beside it, else to the drawing's
  // edge; worked out on first use.
  let room = null;
  function roomRight() {
    if (room !== null) return room;
    const top = +panel.getAttribute('y'), bottom = top + +panel.getAttribute('height');
    const C = chart.cells;
    room = chart.layout.width - gap;
    const beside = (x, y0, y1) => {
      if (x >= panelRight && y1 > top && y0 < bottom) room = Math.min(room, x - gap);
    };
    for (let i = 0; i < chart.count; ++i) beside(C.x[i], C.y[i], C.y[i] + C.w[i]);
    for (const el of svg.querySelectorAll('.legend-entry, svg > text')) {
      const b = el.getBBox();
      beside(b.x, b.y, b.y + b.height);
    }
    return room;
  }
  // The panel's right edge: its fill, and its edges (rectangles a unit
  // across) with it.
  const edges = titleBlock ? [...titleBlock.querySelectorAll('rect')].filter((r) => r !== panel) : [];
  function panelTo(right) {
    panel.setAttribute('width', right - panelLeft);
    for (const edge of edges) {
      if (edge.getAttribute('height') === '1') edge.setAttribute('width', right - panelLeft);
      else if (+edge.getAttribute('x') > panelLeft) edge.setAttribute('x', right - 1);
    }
  }

  // A text of the drawing set anew: its width as the bitmap font's, made
  // narrower where it would pass right.
  function put(t, text, pitch, right, alignRight) {
    const width = Math.min(text.length * pitch, Math.max(pitch, right - t.x));
    t.el.textContent = text;
    t.el.setAttribute('textLength', alignRight ? text.length * pitch : width);
    t.el.setAttribute('x', alignRight ? right - text.length * pitch : t.x);
    if (!text) t.el.removeAttribute('textLength');
  }
  // The drawing's legend, counts and title for the legend shown.
  function drawLegend() {
    const shown = chart.colouring();
    const legend = chart.legend();
    const countRight = (r) => r.count.x + r.count.width;
    const widest = Math.max(...legend.map((e) => String(e.count).length)) * textPitch;
    for (const r of rows) {
      const e = legend[r.entry];
      r.g.setAttribute('visibility', e ? 'visible' : 'hidden');
      if (!e) continue;
      r.swatch.setAttribute('fill', shown ? e.colour : r.fill);
      if (r.label) {
        put(r.label, shown ? e.text : r.label.text, textPitch,
          shown ? countRight(r) - widest - gap : Infinity, false);
      }
      if (r.count) put(r.count, String(e.count), textPitch, countRight(r), true);
    }
    // The title says what the colours show; so does a header line that
    // names the colour. The panel grows for them where there is room (and
    // is as drawn again for the chart's own), else they are made narrower.
    if (!panel) return;
    const lines = titleTexts.map((t) => {
      const names = t !== title && /^colour:/i.test(t.text);
      const text = !shown ? t.text : t === title ? shown.title : names ? 'colour: ' + shown.about : t.text;
      return { t: t, text: text, pitch: t === title ? titlePitch : textPitch };
    });
    const needed = Math.max(...lines.map((l) => l.t.x + l.text.length * l.pitch)) + padding;
    const right = needed <= panelRight ? panelRight : Math.max(panelRight, Math.min(needed, roomRight()));
    panelTo(right);
    for (const l of lines) put(l.t, l.text, l.pitch, right - padding, false);
  }

  // The colouring of that name shown ('' the chart's own legend), once the
  // classes are at hand; a promise of it done.
  function show(name) {
    return chart.extra.then(() => {
      chart.recolour(name);
      page.legend.rebuild(chart.legend());
      page.filter.recount();
      drawLegend();
      page.colours.paint();
      const shown = chart.colouring();
      page.say(shown ? 'Coloured by ' + shown.title + '.' : 'Coloured as the chart is.');
    });
  }
  const change = () => show(select.value);

  return Object.assign(ChartPage.handler({ listen: [[select, 'change', change]] }), {
    show,
    // The name of the colouring chosen, '' for the chart's own legend.
    chosen: () => select.value,
  });
};

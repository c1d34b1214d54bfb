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
  const titleRight = panel ? +panel.getAttribute('x') + +panel.getAttribute('width') - padding : 0;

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
    // names the colour.
    for (const t of titleTexts) {
      if (t === title) {
        put(t, shown ? shown.title : t.text, titlePitch, titleRight, false);
      } else {
        const names = /^colour:/i.test(t.text);
        put(t, names && shown ? 'colour: ' + shown.about : t.text, textPitch, titleRight, false);
      }
    }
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

// What is drawn over the chart for each view, layers of the view drawn in
// its frame: the labels inside the cells large enough on screen to read
// them, and the axes at the edges of the view while zoomed in. And the
// drawing's own lines made hairlines once.

// The drawing's lines (the axes, their ticks, the magic numbers' lines),
// rectangles one unit wide, made lines of one pixel at any zoom, so that
// zoomed in they stay lines and become no bars.
ChartPage.hairlines = function (page) {
  for (const r of page.svg.querySelectorAll(':scope > rect[width="1"], :scope > rect[height="1"]')) {
    const x = +r.getAttribute('x'), y = +r.getAttribute('y');
    const w = +r.getAttribute('width'), h = +r.getAttribute('height');
    const line = document.createElementNS(ChartPage.NS, 'line');
    const across = w === 1;  // a line down the drawing, one unit across
    line.setAttribute('x1', across ? x + 0.5 : x);
    line.setAttribute('y1', across ? y : y + 0.5);
    line.setAttribute('x2', across ? x + 0.5 : x + w);
    line.setAttribute('y2', across ? y + h : y + 0.5);
    line.setAttribute('stroke', r.getAttribute('fill'));
    line.setAttribute('class', 'hairline');
    r.replaceWith(line);
  }
};

// Mass number and symbol in every ground state's cell from 40 pixels on,
// then its chart text (from 90) and its half-life (from 120, where no
// isomer mark is in the way and the text does not already say it).
ChartPage.labels = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const C = chart.cells;
  const P = chart.props;
  const group = document.createElementNS(ChartPage.NS, 'g');
  group.setAttribute('class', 'labels');
  page.svg.appendChild(group);
  function label(parent, text, x, y, size, colour, dim) {
    const t = document.createElementNS(ChartPage.NS, 'text');
    if (dim) t.setAttribute('class', 'dim');
    t.setAttribute('x', x);
    t.setAttribute('y', y);
    t.setAttribute('font-size', size);
    t.setAttribute('text-anchor', 'middle');
    t.setAttribute('fill', colour);
    t.textContent = text;
    parent.appendChild(t);
  }
  function draw({ pixels, range }) {
    group.replaceChildren();
    if (pixels < 40) return;
    const w = chart.cellWidth;
    const colours = page.colours.shown();
    const fragment = document.createDocumentFragment();
    for (let z = range.z0; z <= range.z1; ++z) {
      for (let n = range.n0; n <= range.n1; ++n) {
        const i = chart.find(z, n, 0);
        if (i < 0) continue;
        const x = C.x[i] + w / 2, y = C.y[i];
        const ink = L.inkOn(colours[chart.entry(i)]);
        const dim = page.dimmed(i);
        label(fragment, (z + n) + ' ' + chart.symbolOf(z), x, y + w * 0.21, w * 0.17, ink, dim);
        const isomer = chart.find(z, n, 1) >= 0;
        const lines = [];
        if (pixels >= 90 && C.t[i]) lines.push(C.t[i]);
        const r = chart.propsOf(i);
        if (pixels >= 120 && r !== undefined && P.halfLife[r] && !isomer &&
            P.halfLife[r] !== C.t[i]) {
          lines.unshift(P.halfLife[r]);
        }
        // Below the isomer mark, or in the middle of a cell without one.
        const size = w * 0.105;
        let at = isomer ? 0.9 : 0.55;
        for (const line of lines) {
          label(fragment, line, x, y + w * at, size, ink, dim);
          at += 0.15;
        }
      }
    }
    group.appendChild(fragment);
  }
  page.view.addLayer(draw);
  return { draw };
};

// N along the bottom and Z (with the element's symbol) along the left,
// the magic numbers in bold, at steps that leave room between the figures.
ChartPage.axes = function (page) {
  const chart = page.chart;
  const layout = chart.layout;
  const view = document.getElementById('view');
  const axisN = document.getElementById('axis-n');
  const axisZ = document.getElementById('axis-z');
  const magic = new Set([2, 8, 20, 28, 50, 82, 126]);
  function draw({ pixels, range, viewRect: v, ctm, zoomed }) {
    view.classList.toggle('zoomed', zoomed);
    axisN.replaceChildren();
    axisZ.replaceChildren();
    if (!zoomed) return;
    const toScreen = (x, y) => {
      const p = new DOMPoint(x, y).matrixTransform(ctm);
      return [p.x, p.y];
    };
    const step = (minimum) => [1, 2, 5, 10, 20, 50].find((s) => s * pixels >= minimum) || 100;
    const nStep = step(30), zStep = step(16);
    const middle = chart.cellWidth / 2;
    for (let n = Math.ceil(range.n0 / nStep) * nStep; n <= range.n1; n += nStep) {
      const [x] = toScreen(layout.gridX + 1 + (n - layout.minN) * layout.pitch + middle, 0);
      const s = ChartPage.add(axisN, 'span', String(n), magic.has(n) ? 'magic' : '');
      s.style.left = (x - v.left) + 'px';
    }
    for (let z = Math.ceil(range.z0 / zStep) * zStep; z <= range.z1; z += zStep) {
      const [, y] = toScreen(0, layout.gridY + 1 + (layout.maxZ - z) * layout.pitch + middle);
      const s = ChartPage.add(axisZ, 'span', chart.symbolOf(z) + ' ' + z,
        magic.has(z) ? 'magic' : '');
      s.style.top = (y - v.top) + 'px';
    }
  }
  page.view.addLayer(draw);
  return {
    // The pixels the axes cover at the left and bottom edges of the view
    // as last drawn: none while the whole chart is shown.
    covered() {
      const shown = view.classList.contains('zoomed');
      return { left: shown ? axisZ.offsetWidth : 0, bottom: shown ? axisN.offsetHeight : 0 };
    },
  };
};

// The view: the part of the drawing shown (the box, in drawing units), how
// it zooms and moves, and the frame after each change, in which the layers
// (the labels, the axes) are drawn for the new view: everything measured
// first, then changed, so that no layout comes in between. Every change of
// the box goes into the drawing's viewBox at once and into the fragment
// once the view rests.
ChartPage.view = function (page) {
  const L = PageLogic;
  const svg = page.svg;
  const element = document.getElementById('view');
  const chart = page.chart;
  const layout = chart.layout;
  const full = { x: 0, y: 0, w: layout.width, h: layout.height };
  const limits = { minZoom: 0.5, maxZoom: 200 };
  const layers = [];  // draw(geometry) each frame, in the order added
  // A cell brought into sight is made at least this many pixels wide.
  const sightPixels = 48;
  let box = Object.assign({}, full);
  let renderPending = false;
  let pendingCentre = -1;  // the cell the next frame centres
  svg.removeAttribute('width');
  svg.removeAttribute('height');

  // Screen pixels per drawing unit.
  function scale() {
    const r = svg.getBoundingClientRect();
    return Math.min(r.width / box.w, r.height / box.h) || 1;
  }
  function toUnits(clientX, clientY) {
    const p = new DOMPoint(clientX, clientY).matrixTransform(svg.getScreenCTM().inverse());
    return [p.x, p.y];
  }
  function show(next) {
    box = next;
    svg.setAttribute('viewBox', box.x + ' ' + box.y + ' ' + box.w + ' ' + box.h);
    requestRender();
    page.fragment.later();
  }
  function requestRender() {
    if (!renderPending) {
      renderPending = true;
      requestAnimationFrame(render);
    }
  }
  function render() {
    if (pendingCentre >= 0) {
      const i = pendingCentre;
      pendingCentre = -1;
      centre(i, true);
    }
    renderPending = false;
    const viewRect = element.getBoundingClientRect();
    const ctm = svg.getScreenCTM();
    const inverse = ctm.inverse();
    const corner = (x, y) => new DOMPoint(x, y).matrixTransform(inverse);
    const a = corner(viewRect.left, viewRect.top);
    const b = corner(viewRect.right, viewRect.bottom);
    const geometry = {
      pixels: chart.cellWidth * scale(), range: L.gridRange(layout, a.x, a.y, b.x, b.y),
      viewRect: viewRect, ctm: ctm, zoomed: box.w < full.w * 0.8,
    };
    for (const draw of layers) draw(geometry);
  }
  // Zoomed by factor about the point at (drawing units; the middle of the
  // view if none), which stays where it is on screen.
  function zoom(factor, at) {
    show(L.zoomBox(box, factor, at || [box.x + box.w / 2, box.y + box.h / 2], full.w, limits));
  }
  // Brings cell i into sight, large enough to see: centred if always, else
  // only where it is not in sight (under the axes is not in sight). A state
  // the chart does not draw is its nuclide's cell, where there is one.
  function centre(i, always) {
    const C = chart.cells;
    const x = C.x[i], y = C.y[i], w = C.w[i];
    if (!w) return;
    const cellPixels = w * scale();
    if (cellPixels < sightPixels) zoom(sightPixels / cellPixels);
    const covered = page.axes.covered();
    const left = covered.left / scale();
    const bottom = covered.bottom / scale();
    const inside = x >= box.x + left && y >= box.y && x + w <= box.x + box.w &&
                   y + w <= box.y + box.h - bottom;
    if (always || !inside) {
      show({ x: x + w / 2 - box.w / 2, y: y + w / 2 - box.h / 2, w: box.w, h: box.h });
    }
  }
  window.addEventListener('resize', requestRender);

  return {
    scale, toUnits, requestRender, zoom, centre,
    addLayer: (draw) => layers.push(draw),
    box: () => Object.assign({}, box),
    moveTo: (x, y) => show({ x: x, y: y, w: box.w, h: box.h }),
    // The part of the drawing from (x0, y0) to (x1, y1) shown whole.
    showAround: (bounds) => show(L.boxAround(layout, bounds, limits)),
    zoomIn: (at) => zoom(L.zoomStep, at),
    zoomOut: (at) => zoom(1 / L.zoomStep, at),
    whole: () => show(Object.assign({}, full)),
    // { zoom, at } as the fragment says it, and back.
    current: () => L.viewOfBox(layout, box),
    showView: (view) => show(L.boxOfView(layout, view, limits)),
    // A pinch that began as start ({ distance, at, box, scale }) with its
    // fingers now at a and b.
    pinchTo: (start, a, b) =>
      show(L.pinchBox(start, a, b, svg.getBoundingClientRect(), full.w, limits)),
    // On paper (on true) the whole drawing, its axes and legend uncut,
    // whatever part is on screen; back on screen, that part again.
    paper(on) {
      svg.setAttribute('viewBox', on ? [0, 0, full.w, full.h].join(' ') :
        [box.x, box.y, box.w, box.h].join(' '));
    },
    // Cell i centred in the first frame, once the page is laid out (which
    // the script does not wait for at load).
    centreAtFirstFrame(i) {
      pendingCentre = i;
      requestRender();
    },
  };
};

// The toolbar's zoom buttons: in, out, the whole chart.
ChartPage.zoomButtons = function (page) {
  const view = page.view;
  const zoomIn = () => view.zoomIn();
  const zoomOut = () => view.zoomOut();
  const whole = () => view.whole();
  return ChartPage.handler({ listen: [
    [document.getElementById('zoom-in'), 'click', zoomIn],
    [document.getElementById('zoom-out'), 'click', zoomOut],
    [document.getElementById('zoom-reset'), 'click', whole],
  ] });
};

// Printing: the whole chart on the first sheet, then the panel of the
// state selected (not the one pointed at) with the legend. The browser
// says so before and after it prints, and by the print media's query
// (which is what a test that shows the page as printed changes).
ChartPage.printing = function (page) {
  const media = window.matchMedia('print');
  let on = false;
  function paper(now) {
    if (now === on) return;
    on = now;
    page.view.paper(on);
    if (on) {
      page.hover.clear();
      page.panel.show(page.selected());
    }
  }
  const before = () => paper(true);
  const after = () => paper(false);
  return ChartPage.handler({
    listen: [[window, 'beforeprint', before], [window, 'afterprint', after],
             [media, 'change', (e) => paper(e.matches)]],
    stop: after,
  });
};

// Hover: the cell under the mouse is marked and described in the panel,
// unannounced; leaving it shows the selection again. Only a move of the
// pointer itself counts, not the chart moving under a pointer at rest
// (after a search, a key, a zoom), nor a move that pans or pinches.
ChartPage.hover = function (page) {
  const svg = page.svg;
  const chart = page.chart;
  const mark = document.createElementNS(ChartPage.NS, 'rect');
  mark.id = 'hover';
  mark.setAttribute('visibility', 'hidden');
  svg.appendChild(mark);
  let hovered = -1;
  let lastMove = null;  // [x, y] on screen of the last move that counted

  function set(i) {
    if (i === hovered) return;
    hovered = i;
    chart.place(mark, i);
    page.panel.show(i >= 0 ? i : page.selected());
  }
  function move(e) {
    if (e.pointerType !== 'mouse' || page.panZoom.busy()) return;
    if (lastMove && lastMove[0] === e.clientX && lastMove[1] === e.clientY) return;
    lastMove = [e.clientX, e.clientY];
    const i = chart.indexOf(e.target);
    set(i === undefined ? -1 : i);
  }
  function leave(e) {
    if (e.pointerType === 'mouse') {
      lastMove = null;
      set(-1);
    }
  }

  return Object.assign(ChartPage.handler({
    listen: [[svg, 'pointermove', move], [svg, 'pointerleave', leave]],
    stop() {
      lastMove = null;
      set(-1);
    },
  }), {
    // The cell pointed at, or -1.
    current: () => hovered,
    // No cell pointed at any more, without a word to the panel (a
    // selection, which describes its own).
    clear() {
      hovered = -1;
      chart.place(mark, -1);
    },
  });
};

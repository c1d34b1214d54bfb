// The drip lines, switched on and off by their box: outlines where the
// separation energies turn negative, by the last bound nuclide of each row
// (the neutron drip line, S(n) and S(2n): down its right side) and of each
// column (the proton drip line, S(p) and S(2p): over its top); a light
// edge under a dark line, so that it shows on every colour. chartview found
// the last bound nuclides (nuclides/masses.h); they are drawn once, over
// the cells and under the labels, the first time the box is ticked.
ChartPage.dripLines = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const C = chart.cells;
  const box = document.getElementById('drip-lines');
  const group = document.createElementNS(ChartPage.NS, 'g');
  group.id = 'drip';
  group.setAttribute('visibility', 'hidden');
  group.setAttribute('fill', 'none');
  group.setAttribute('pointer-events', 'none');
  const cells = document.getElementById('cells');
  if (cells) cells.parentNode.insertBefore(group, cells.nextSibling);
  else page.svg.appendChild(group);
  if (!chart.props) box.closest('label').hidden = true;

  // bit, along the rows or the columns
  const lines = [[1, true], [2, false]];
  let made = false;
  function make() {
    made = true;
    const marks = lines.map(() => []);
    for (let i = 0; i < chart.count; ++i) {
      if (C.s[i] !== 0) continue;
      const bits = chart.dripOf(i);
      lines.forEach(([bit], k) => {
        if (bits & bit) marks[k].push({ z: C.z[i], n: C.n[i] });
      });
    }
    const cellBox = (z, n) => {
      const i = chart.find(z, n, 0);
      return { x: C.x[i], y: C.y[i], w: C.w[i] };
    };
    lines.forEach(([bit, alongRows], k) => {
      const d = L.dripPath(marks[k], cellBox, alongRows);
      if (!d) return;
      for (const [colour, width] of [['#fff', 4.5], ['#000', 2]]) {
        const path = document.createElementNS(ChartPage.NS, 'path');
        path.setAttribute('d', d);
        path.setAttribute('stroke', colour);
        path.setAttribute('stroke-width', width);
        path.setAttribute('vector-effect', 'non-scaling-stroke');
        path.setAttribute('stroke-linejoin', 'round');
        path.dataset.line = bit;
        group.appendChild(path);
      }
    });
  }
  // As the box says, once the lines are at hand.
  function update() {
    return chart.extra.then(() => {
      if (box.checked && !made) make();
      group.setAttribute('visibility', box.checked ? 'visible' : 'hidden');
    });
  }

  return Object.assign(ChartPage.handler({ listen: [[box, 'change', update]] }), { update });
};

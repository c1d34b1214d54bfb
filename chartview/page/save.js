// Saving what is on screen, made in the page (nothing is fetched): the
// view as SVG or as PNG, and the chart's states as CSV.
ChartPage.save = function (page) {
  const L = PageLogic;
  const svg = page.svg;
  const chart = page.chart;
  const C = chart.cells;
  const P = chart.props;
  const view = document.getElementById('view');
  const name = chart.data.name || 'chart';

  function download(blob, fileName) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = fileName;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  function baseName() {
    const selected = page.selected();
    return name + (selected >= 0 ? '-' + chart.nameOf(selected) : '');
  }
  // The part of the drawing in view, in drawing units, and its size on screen.
  function shownBox() {
    const r = view.getBoundingClientRect();
    const [x0, y0] = page.view.toUnits(r.left, r.top);
    const [x1, y1] = page.view.toUnits(r.right, r.bottom);
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0, width: Math.round(r.width),
             height: Math.round(r.height) };
  }
  // The drawing as on screen: the same part, colours, marks, highlight,
  // labels and selection, styles written into the elements.
  function viewSvg() {
    const shown = shownBox();
    const copy = svg.cloneNode(true);
    copy.setAttribute('viewBox', [shown.x, shown.y, shown.w, shown.h].join(' '));
    copy.setAttribute('width', shown.width);
    copy.setAttribute('height', shown.height);
    copy.removeAttribute('class');
    copy.removeAttribute('data-highlight');
    const originals = svg.querySelectorAll('rect, text, line');
    const copies = copy.querySelectorAll('rect, text, line');
    const scale = page.view.scale();
    originals.forEach((el, k) => {
      const style = getComputedStyle(el);
      const c = copies[k];
      if (style.display === 'none' || el.closest('defs')) return;
      c.setAttribute('fill', style.fill);
      if (style.opacity !== '1') c.setAttribute('opacity', style.opacity);
      if (style.stroke !== 'none') {
        c.setAttribute('stroke', style.stroke);
        c.setAttribute('stroke-width', parseFloat(style.strokeWidth) / scale);
      }
      c.removeAttribute('class');
    });
    for (const hidden of copy.querySelectorAll('#hover, [visibility="hidden"]')) hidden.remove();
    const text = '<?xml version="1.0" encoding="UTF-8"?>\n' +
      new XMLSerializer().serializeToString(copy) + '\n';
    return { text: text, width: shown.width, height: shown.height };
  }
  function saveSvg() {
    download(new Blob([viewSvg().text], { type: 'image/svg+xml' }), baseName() + '.svg');
  }
  function savePng() {
    const drawing = viewSvg();
    const url = URL.createObjectURL(new Blob([drawing.text], { type: 'image/svg+xml' }));
    const image = new Image();
    image.onload = () => {
      const ratio = Math.max(1, Math.min(4, window.devicePixelRatio || 1));
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(drawing.width * ratio);
      canvas.height = Math.round(drawing.height * ratio);
      const context = canvas.getContext('2d');
      context.fillStyle = '#e8e8e8';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => download(blob, baseName() + '.png'), 'image/png');
    };
    image.src = url;
  }
  // The columns of the nuclide table's properties, after the chart's own:
  // numbers in columns of their own (a value, its uncertainty, its unit, and
  // whether it is estimated, where there is a value), texts as the panel
  // shows them, the decay modes as the table writes them.
  const units = chart.data.timeUnits || {};
  const rows = new Map();  // row of P -> its values as numbers, made on first use
  function numbers(r) {
    if (!rows.has(r)) {
      const half = L.measured(P.halfLife[r]);
      rows.set(r, { half: half, seconds: L.seconds(half, units), mass: L.measured(P.massExcess[r]),
                    excitation: L.measured(P.excitation[r]), abundance: L.measured(P.abundance[r]) });
    }
    return rows.get(r);
  }
  const text = (field) => (r) => P[field][r];
  const part = (value, key) => (r) => numbers(r)[value][key];
  // Whether the value of field is estimated, where there is one.
  const estimated = (field, value) => (r) =>
    (value(r) === null || value(r) === '' ? null : P[field][r] ? 1 : 0);
  const columns = !P ? [] : [
    { title: 'half-life', value: text('halfLife') },
    { title: 'half-life (s)', value: (r) => numbers(r).seconds },
    { title: 'half-life value', value: part('half', 'value') },
    { title: 'half-life uncertainty', value: part('half', 'uncertainty') },
    { title: 'half-life unit', value: part('half', 'unit') },
    { title: 'half-life limit', value: part('half', 'relation') },
    { title: 'half-life estimated', value: estimated('halfLifeEstimated', part('half', 'value')) },
    { title: 'spin and parity', value: text('spin') },
    { title: 'spin and parity estimated', value: estimated('spinEstimated', text('spin')) },
    { title: 'decay modes', value: text('decay') },
    { title: 'mass excess (keV)', value: part('mass', 'value') },
    { title: 'mass excess uncertainty (keV)', value: part('mass', 'uncertainty') },
    { title: 'mass excess estimated', value: estimated('massExcessEstimated', part('mass', 'value')) },
    // What follows from the masses goes here (massColumns).
    { title: 'excitation energy (keV)', value: part('excitation', 'value') },
    { title: 'excitation energy uncertainty (keV)', value: part('excitation', 'uncertainty') },
    { title: 'excitation energy estimated',
      value: estimated('excitationEstimated', part('excitation', 'value')) },
    { title: 'abundance (%)', value: part('abundance', 'value') },
    { title: 'abundance uncertainty (%)', value: part('abundance', 'uncertainty') },
    { title: 'discovery year', value: text('year') },
  ];
  // What follows from the masses of each ground state (extra, unpacked:
  // B/A, S(n), S(p), ... in keV), each quantity a value, an uncertainty and
  // an estimated column; empty for an isomer and where there is no value.
  function massColumns(extra) {
    if (!P || !extra) return [];
    const mass = (q) => (r) => L.massValue(extra.values[q][r]);
    const number = (text) => (text === undefined ? null : Number(text));
    return extra.labels.flatMap((label, q) => {
      const of = mass(q);
      return [
        { title: label + ' (keV)', value: (r) => (of(r) ? number(of(r).value) : null) },
        { title: label + ' uncertainty (keV)',
          value: (r) => (of(r) ? number(of(r).uncertainty) : null) },
        { title: label + ' estimated', value: (r) => (of(r) ? (of(r).estimated ? 1 : 0) : null) },
      ];
    });
  }
  // One line a state drawn (that the filter leaves), numbers as numbers;
  // coloured by a colouring of the nuclide table, each state's class in it
  // and the class's text last (0 and "no value" for none).
  function saveCsv() {
    chart.extra.then((extra) => {
      const masses = massColumns(extra);
      const at = columns.findIndex((f) => f.title === 'mass excess estimated') + 1;
      const all = columns.slice(0, at).concat(masses, columns.slice(at));
      const fields = ['Z', 'N', 'A', 'state', 'name', 'legend', 'legend text', 'chart text'];
      const shown = chart.colouring();
      const classes = shown ? [shown.title + ' class', shown.title + ' class text'] : [];
      let csv = L.csvLine(fields.concat(all.map((f) => f.title), classes));
      for (let i = 0; i < chart.count; ++i) {
        if (!page.filter.passes(i)) continue;
        const row = [C.z[i], C.n[i], C.z[i] + C.n[i], C.s[i], chart.nameOf(i), C.e[i],
                     C.e[i] === 0 ? '' : chart.ownLegendOf(C.e[i]).text, C.t[i]];
        const r = chart.propsOf(i);
        for (const f of all) row.push(r === undefined ? null : f.value(r));
        if (shown) row.push(chart.entry(i), chart.legendOf(chart.entry(i)).text);
        csv += L.csvLine(row);
      }
      download(new Blob([csv], { type: 'text/csv' }), name + '.csv');
    });
  }

  return ChartPage.handler({ listen: [
    [document.getElementById('save-svg'), 'click', saveSvg],
    [document.getElementById('save-png'), 'click', savePng],
    [document.getElementById('save-csv'), 'click', saveCsv],
  ] });
};

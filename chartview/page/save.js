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
    const originals = svg.querySelectorAll('rect, text');
    const copies = copy.querySelectorAll('rect, text');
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
  // The columns of the nuclide table's properties, after the chart's own.
  const plain = (field) => (r) => (P[field] && P[field][r] !== null ? P[field][r] : '');
  const columns = !P ? [] : [
    { title: 'half-life', value: plain('halfLife') },
    { title: 'spin and parity', value: plain('spin') },
    { title: 'decay modes', value: plain('decay') },
    { title: 'mass excess', value: plain('massExcess') },
    { title: 'excitation energy', value: plain('excitation') },
    { title: 'abundance', value: plain('abundance') },
    { title: 'discovery year', value: plain('year') },
  ];
  // The quantities of the masses of a ground state, after the table's
  // properties: as the panel shows them, "(estimated)" after an estimate;
  // empty for an isomer.
  function massFields(i, extra) {
    const masses = chart.massesOf(i);
    if (!masses) return extra ? extra.labels.map(() => '') : [];
    return masses.map((m) => !m.value ? '' :
      L.massText(m.value) + (m.value.estimated ? ' (estimated)' : ''));
  }
  function saveCsv() {
    chart.extra.then((extra) => {
      const fields = ['Z', 'N', 'A', 'state', 'name', 'legend', 'legend text', 'chart text'];
      let csv = L.csvLine(fields.concat(columns.map((f) => f.title), extra ? extra.labels : []));
      for (let i = 0; i < chart.count; ++i) {
        const row = [C.z[i], C.n[i], C.z[i] + C.n[i], C.s[i], chart.nameOf(i), C.e[i],
                     C.e[i] === 0 ? '' : chart.ownLegendOf(C.e[i]).text, C.t[i]];
        const r = chart.propsOf(i);
        for (const f of columns) row.push(r === undefined ? '' : f.value(r));
        csv += L.csvLine(row.concat(massFields(i, extra)));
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

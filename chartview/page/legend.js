// The legend beside the chart, an entry a button with its colour and its
// count of states; a click on one (or on an entry of the drawing's own
// legend, page.tap) highlights the entry's nuclides by dimming the rest,
// a second click ends it.
ChartPage.legend = function (page) {
  const add = ChartPage.add;
  const svg = page.svg;
  const list = document.querySelector('#legend-panel ul');
  const buttons = new Map();  // entry, as text -> its button
  // A button for each entry of a legend ([{ entry, text, count }], the
  // states not assigned at 0): the entries from 1 on, then those.
  function build(entries) {
    list.replaceChildren();
    buttons.clear();
    for (const entry of [...entries.slice(1), entries[0]]) {
      const li = add(list, 'li');
      const b = add(li, 'button');
      b.type = 'button';
      b.setAttribute('aria-pressed', 'false');
      b.dataset.entry = entry.entry;
      ChartPage.swatch(b, entry.entry);
      add(b, 'span', entry.text);
      const count = add(b, 'span', String(entry.count), 'count');
      count.dataset.total = entry.count;
      buttons.set(String(entry.entry), b);
    }
  }
  build(page.chart.legend());
  // The rule of the highlight, there only while one is on.
  const style = document.createElement('style');
  document.head.appendChild(style);

  // The highlight of entry (as text) on, or off where it is on.
  function toggle(entry) {
    const on = svg.dataset.highlight !== entry;
    for (const g of svg.querySelectorAll('.legend-entry')) {
      g.classList.toggle('active', on && g.dataset.entry === entry);
    }
    for (const [k, b] of buttons) b.setAttribute('aria-pressed', String(on && k === entry));
    if (on) svg.dataset.highlight = entry;
    else delete svg.dataset.highlight;
    style.textContent = on ? '#chart[data-highlight] rect.nuclide:not([data-entry="' +
      entry + '"]) { opacity: .12; }' : '';
    page.view.requestRender();
  }
  function click(e) {
    const b = e.target.closest('button');
    if (b && list.contains(b)) toggle(b.dataset.entry);
  }

  // The counts of each entry: how many of its states remain (by entry,
  // "12/254"), or, for null, how many there are.
  function showCounts(counts) {
    for (const [k, b] of buttons) {
      const count = b.querySelector('.count');
      const total = count.dataset.total;
      count.textContent = counts ? counts[+k] + '/' + total : total;
      count.title = counts ? counts[+k] + ' of ' + total + ' left by the filter' : '';
    }
  }

  return Object.assign(ChartPage.handler({ listen: [[list, 'click', click]] }), {
    toggle, showCounts,
    // The buttons of another legend (a colouring's), any highlight ended.
    rebuild(entries) {
      if (svg.dataset.highlight !== undefined) toggle(svg.dataset.highlight);
      build(entries);
    },
    // Whether cell i is dimmed by a highlight of another entry.
    dims: (i) => svg.dataset.highlight !== undefined &&
      svg.dataset.highlight !== String(page.chart.entry(i)),
  });
};

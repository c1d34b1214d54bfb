// The search box: a nuclide in any of its forms is selected and centred
// (a state of the table that the chart does not draw, on its nuclide's
// cell); an element, a row, a column or a mass number ("U", "Z=50",
// "N=82", "A=100") is marked, the rest of the chart dimmed, and shown
// whole, until a button beside the box (or the next search) ends it; else,
// with notes, the entries holding the words typed are listed in the panel
// (a few at a time, panel.showFound).
// What is not found is said, in the panel and to a screen reader.
ChartPage.search = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const C = chart.cells;
  const svg = page.svg;
  const form = document.getElementById('find');
  const input = document.getElementById('search');
  // The set marked, named on the button that ends the mark.
  const unmark = document.createElement('button');
  unmark.type = 'button';
  unmark.id = 'unmark';
  unmark.hidden = true;
  form.after(unmark);
  const marked = new Set();  // the cells of the set marked

  function clearMark() {
    for (const i of marked) chart.els[i].classList.remove('in-set');
    marked.clear();
    if (svg.dataset.set !== undefined) page.view.requestRender();
    delete svg.dataset.set;
    unmark.hidden = true;
  }
  // The set's cells marked and shown whole; false where the chart has none.
  function mark(set) {
    clearMark();
    const cells = [];
    for (let i = 0; i < chart.count; ++i) {
      if (L.inSet(set, C.z[i], C.n[i])) cells.push(i);
    }
    if (!cells.length) return false;
    const bounds = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
    for (const i of cells) {
      chart.els[i].classList.add('in-set');
      bounds.x0 = Math.min(bounds.x0, C.x[i]);
      bounds.y0 = Math.min(bounds.y0, C.y[i]);
      bounds.x1 = Math.max(bounds.x1, C.x[i] + C.w[i]);
      bounds.y1 = Math.max(bounds.y1, C.y[i] + C.w[i]);
    }
    for (const i of cells) marked.add(i);
    const name = L.setName(set, chart.elements);
    svg.dataset.set = name;
    unmark.textContent = name + ' ×';
    unmark.title = 'Mark no more: every nuclide as before';
    unmark.setAttribute('aria-label', 'Unmark ' + name);
    unmark.hidden = false;
    page.view.showAround(bounds);
    // The nuclides of the set, ground state first, each once.
    const nuclides = cells.filter((i) => C.s[i] === 0 || chart.find(C.z[i], C.n[i], 0) < 0);
    page.panel.showSet(name, nuclides);
    page.say(name + ': ' + nuclides.length + (nuclides.length === 1 ? ' nuclide' : ' nuclides') +
      ' marked.');
    return true;
  }

  function submit(e) {
    e.preventDefault();
    const text = input.value.trim();
    const asked = L.parseSearch(text, chart.elements);
    const nuclide = asked && asked.nuclide;
    const i = nuclide ? chart.stateAt(nuclide.z, nuclide.n, nuclide.state) : -1;
    input.classList.remove('notfound');
    if (i >= 0) {
      clearMark();
      page.select(i, 'centre');
      return;
    }
    if (asked && asked.set && mark(asked.set)) return;
    input.classList.add('notfound');
    if (!asked && chart.notes && text !== '') {
      const first = page.panel.showFound(text);
      const count = first.found.length;
      if (count) {
        input.classList.remove('notfound');
        page.say(first.next < 0 ? count + (count === 1 ? ' note entry' : ' note entries') + ' found.' :
          'The first ' + count + ' note entries found; more hold it.');
        return;
      }
    }
    const what = asked && asked.set ? 'nuclide with ' + L.setName(asked.set, chart.elements) :
      'nuclide "' + text + '"';
    const none = 'No ' + what + ' in this chart' +
      (chart.notes && !asked ? ', and no note with it.' : '.');
    page.panel.showHint(none);
    page.say(none);
  }
  function unmarkClicked() {
    clearMark();
    page.say('Every nuclide shown as before.');
  }
  // Switched off, the box and its button are too: a form left to itself
  // would leave the page.
  const usable = (on) => {
    for (const el of form.elements) el.disabled = !on;
  };

  return Object.assign(ChartPage.handler({
    listen: [[form, 'submit', submit], [unmark, 'click', unmarkClicked]],
    start: () => usable(true),
    stop: () => usable(false),
  }), {
    // Whether cell i is dimmed by the mark of a set it is not in.
    dims: (i) => marked.size > 0 && !marked.has(i),
  });
};

// The keys: the arrows move the selection along N and Z, m to the next
// state of the nuclide (drawn or only in the table), d to where most of its
// decays end, p to its first parent, + and - zoom, ? shows the list of keys
// (also its button). The boxes typed into (the search, the filter's) and
// the lists take their own keys; Esc leaves them. (A focused button or
// checkbox leaves the page's keys working.)
ChartPage.keys = function (page) {
  const L = PageLogic;
  const chart = page.chart;
  const C = chart.cells;
  const dialog = document.getElementById('keys');
  // Whether an element takes the keys typed for itself.
  const typedInto = (el) => el instanceof HTMLSelectElement || el instanceof HTMLTextAreaElement ||
    (el instanceof HTMLInputElement && !['checkbox', 'radio', 'button', 'submit', 'reset']
      .includes(el.type));
  // [dZ, dN] of a step each way.
  const moves = { ArrowRight: [0, 1], ArrowLeft: [0, -1], ArrowUp: [1, 0], ArrowDown: [-1, 0] };

  function showKeys() {
    if (!dialog.open) dialog.showModal();
  }
  // The state key k leads to from the selected state i, or -1.
  function related(k, i) {
    if (k === 'm') {
      const all = chart.statesOf(C.z[i], C.n[i]);
      return all[(all.indexOf(i) + 1) % all.length];
    }
    if (k === 'd') return chart.mainDaughter(i);
    const ps = chart.parents(i);
    return ps.length ? ps[0].from : -1;
  }
  function key(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (typedInto(e.target)) {
      if (e.key === 'Escape') {
        e.target.blur();
        e.preventDefault();
      }
      return;
    }
    if (dialog.open) return;
    if (e.key === '?') {
      showKeys();
      e.preventDefault();
      return;
    }
    if (e.key === '+' || e.key === '=') {
      page.view.zoomIn();
      e.preventDefault();
      return;
    }
    if (e.key === '-' || e.key === '_') {
      page.view.zoomOut();
      e.preventDefault();
      return;
    }
    const selected = page.selected();
    if (e.key === 'm' || e.key === 'd' || e.key === 'p') {
      if (selected < 0) return;
      e.preventDefault();
      const to = related(e.key, selected);
      if (to >= 0 && to !== selected) page.select(to, 'show');
      return;
    }
    const move = moves[e.key];
    if (!move) return;
    e.preventDefault();
    if (selected < 0) {
      const first = C.s.indexOf(0);
      if (first >= 0) page.select(first, 'show');
      return;
    }
    // The next ground state that way, over gaps in the chart.
    const to = L.nextAlong(C.z[selected], C.n[selected], move, (z, n) => chart.find(z, n, 0));
    if (to >= 0) page.select(to, 'show');
  }

  return ChartPage.handler({ listen: [
    [document, 'keydown', key],
    [document.getElementById('show-keys'), 'click', showKeys],
  ] });
};

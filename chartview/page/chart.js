// The chart's states: the cells built once from the data island, one rect
// a drawn state in slot order, and what is known of each (its name and
// legend entry, the properties of the nuclide table, the daughters of its
// decay modes, its parents, the notes, the quantities of its masses and
// the drip lines it ends). The other parts ask by index: the cells first
// (0 to count - 1), then the states of the nuclide table that the chart
// does not draw (a second isomer, an isomer on a chart of ground states),
// each of which stands on its nuclide's cell where the chart draws one (its
// x, y, w and els are that cell's; w is 0 where none). The legend shown is
// the chart's own or that of a colouring of the nuclide table (recolour),
// whose classes chartview worked out as okapix-make-chart does.
ChartPage.chart = function (data) {
  const L = PageLogic;
  const elements = data.elements;
  const layout = data.layout;
  // The legend shown, entries 0 (the states without a class) to 9 by
  // number, and each cell's entry in it: the chart's own, unless recolour
  // chose another.
  let shownLegend = data.legend;
  let shownOf = null;  // a digit a cell, the classes of the colouring shown
  let shownColouring = null;
  const symbolOf = (z) => (elements[z] ? elements[z][0] : '?');
  const elementName = (z) => (elements[z] ? elements[z][1] : 'unknown element');
  const key = (z, n, state) => z + ',' + n + ',' + state;

  // ---- The cells. ----
  const C = data.cells;
  const count = C.z.length;
  const cellAt = new Map();  // key -> index
  const els = new Array(count);
  const indexOf = new Map();  // element -> index
  function nameOf(i) {
    return L.nuclideName(elements, C.z[i], C.n[i], C.s[i]);
  }
  // The entry of cell i in the legend shown; -1 for a state not drawn.
  function entry(i) {
    if (i >= count) return -1;
    return shownOf === null ? C.e[i] : shownOf.charCodeAt(i) - 48;
  }
  function legendText(i) {
    if (i >= count) return 'not drawn on this chart';
    const e = entry(i);
    return e === 0 ? shownLegend[0].text : shownLegend[e].text;
  }
  function tooltip(i) {
    let t = nameOf(i) + ' (' + elementName(C.z[i]) + '), Z = ' + C.z[i] + ', N = ' + C.n[i] +
      ', ' + (C.s[i] === 0 ? 'ground state' : 'isomer') + '; legend: ' + legendText(i);
    if (C.t[i] !== null) t += '; text: ' + C.t[i];
    return t;
  }
  {
    const group = document.getElementById('cells');
    const fragment = document.createDocumentFragment();
    for (let i = 0; i < count; ++i) {
      const el = document.createElementNS(ChartPage.NS, 'rect');
      el.setAttribute('class', 'nuclide');
      el.setAttribute('x', C.x[i]);
      el.setAttribute('y', C.y[i]);
      el.setAttribute('width', C.w[i]);
      el.setAttribute('height', C.w[i]);
      el.setAttribute('fill', shownLegend[C.e[i]].colour);
      el.setAttribute('data-z', C.z[i]);
      el.setAttribute('data-n', C.n[i]);
      el.setAttribute('data-state', C.s[i]);
      el.setAttribute('data-entry', C.e[i]);
      if (C.t[i] !== null) el.setAttribute('data-text', C.t[i]);
      const title = document.createElementNS(ChartPage.NS, 'title');
      title.textContent = tooltip(i);
      el.appendChild(title);
      fragment.appendChild(el);
      els[i] = el;
      indexOf.set(el, i);
      cellAt.set(key(C.z[i], C.n[i], C.s[i]), i);
    }
    group.appendChild(fragment);
    // A ground state whose middle an isomer's square covers.
    for (let i = 0; i < count; ++i) {
      const ground = C.s[i] > 0 ? cellAt.get(key(C.z[i], C.n[i], 0)) : undefined;
      if (ground !== undefined) els[ground].classList.add('under-isomer');
    }
  }
  // The cell of a state, or -1 where the chart does not draw it.
  function find(z, n, state) {
    const i = cellAt.get(key(z, n, state));
    return i === undefined ? -1 : i;
  }
  // A mark over cell i (the selection's, the hover's; for a state not
  // drawn, its nuclide's cell), hidden for -1 and where there is none.
  function place(rect, i) {
    if (i < 0 || !C.w[i]) {
      rect.setAttribute('visibility', 'hidden');
      return;
    }
    rect.setAttribute('x', C.x[i]);
    rect.setAttribute('y', C.y[i]);
    rect.setAttribute('width', C.w[i]);
    rect.setAttribute('height', C.w[i]);
    rect.setAttribute('visibility', 'visible');
  }

  // ---- What is known of each state: properties, decays, notes. ----
  const P = data.props;  // null without the table of nuclide properties
  const propsOf = new Map();  // index -> row of P
  const tableAt = new Map();  // key -> index of a state of the table the chart does not draw
  // The decay branches of each state (nuclides::BranchRole: 0 a mode of its
  // own, 1 a total whose parts end elsewhere, 2 a delayed emission, 3 a
  // share of electron capture or beta+, 4 what the total leaves to itself),
  // each named, with its daughter where it ends at one (0, 2 and 4).
  const roles = { mode: 0, total: 1, delayed: 2, share: 3, remainder: 4 };
  if (P) {
    const labels = new Map();  // the table's name of a mode -> its label
    const labelOf = (mode) => {
      if (!labels.has(mode)) labels.set(mode, L.modeLabel(mode));
      return labels.get(mode);
    };
    P.modes = P.modes.map((modes) => modes.map(([mode, intensity, role = roles.mode]) => {
      const label = labelOf(mode);
      return { mode: mode, label: label, intensity: intensity, role: role,
               text: label + (role === roles.remainder ? ' only ' : ' ') + intensity };
    }));
    for (let r = 0; r < P.z.length; ++r) {
      const k = key(P.z[r], P.n[r], P.s[r]);
      let i = find(P.z[r], P.n[r], P.s[r]);
      if (i < 0) {
        // On its nuclide's cell: the ground state's, else the first drawn.
        let on = -1;
        for (let s = 0; s < 10 && on < 0; ++s) on = find(P.z[r], P.n[r], s);
        i = C.z.length;
        C.z.push(P.z[r]);
        C.n.push(P.n[r]);
        C.s.push(P.s[r]);
        C.e.push(-1);
        C.t.push(null);
        C.x.push(on < 0 ? 0 : C.x[on]);
        C.y.push(on < 0 ? 0 : C.y[on]);
        C.w.push(on < 0 ? 0 : C.w[on]);
        els.push(on < 0 ? null : els[on]);
        tableAt.set(k, i);
      }
      propsOf.set(i, r);
    }
  }
  // The state, drawn or only in the table, or -1 where neither has it.
  function stateAt(z, n, state) {
    const i = find(z, n, state);
    if (i >= 0) return i;
    const j = tableAt.get(key(z, n, state));
    return j === undefined ? -1 : j;
  }
  // Every state of a nuclide, drawn or only in the table, ground state first.
  function statesOf(z, n) {
    const found = [];
    for (let s = 0; s < 10; ++s) {
      const i = stateAt(z, n, s);
      if (i >= 0) found.push(i);
    }
    return found;
  }
  function modesOf(i) {
    const r = propsOf.get(i);
    return r === undefined ? [] : P.modes[r];
  }
  // The daughter of each decay branch of state i: [{ mode, daughter, to }]
  // with to the index of the daughter (-1 where the table has none, and for
  // a total or a share, which end at their parts' and their total's).
  const daughterOf = L.daughterFinder(elements);
  function daughters(i) {
    return modesOf(i).map((m) => {
      const ends = m.role !== roles.total && m.role !== roles.share;
      const d = ends ? daughterOf(m.mode, C.z[i], C.n[i], C.s[i]) : null;
      return { mode: m, daughter: d, to: d ? stateAt(d.z, d.n, d.state) : -1 };
    });
  }
  // The branch most decays of state i end by ({ mode, daughter, to }), or
  // null; a stable state (whose modes, if the table lists any, were never
  // seen) has none.
  function mainBranch(i) {
    const r = propsOf.get(i);
    if (r === undefined || P.mainBranch[r] < 0 || P.stable[r]) return null;
    return daughters(i)[P.mainBranch[r]];
  }
  // Where most decays of state i end, or -1.
  function mainDaughter(i) {
    const b = mainBranch(i);
    return b ? b.to : -1;
  }
  let parentsOf = null;  // index -> [{ from, mode }], made on first use
  // The states of the table that decay to state i, each once, by the first
  // of its branches that ends there.
  function parents(i) {
    if (!parentsOf) {
      parentsOf = new Map();
      for (const [from, r] of propsOf) {
        if (P.stable[r]) continue;
        for (const d of daughters(from)) {
          if (d.to < 0) continue;
          if (!parentsOf.has(d.to)) parentsOf.set(d.to, []);
          const list = parentsOf.get(d.to);
          if (!list.length || list[list.length - 1].from !== from) {
            list.push({ from: from, mode: d.mode });
          }
        }
      }
    }
    return parentsOf.get(i) || [];
  }

  const notes = data.notes ?
    data.notes.entries.map((e) => ({ a: e[0], z: e[1], text: e[2] })) : null;
  // The note entries of each mass number, in file order: a hover looks at
  // those of its A only, however many the file holds.
  const notesOfA = new Map();
  for (const entry of notes || []) {
    if (!notesOfA.has(entry.a)) notesOfA.set(entry.a, []);
    notesOfA.get(entry.a).push(entry);
  }

  // ---- What a choice on the page asks for: the quantities of the masses,
  // the drip lines, the classes of every colouring; unpacked once, after
  // the page is up (extra, a promise), then at hand (unpacked). ----
  const colourings = data.colourings || [];
  let unpacked = null;
  const extra = !P ? Promise.resolve(null) :
    (data.extra ? Promise.resolve(data.extra) : L.unpack(data.packed).then(JSON.parse))
      .then((x) => {
        unpacked = {
          labels: x.masses.labels, keys: x.masses.keys,
          values: x.masses.values.map((column) => column.split(';')),
          drip: x.masses.drip, classes: x.classes,
        };
        return unpacked;
      })
      // A browser that cannot unpack them shows the rest without them.
      .catch(() => null);
  // The quantities of state i's masses, [{ key, label, value }] with value
  // null where it has none; null for an isomer, a state the table lacks,
  // or before they are unpacked.
  function massesOf(i) {
    const r = propsOf.get(i);
    if (!unpacked || r === undefined || C.s[i] !== 0) return null;
    return unpacked.labels.map((label, q) => ({
      key: unpacked.keys[q], label: label, value: L.massValue(unpacked.values[q][r]) }));
  }
  // The drip lines (bits: 1 the neutron drip line, 2 the proton drip line)
  // whose last bound nuclide state i is; 0 before they are unpacked.
  function dripOf(i) {
    const r = propsOf.get(i);
    return !unpacked || r === undefined ? 0 : parseInt(unpacked.drip[r], 16);
  }
  // The legend of the colouring of that name (or the chart's own, for
  // none) made the one shown, the cells' entries and colours with it.
  // REQUIRES: unpacked, for a colouring.
  function recolour(name) {
    const c = (unpacked && colourings.find((k) => k.name === name)) || null;
    shownColouring = c;
    if (!c) {
      shownOf = null;
      shownLegend = data.legend;
    } else {
      shownOf = unpacked.classes[c.name];
      const counts = L.classCounts(shownOf);
      shownLegend = [{ entry: 0, text: 'no value', colour: data.legend[0].colour,
                       count: counts[0] }].concat(c.classes.map((k, j) =>
        ({ entry: j + 1, text: k.text, colour: k.colour, count: counts[j + 1] })));
    }
    for (let i = 0; i < count; ++i) {
      const el = els[i];
      const e = entry(i);
      el.setAttribute('data-entry', e);
      el.setAttribute('fill', shownLegend[e].colour);
      el.firstChild.textContent = tooltip(i);
    }
  }

  return {
    data, layout, elements, cells: C, props: P, notes, count, els,
    // Drawing units from one side of a cell to the other.
    cellWidth: layout.pitch - 1,
    symbolOf, elementName, nameOf, legendText, entry,
    // The legend shown, and an entry of it; the chart's own legend entry.
    legend: () => shownLegend,
    legendOf: (e) => shownLegend[e],
    ownLegendOf: (e) => data.legend[e],
    // The colourings of the nuclide table ([{ name, title, about, masses,
    // classes }]) and the one shown (null: the chart's own legend).
    colourings, colouring: () => shownColouring, recolour,
    extra, massesOf, dripOf,
    indexOf: (el) => indexOf.get(el),
    propsOf: (i) => propsOf.get(i),
    // Whether the chart draws state i.
    drawn: (i) => i >= 0 && i < count,
    find, stateAt, statesOf, place, daughters, mainBranch, mainDaughter, parents,
    // The note entries of the nuclide (z, n): its element's first.
    notesOf: (z, n) => L.notesFor(notesOfA.get(z + n) || [], z + n, z),
  };
};

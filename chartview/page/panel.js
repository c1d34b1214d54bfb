// The panel beside the chart: what is known of a state (the one pointed
// at, else the one selected), or what a search found. It is built from
// nodes, so that no text is taken as markup; its links select the state
// they name.
ChartPage.panel = function (page) {
  const L = PageLogic;
  const add = ChartPage.add;
  const chart = page.chart;
  const C = chart.cells;
  const P = chart.props;
  const notes = chart.notes;
  const info = document.getElementById('info');
  const links = new WeakMap();  // button -> the cell it selects

  function link(parent, i, text) {
    const b = add(parent, 'button', text || chart.nameOf(i), 'link');
    b.type = 'button';
    links.set(b, i);
    return b;
  }
  function click(e) {
    const i = links.get(e.target.closest('button'));
    if (i !== undefined) page.select(i, 'show');
  }

  // State i described, or the hint of what to do for -1.
  function show(i) {
    info.replaceChildren();
    if (i < 0) {
      add(info, 'p', 'Point at a nuclide, or type one (Sn-120, 120Sn, sn120, Z=50 N=70)' +
        (notes ? ' or a word of your notes.' : '.'), 'hint');
      return;
    }
    const z = C.z[i], n = C.n[i], state = C.s[i];
    add(info, 'h2', chart.nameOf(i));
    const list = add(info, 'dl');
    const row = (term, value, cls) => {
      add(list, 'dt', term);
      return add(list, 'dd', value, cls);
    };
    row('Element', chart.elementName(z) + ' (' + chart.symbolOf(z) + ')');
    row('A', String(z + n));
    row('Z', String(z));
    row('N', String(n));
    row('State', state === 0 ? 'ground state' : state === 1 ? 'isomer' : 'isomer ' + state);
    const r = chart.propsOf(i);
    if (r !== undefined) showProperties(row, i, r);
    // The legend shown: the chart's own, or a colouring's (and then the
    // chart's own entry as well).
    const shown = chart.colouring();
    const e = chart.entry(i);
    const legendRow = row(shown ? shown.title : 'Legend', '');
    ChartPage.swatch(legendRow, e);
    legendRow.appendChild(document.createTextNode(e === 0 ? chart.legendOf(0).text :
      (shown ? 'class ' : 'entry ') + e + ': ' + chart.legendOf(e).text));
    if (shown) {
      row('Chart legend', C.e[i] === 0 ? 'not assigned' :
        'entry ' + C.e[i] + ': ' + chart.ownLegendOf(C.e[i]).text);
    }
    row('Chart text', C.t[i] !== null ? C.t[i] : '(none)');
    // The other states: those drawn as links, those only the table knows
    // with their half-life.
    const others = [];
    for (let s = 0; s < 10; ++s) {
      if (s === state) continue;
      const j = chart.find(z, n, s);
      const p = chart.propsAt(z, n, s);
      if (j >= 0 || p !== undefined) others.push([s, j, p]);
    }
    if (others.length) {
      const dd = row(state === 0 ? 'Isomers' : 'Other states', '');
      others.forEach(([s, j, p], k) => {
        if (k) dd.appendChild(document.createTextNode(', '));
        if (j >= 0) link(dd, j);
        else dd.appendChild(document.createTextNode(L.nuclideName(chart.elements, z, n, s)));
        if (p !== undefined && P.halfLife[p]) {
          dd.appendChild(document.createTextNode(' (' + P.halfLife[p] + ')'));
        }
      });
    }
    if (r !== undefined) showMasses(i);
    if (r !== undefined) showDecays(i);
    if (notes) showNotesOf(z, n);
  }

  // What follows from the masses of a ground state: each quantity with its
  // uncertainty (the masses taken as independent), "no value" where a
  // nuclide it takes is missing; and the drip lines it ends.
  function showMasses(i) {
    const masses = chart.massesOf(i);
    if (!masses) return;
    add(info, 'h3', 'From the masses');
    const table = add(info, 'table', undefined, 'masses');
    for (const m of masses) {
      const tr = add(table, 'tr');
      add(tr, 'th', m.label);
      if (!m.value) {
        add(tr, 'td', 'no value', 'hint');
      } else if (m.value.estimated) {
        add(tr, 'td', L.massText(m.value) + ' (estimated)', 'estimated');
      } else {
        add(tr, 'td', L.massText(m.value));
      }
    }
    const drip = chart.dripOf(i);
    if (drip & 1) {
      add(info, 'p', 'On the neutron drip line: the last isotope of ' +
        chart.elementName(C.z[i]) + ' bound to neutrons (S(n) and S(2n) not below zero) ' +
        'before unbound ones.', 'drip');
    }
    if (drip & 2) {
      add(info, 'p', 'On the proton drip line: the last isotone of N = ' + C.n[i] +
        ' bound to protons (S(p) and S(2p) not below zero) before unbound ones.', 'drip');
    }
  }

  // Half-life, Jπ, every decay mode with its intensity and daughter, mass
  // excess, excitation energy (isomers), abundance, discovery.
  function showProperties(row, i, r) {
    const value = (field) => P[field][r];
    const shown = (term, text, estimated) => {
      if (text === null || text === undefined || text === '') return;
      row(term, text + (estimated ? ' (estimated)' : ''), estimated ? 'estimated' : '');
    };
    shown('Half-life', value('halfLife'), value('halfLifeEstimated'));
    shown('Jπ', value('spin'), value('spinEstimated'));
    const ds = chart.daughters(i);
    if (ds.length) {
      const dd = row(ds.length > 1 ? 'Decay modes' : 'Decay mode', '');
      for (const d of ds) {
        const line = add(dd, 'div', d.mode.text, 'mode');
        if (d.to >= 0) {
          line.appendChild(document.createTextNode(' → '));
          link(line, d.to);
        } else if (d.daughter) {
          line.appendChild(document.createTextNode(' → ' +
            L.nuclideName(chart.elements, d.daughter.z, d.daughter.n, 0) + ' (not in the chart)'));
        }
      }
    }
    shown('Mass excess', value('massExcess'), value('massExcessEstimated'));
    if (C.s[i] > 0) shown('Excitation', value('excitation'), value('excitationEstimated'));
    shown('Abundance', value('abundance'), false);
    shown('Discovered', value('year') === null ? null : String(value('year')), false);
  }

  // Where the state comes from, and where its main decays lead.
  function showDecays(i) {
    const ps = chart.parents(i);
    if (ps.length) {
      add(info, 'h3', 'Parents');
      const p = add(info, 'p');
      ps.forEach((q, k) => {
        if (k) p.appendChild(document.createTextNode(', '));
        link(p, q.from);
        p.appendChild(document.createTextNode(' (' + q.mode.text.split(' ')[0] + ')'));
      });
    }
    const chain = L.decayChain({ i: i, z: C.z[i], n: C.n[i], state: C.s[i] }, (s) => {
      const to = chart.mainDaughter(s.i);
      return to < 0 ? null : { i: to, z: C.z[to], n: C.n[to], state: C.s[to] };
    });
    if (chain.length > 2) {
      add(info, 'h3', 'Chain of main decays');
      const p = add(info, 'p', undefined, 'chain');
      chain.forEach((s, k) => {
        if (k) p.appendChild(document.createTextNode(' → '));
        link(p, s.i);
      });
    }
  }

  function showNotesOf(z, n) {
    const found = L.notesFor(notes, z + n, z);
    add(info, 'h3', 'Your notes');
    if (!found.own.length && !found.others.length) {
      add(info, 'p', 'No entry for A = ' + (z + n) + ' in ' + chart.data.notes.file + '.', 'hint');
      return;
    }
    for (const e of found.own) add(info, 'pre', e.text, 'note');
    if (found.others.length) {
      add(info, 'p', 'Other entries of A = ' + (z + n) + ':', 'hint');
      for (const e of found.others) add(info, 'pre', e.text, 'note');
    }
  }

  return Object.assign(ChartPage.handler({ listen: [[info, 'click', click]] }), {
    show,
    // What is shown again (after the colours changed): the state pointed
    // at, else the one selected; a search's result stays.
    refresh() {
      const hovered = page.hover.current();
      const selected = page.selected();
      if (selected >= 0 || hovered >= 0) show(hovered >= 0 ? hovered : selected);
    },
    // The note entries a search for query found, each a link to the first
    // state drawn of its nuclide.
    showFound(query, found) {
      info.replaceChildren();
      add(info, 'h2', 'Notes with "' + query + '"');
      const ul = add(info, 'ul');
      for (const entry of found) {
        const li = add(ul, 'li');
        const first = chart.statesOf(entry.z, entry.a - entry.z)[0];
        const header = entry.text.split('\n')[0];
        if (entry.z >= 0 && first !== undefined) link(li, first, header);
        else add(li, 'span', header);
      }
    },
    showHint(text) {
      info.replaceChildren();
      add(info, 'p', text, 'hint');
    },
  });
};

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
  const actions = new WeakMap();  // button -> what it does (the next note entries)
  // The note entries shown at a time: a personal file may hold a million
  // for one mass number.
  const notesAtOnce = 50;

  function link(parent, i, text) {
    const b = add(parent, 'button', text || chart.nameOf(i), 'link');
    b.type = 'button';
    links.set(b, i);
    return b;
  }
  function click(e) {
    const b = e.target.closest('button');
    const i = links.get(b);
    if (i !== undefined) page.select(i, 'show');
    else if (actions.has(b)) actions.get(b)();
  }

  // State i described, or the hint of what to do for -1.
  function show(i) {
    info.replaceChildren();
    if (i < 0) {
      add(info, 'p', 'Point at a nuclide, or type one (Sn-120, 120Sn, uranium-235, Z=50 N=70), ' +
        'an element (U) or a line to mark (Z=50, N=82, A=100)' +
        (notes ? ', or a word of your notes.' : '.'), 'hint');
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
    if (chart.drawn(i)) {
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
    } else {
      row('Legend', chart.legendText(i));
    }
    // The other states, drawn or only in the table, each a link with its
    // half-life.
    const others = chart.statesOf(z, n).filter((j) => j !== i);
    if (others.length) {
      const dd = row(state === 0 ? 'Isomers' : 'Other states', '');
      others.forEach((j, k) => {
        if (k) dd.appendChild(document.createTextNode(', '));
        link(dd, j);
        const p = chart.propsOf(j);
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

  // Half-life, Jπ, every decay branch with its intensity and daughter (the
  // parts of a mode under it), mass excess, excitation energy (isomers),
  // abundance, discovery.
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
        // A part (1 a total, 0 a mode of its own) stands under its total.
        const line = add(dd, 'div', d.mode.text, d.mode.role > 1 ? 'mode part' : 'mode');
        if (d.to >= 0) {
          line.appendChild(document.createTextNode(' → '));
          link(line, d.to);
        } else if (d.daughter) {
          line.appendChild(document.createTextNode(' → ' +
            L.nuclideName(chart.elements, d.daughter.z, d.daughter.n, 0) + ' (not in the table)'));
        }
      }
      if (ds.some((d) => d.mode.label.includes('ε'))) {
        add(dd, 'div', 'ε: electron capture or β+', 'hint');
      }
    }
    shown('Mass excess', value('massExcess'), value('massExcessEstimated'));
    if (C.s[i] > 0) shown('Excitation', value('excitation'), value('excitationEstimated'));
    shown('Abundance', value('abundance'), false);
    shown('Discovered', value('year') === null ? null : String(value('year')), false);
  }

  // Where the state comes from (every state of the table that decays to
  // it), and where its main decays lead: along the branch most decays end
  // by, to a stable state, fission or the end of what the table knows.
  function showDecays(i) {
    const ps = chart.parents(i);
    if (ps.length) {
      add(info, 'h3', 'Parents');
      const p = add(info, 'p');
      ps.forEach((q, k) => {
        if (k) p.appendChild(document.createTextNode(', '));
        link(p, q.from);
        p.appendChild(document.createTextNode(' (' + q.mode.label + ')'));
      });
    }
    const chain = L.decayChain({ i: i, z: C.z[i], n: C.n[i], state: C.s[i] }, (s) => {
      const to = chart.mainDaughter(s.i);
      return to < 0 ? null : { i: to, z: C.z[to], n: C.n[to], state: C.s[to] };
    });
    const last = chain[chain.length - 1].i;
    const r = chart.propsOf(last);
    const branch = chart.mainBranch(last);
    const end = L.chainEnd(chart.elements, {
      stable: r !== undefined && P.stable[r] === 1, mode: branch ? branch.mode.mode : null,
      daughter: branch ? branch.daughter : null, known: branch !== null && branch.to >= 0,
    });
    // A chain of one state says no more than its decay modes, unless it
    // ends in fission.
    if (chain.length > 1 || /fission/.test(end)) {
      add(info, 'h3', 'Chain of main decays');
      const p = add(info, 'p', undefined, 'chain');
      chain.forEach((s, k) => {
        if (k) p.appendChild(document.createTextNode(' → '));
        link(p, s.i);
      });
      if (end) p.appendChild(document.createTextNode(end));
    }
  }

  // The note entries of the nuclide, its element's first, notesAtOnce at a
  // time: how many more there are is said, with a button for the next ones.
  function showNotesOf(z, n) {
    const found = chart.notesOf(z, n);
    const a = z + n;
    add(info, 'h3', 'Your notes');
    const total = found.own.length + found.others.length;
    if (!total) {
      add(info, 'p', 'No entry for A = ' + a + ' in ' + chart.data.notes.file + '.', 'hint');
      return;
    }
    const list = add(info, 'div', undefined, 'notes');
    const rest = add(info, 'p', undefined, 'hint more');
    let shown = 0;
    function next() {
      for (const end = Math.min(total, shown + notesAtOnce); shown < end; ++shown) {
        const own = shown < found.own.length;
        if (shown === found.own.length) add(list, 'p', 'Other entries of A = ' + a + ':', 'hint');
        add(list, 'pre', (own ? found.own[shown] : found.others[shown - found.own.length]).text,
          'note');
      }
      rest.replaceChildren();
      if (shown === total) {
        rest.remove();
        return;
      }
      const left = total - shown;
      rest.appendChild(document.createTextNode(left.toLocaleString('en') + ' more ' +
        (left === 1 ? 'entry' : 'entries') + ' of A = ' + a + '. '));
      const b = add(rest, 'button', 'Show the next ' + Math.min(left, notesAtOnce), 'link');
      b.type = 'button';
      actions.set(b, next);
    }
    next();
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
    // The note entries that hold query, notesAtOnce at a time, each a link
    // to the first state drawn of its nuclide; whether more hold it is said,
    // with a button that finds the next ones. The search's first result
    // ({ found, next }, from PageLogic.searchNotes), the panel left as it
    // was where none holds it.
    showFound(query) {
      const first = L.searchNotes(notes, query, notesAtOnce);
      if (!first.found.length) return first;
      info.replaceChildren();
      add(info, 'h2', 'Notes with "' + query + '"');
      const ul = add(info, 'ul');
      const rest = add(info, 'p', undefined, 'hint more');
      let shown = 0;
      function list(result) {
        for (const entry of result.found) {
          const li = add(ul, 'li');
          const first = chart.statesOf(entry.z, entry.a - entry.z)[0];
          const header = entry.text.split('\n')[0];
          if (entry.z >= 0 && first !== undefined) link(li, first, header);
          else add(li, 'span', header);
        }
        shown += result.found.length;
        rest.replaceChildren();
        if (result.next < 0) {
          rest.remove();
          return;
        }
        rest.appendChild(document.createTextNode(shown.toLocaleString('en') +
          ' entries shown; more hold "' + query + '". '));
        const b = add(rest, 'button', 'Find the next ones', 'link');
        b.type = 'button';
        actions.set(b, () => list(L.searchNotes(notes, query, notesAtOnce, result.next)));
      }
      list(first);
      return first;
    },
    // A set of nuclides the search marked (name: "Z = 50 (tin)"), each a
    // link to its cell.
    showSet(name, cells) {
      info.replaceChildren();
      add(info, 'h2', name);
      add(info, 'p', cells.length + (cells.length === 1 ? ' nuclide' : ' nuclides') +
        ' of this chart, marked; the button beside the search box ends the mark.', 'hint');
      const p = add(info, 'p', undefined, 'set');
      cells.forEach((i, k) => {
        if (k) p.appendChild(document.createTextNode(', '));
        link(p, i);
      });
    },
    showHint(text) {
      info.replaceChildren();
      add(info, 'p', text, 'hint');
    },
  });
};

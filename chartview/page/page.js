// chartview's page: the chart's cells built once from the data island,
// then pointer, touch, keys, search, the fragment, the panel, and saving
// what is on screen. The pure parts are in logic.js (PageLogic).
(function () {
  'use strict';
  const L = PageLogic;
  const NS = 'http://www.w3.org/2000/svg';
  const DATA = JSON.parse(document.getElementById('chart-data').textContent);
  const ELEMENTS = DATA.elements;
  const layout = DATA.layout;
  const svg = document.getElementById('chart');
  const view = document.getElementById('view');
  const info = document.getElementById('info');
  const status = document.getElementById('status');
  const search = document.getElementById('search');
  const full = { x: 0, y: 0, w: layout.width, h: layout.height };
  const limits = { minZoom: 0.5, maxZoom: 200 };
  let box = Object.assign({}, full);
  svg.removeAttribute('width');
  svg.removeAttribute('height');

  const legendOf = new Map(DATA.legend.map((e) => [e.entry, e]));
  const symbolOf = (z) => (ELEMENTS[z] ? ELEMENTS[z][0] : '?');
  const elementName = (z) => (ELEMENTS[z] ? ELEMENTS[z][1] : 'unknown element');
  const key = (z, n, state) => z + ',' + n + ',' + state;

  // ---- The cells: one rect a drawn state, in slot order. ----
  const C = DATA.cells;
  const count = C.z.length;
  const cellAt = new Map();  // key -> index
  const els = new Array(count);
  const indexOf = new Map();  // element -> index
  function nameOf(i) {
    return L.nuclideName(ELEMENTS, C.z[i], C.n[i], C.s[i]);
  }
  function legendText(i) {
    return C.e[i] === 0 ? 'not assigned' : legendOf.get(C.e[i]).text;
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
      const el = document.createElementNS(NS, 'rect');
      el.setAttribute('class', 'nuclide');
      el.setAttribute('x', C.x[i]);
      el.setAttribute('y', C.y[i]);
      el.setAttribute('width', C.w[i]);
      el.setAttribute('height', C.w[i]);
      el.setAttribute('fill', legendOf.get(C.e[i]).colour);
      el.setAttribute('data-z', C.z[i]);
      el.setAttribute('data-n', C.n[i]);
      el.setAttribute('data-state', C.s[i]);
      el.setAttribute('data-entry', C.e[i]);
      if (C.t[i] !== null) el.setAttribute('data-text', C.t[i]);
      const title = document.createElementNS(NS, 'title');
      title.textContent = tooltip(i);
      el.appendChild(title);
      fragment.appendChild(el);
      els[i] = el;
      indexOf.set(el, i);
      cellAt.set(key(C.z[i], C.n[i], C.s[i]), i);
    }
    group.appendChild(fragment);
  }
  const find = (z, n, state) => {
    const i = cellAt.get(key(z, n, state));
    return i === undefined ? -1 : i;
  };
  // The states of a nuclide drawn, ground state first.
  function statesOf(z, n) {
    const found = [];
    for (let s = 0; s < 10; ++s) {
      const i = find(z, n, s);
      if (i >= 0) found.push(i);
    }
    return found;
  }

  // ---- What is known of each state: properties, decays, notes. ----
  const P = DATA.props;  // null without the table of nuclide properties
  const propsOf = new Map();  // cell index -> row of P
  const propsAt = new Map();  // key -> row of P, also for states the chart does not draw
  if (P) {
    P.modes = P.modes.map((modes) => modes.map(([mode, text]) => ({ mode: mode, text: text })));
    for (let r = 0; r < P.z.length; ++r) {
      propsAt.set(key(P.z[r], P.n[r], P.s[r]), r);
      const i = find(P.z[r], P.n[r], P.s[r]);
      if (i >= 0) propsOf.set(i, r);
    }
  }
  function modesOf(i) {
    const r = propsOf.get(i);
    return r === undefined ? [] : P.modes[r];
  }
  // The daughter of each decay mode of state i: [{ mode, daughter, to }]
  // with to the cell index of the daughter (-1 outside the chart, or none).
  // What a mode does to Z and N is worked out once a mode.
  const steps = new Map();
  function daughterOf(mode, z, n, state) {
    if (mode === 'IT') return L.daughterOf(ELEMENTS, mode, z, n, state);
    let step = steps.get(mode);
    if (step === undefined) {
      const d = L.daughterOf(ELEMENTS, mode, 200, 200, 0);
      step = d ? [d.z - 200, d.n - 200] : null;
      steps.set(mode, step);
    }
    if (!step) return null;
    const dz = z + step[0], dn = n + step[1];
    return dz < 0 || dn < 0 || dz + dn < 1 ? null : { z: dz, n: dn, state: 0 };
  }
  function daughters(i) {
    return modesOf(i).map((m) => {
      const d = daughterOf(m.mode, C.z[i], C.n[i], C.s[i]);
      return { mode: m, daughter: d, to: d ? find(d.z, d.n, d.state) : -1 };
    });
  }
  // The main mode's daughter in the chart, or -1; a stable state (whose
  // modes, if the table lists any, were never seen) has none.
  function mainDaughter(i) {
    const r = propsOf.get(i);
    if (r === undefined || P.main[r] < 0 || P.stable[r]) return -1;
    return daughters(i)[P.main[r]].to;
  }
  let parentsOf = null;  // cell index -> [{ from, mode }], made on first use
  function parents(i) {
    if (!parentsOf) {
      parentsOf = new Map();
      for (const [from, r] of propsOf) {
        if (P.stable[r]) continue;
        for (const d of daughters(from)) {
          if (d.to < 0) continue;
          if (!parentsOf.has(d.to)) parentsOf.set(d.to, []);
          parentsOf.get(d.to).push({ from: from, mode: d.mode });
        }
      }
    }
    return parentsOf.get(i) || [];
  }

  const notes = DATA.notes ? DATA.notes.entries.map((e) => ({ a: e[0], z: e[1], text: e[2] })) : null;

  // ---- Building the panel from nodes, so that no text is taken as markup. ----
  function add(parent, tag, text, cls) {
    const node = document.createElement(tag);
    if (text !== undefined && text !== null) node.textContent = text;
    if (cls) node.className = cls;
    parent.appendChild(node);
    return node;
  }
  function link(parent, i, text) {
    const b = add(parent, 'button', text || nameOf(i), 'link');
    b.type = 'button';
    b.addEventListener('click', () => select(i, 'show'));
    return b;
  }
  function swatch(parent, entry) {
    const s = add(parent, 'span', undefined, 'swatch');
    s.dataset.entry = entry;
    s.style.background = 'var(--entry-' + entry + ')';
    return s;
  }

  function describe(i) {
    info.replaceChildren();
    if (i < 0) {
      add(info, 'p', 'Point at a nuclide, or type one (Sn-120, 120Sn, sn120, Z=50 N=70)' +
        (notes ? ' or a word of your notes.' : '.'), 'hint');
      return;
    }
    const z = C.z[i], n = C.n[i], state = C.s[i];
    add(info, 'h2', nameOf(i));
    const list = add(info, 'dl');
    const row = (term, value, cls) => {
      add(list, 'dt', term);
      return add(list, 'dd', value, cls);
    };
    row('Element', elementName(z) + ' (' + symbolOf(z) + ')');
    row('A', String(z + n));
    row('Z', String(z));
    row('N', String(n));
    row('State', state === 0 ? 'ground state' : state === 1 ? 'isomer' : 'isomer ' + state);
    const r = propsOf.get(i);
    if (r !== undefined) describeProperties(row, i, r);
    const legendRow = row('Legend', '');
    swatch(legendRow, C.e[i]);
    legendRow.appendChild(document.createTextNode(
      C.e[i] === 0 ? 'not assigned' : 'entry ' + C.e[i] + ': ' + legendOf.get(C.e[i]).text));
    row('Chart text', C.t[i] !== null ? C.t[i] : '(none)');
    // The other states: those drawn as links, those only the table knows
    // with their half-life.
    const others = [];
    for (let s = 0; s < 10; ++s) {
      if (s === state) continue;
      const j = find(z, n, s);
      const p = propsAt.get(key(z, n, s));
      if (j >= 0 || p !== undefined) others.push([s, j, p]);
    }
    if (others.length) {
      const dd = row(state === 0 ? 'Isomers' : 'Other states', '');
      others.forEach(([s, j, p], k) => {
        if (k) dd.appendChild(document.createTextNode(', '));
        if (j >= 0) link(dd, j);
        else dd.appendChild(document.createTextNode(L.nuclideName(ELEMENTS, z, n, s)));
        if (p !== undefined && P.halfLife[p]) {
          dd.appendChild(document.createTextNode(' (' + P.halfLife[p] + ')'));
        }
      });
    }
    if (r !== undefined) describeDecays(i);
    if (notes) describeNotes(z, n);
  }

  // Half-life, Jπ, every decay mode with its intensity and daughter, mass
  // excess, excitation energy (isomers), abundance, discovery.
  function describeProperties(row, i, r) {
    const value = (field) => P[field][r];
    const shown = (term, text, estimated) => {
      if (text === null || text === undefined || text === '') return;
      row(term, text + (estimated ? ' (estimated)' : ''), estimated ? 'estimated' : '');
    };
    shown('Half-life', value('halfLife'), value('halfLifeEstimated'));
    shown('Jπ', value('spin'), value('spinEstimated'));
    const ds = daughters(i);
    if (ds.length) {
      const dd = row(ds.length > 1 ? 'Decay modes' : 'Decay mode', '');
      for (const d of ds) {
        const line = add(dd, 'div', d.mode.text, 'mode');
        if (d.to >= 0) {
          line.appendChild(document.createTextNode(' → '));
          link(line, d.to);
        } else if (d.daughter) {
          line.appendChild(document.createTextNode(' → ' +
            L.nuclideName(ELEMENTS, d.daughter.z, d.daughter.n, 0) + ' (not in the chart)'));
        }
      }
    }
    shown('Mass excess', value('massExcess'), value('massExcessEstimated'));
    if (C.s[i] > 0) shown('Excitation', value('excitation'), value('excitationEstimated'));
    shown('Abundance', value('abundance'), false);
    shown('Discovered', value('year') === null ? null : String(value('year')), false);
  }

  // Where the state comes from, and where its main decays lead.
  function describeDecays(i) {
    const ps = parents(i);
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
      const to = mainDaughter(s.i);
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

  function describeNotes(z, n) {
    const found = L.notesFor(notes, z + n, z);
    add(info, 'h3', 'Your notes');
    if (!found.own.length && !found.others.length) {
      add(info, 'p', 'No entry for A = ' + (z + n) + ' in ' + DATA.notes.file + '.', 'hint');
      return;
    }
    for (const e of found.own) add(info, 'pre', e.text, 'note');
    if (found.others.length) {
      add(info, 'p', 'Other entries of A = ' + (z + n) + ':', 'hint');
      for (const e of found.others) add(info, 'pre', e.text, 'note');
    }
  }

  // ---- Labels inside the cells that are large enough on screen. ----
  const labels = document.createElementNS(NS, 'g');
  labels.setAttribute('class', 'labels');
  svg.appendChild(labels);
  const hover = document.createElementNS(NS, 'rect');
  hover.id = 'hover';
  hover.setAttribute('visibility', 'hidden');
  svg.appendChild(hover);
  const marker = document.createElementNS(NS, 'rect');
  marker.id = 'marker';
  marker.setAttribute('visibility', 'hidden');
  svg.appendChild(marker);
  const cellWidth = layout.pitch - 1;
  let shownColours = DATA.legend.map((e) => e.colour);  // by legend entry
  const inkOn = (colour) => {
    const rgb = parseInt(colour.slice(1), 16);
    const luma = 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
    return luma < 140 ? '#fff' : '#282828';
  };
  function label(parent, text, x, y, size, colour) {
    const t = document.createElementNS(NS, 'text');
    t.setAttribute('x', x);
    t.setAttribute('y', y);
    t.setAttribute('font-size', size);
    t.setAttribute('text-anchor', 'middle');
    t.setAttribute('fill', colour);
    t.textContent = text;
    parent.appendChild(t);
  }
  // Rows and columns of the grid between two corners in drawing units.
  function rangeOf(x0, y0, x1, y1) {
    const col = (x) => layout.minN + Math.floor((x - layout.gridX - 1) / layout.pitch);
    const rowOf = (y) => layout.maxZ - Math.floor((y - layout.gridY - 1) / layout.pitch);
    return {
      n0: Math.max(layout.minN, col(x0)), n1: Math.min(layout.maxN, col(x1)),
      z0: Math.max(layout.minZ, rowOf(y1)), z1: Math.min(layout.maxZ, rowOf(y0)),
    };
  }
  function drawLabels({ pixels, range }) {
    labels.replaceChildren();
    if (pixels < 40) return;
    const w = cellWidth;
    const fragment = document.createDocumentFragment();
    for (let z = range.z0; z <= range.z1; ++z) {
      for (let n = range.n0; n <= range.n1; ++n) {
        const i = find(z, n, 0);
        if (i < 0) continue;
        const x = C.x[i] + w / 2, y = C.y[i];
        const ink = inkOn(shownColours[C.e[i]]);
        label(fragment, (z + n) + ' ' + symbolOf(z), x, y + w * 0.21, w * 0.17, ink);
        const isomer = find(z, n, 1) >= 0;
        const lines = [];
        if (pixels >= 90 && C.t[i]) lines.push(C.t[i]);
        const r = propsOf.get(i);
        if (pixels >= 120 && r !== undefined && P.halfLife[r] && !isomer &&
            P.halfLife[r] !== C.t[i]) {
          lines.unshift(P.halfLife[r]);
        }
        // Below the isomer mark, or in the middle of a cell without one.
        const size = w * 0.105;
        let at = isomer ? 0.9 : 0.55;
        for (const line of lines) {
          label(fragment, line, x, y + w * at, size, ink);
          at += 0.15;
        }
      }
    }
    labels.appendChild(fragment);
  }

  // ---- The axes at the edges of the view, while zoomed in. ----
  const axisN = document.getElementById('axis-n');
  const axisZ = document.getElementById('axis-z');
  const magic = new Set([2, 8, 20, 28, 50, 82, 126]);
  function drawAxes({ pixels, range, viewRect: v, ctm }) {
    const zoomed = box.w < full.w * 0.8;
    view.classList.toggle('zoomed', zoomed);
    axisN.replaceChildren();
    axisZ.replaceChildren();
    if (!zoomed) return;
    const toScreen = (x, y) => {
      const p = new DOMPoint(x, y).matrixTransform(ctm);
      return [p.x, p.y];
    };
    const step = (minimum) => [1, 2, 5, 10, 20, 50].find((s) => s * pixels >= minimum) || 100;
    const nStep = step(30), zStep = step(16);
    for (let n = Math.ceil(range.n0 / nStep) * nStep; n <= range.n1; n += nStep) {
      const [x] = toScreen(layout.gridX + 1 + (n - layout.minN) * layout.pitch + cellWidth / 2, 0);
      const s = add(axisN, 'span', String(n), magic.has(n) ? 'magic' : '');
      s.style.left = (x - v.left) + 'px';
    }
    for (let z = Math.ceil(range.z0 / zStep) * zStep; z <= range.z1; z += zStep) {
      const [, y] = toScreen(0, layout.gridY + 1 + (layout.maxZ - z) * layout.pitch + cellWidth / 2);
      const s = add(axisZ, 'span', symbolOf(z) + ' ' + z, magic.has(z) ? 'magic' : '');
      s.style.top = (y - v.top) + 'px';
    }
  }

  // ---- The view: the part of the drawing shown. ----
  // Screen pixels per drawing unit.
  function scale() {
    const r = svg.getBoundingClientRect();
    return Math.min(r.width / box.w, r.height / box.h) || 1;
  }
  function toUnits(clientX, clientY) {
    const p = new DOMPoint(clientX, clientY).matrixTransform(svg.getScreenCTM().inverse());
    return [p.x, p.y];
  }
  let renderPending = false;
  let fragmentTimer = 0;
  function apply() {
    svg.setAttribute('viewBox', box.x + ' ' + box.y + ' ' + box.w + ' ' + box.h);
    if (!renderPending) {
      renderPending = true;
      requestAnimationFrame(render);
    }
    clearTimeout(fragmentTimer);
    fragmentTimer = setTimeout(writeFragment, 250);
  }
  function render() {
    if (pendingCentre >= 0) {
      const i = pendingCentre;
      pendingCentre = -1;
      centre(i, true);
    }
    renderPending = false;
    // Everything measured first, then the labels and axes changed: no
    // layout in between.
    const viewRect = view.getBoundingClientRect();
    const ctm = svg.getScreenCTM();
    const inverse = ctm.inverse();
    const corner = (x, y) => new DOMPoint(x, y).matrixTransform(inverse);
    const a = corner(viewRect.left, viewRect.top);
    const b = corner(viewRect.right, viewRect.bottom);
    const geometry = { pixels: cellWidth * scale(), range: rangeOf(a.x, a.y, b.x, b.y),
                       viewRect: viewRect, ctm: ctm };
    drawLabels(geometry);
    drawAxes(geometry);
  }
  function zoom(factor, ux, uy) {
    const w = Math.min(full.w / limits.minZoom, Math.max(full.w / limits.maxZoom, box.w / factor));
    factor = box.w / w;
    if (ux === undefined) {
      ux = box.x + box.w / 2;
      uy = box.y + box.h / 2;
    }
    box = { x: ux - (ux - box.x) / factor, y: uy - (uy - box.y) / factor, w: w, h: box.h / factor };
    apply();
  }
  function centre(i, always) {
    const x = C.x[i], y = C.y[i], w = C.w[i];
    const cellPixels = w * scale();
    if (cellPixels < 48) zoom(48 / cellPixels);
    // While zoomed in, the axes cover the left and bottom edges of the view:
    // a cell under them is not in sight.
    const zoomed = view.classList.contains('zoomed');
    const left = zoomed ? axisZ.offsetWidth / scale() : 0;
    const bottom = zoomed ? axisN.offsetHeight / scale() : 0;
    const inside = x >= box.x + left && y >= box.y && x + w <= box.x + box.w &&
                   y + w <= box.y + box.h - bottom;
    if (always || !inside) {
      box.x = x + w / 2 - box.w / 2;
      box.y = y + w / 2 - box.h / 2;
      apply();
    }
  }
  function currentView() {
    return L.viewOfBox(layout, box);
  }
  function writeFragment() {
    clearTimeout(fragmentTimer);
    const fragment = L.formatFragment(selected >= 0 ? nameOf(selected) : null, currentView());
    if (location.hash !== fragment && !(fragment === '' && location.hash === '')) {
      history.replaceState(null, '', fragment || location.pathname + location.search);
    }
  }

  // ---- Selecting. ----
  let selected = -1;
  let hovered = -1;
  function place(rect, i) {
    if (i < 0) {
      rect.setAttribute('visibility', 'hidden');
      return;
    }
    rect.setAttribute('x', C.x[i]);
    rect.setAttribute('y', C.y[i]);
    rect.setAttribute('width', C.w[i]);
    rect.setAttribute('height', C.w[i]);
    rect.setAttribute('visibility', 'visible');
  }
  function select(i, how) {
    if (selected >= 0) els[selected].classList.remove('selected');
    selected = i;
    els[i].classList.add('selected');
    place(marker, i);
    hovered = -1;
    place(hover, -1);
    describe(i);
    if (how === 'centre') centre(i, true);
    else if (how === 'show') centre(i, false);
    writeFragment();
    status.textContent = nameOf(i) + ' selected: ' + elementName(C.z[i]) + ', Z ' + C.z[i] +
      ', N ' + C.n[i] + (C.s[i] ? ', isomer' : '') + '; ' + legendText(i) + '.';
  }
  function setHover(i) {
    if (i === hovered) return;
    hovered = i;
    place(hover, i);
    describe(i >= 0 ? i : selected);
  }

  // At load the first frame centres the nuclide of the fragment: how large
  // the view is is known once the page is laid out, which the script does
  // not wait for.
  let pendingCentre = -1;
  function fromFragment(atLoad) {
    const wanted = L.parseFragment(location.hash);
    let i = -1;
    if (wanted.nuclide !== null) {
      const nuclide = L.parseNuclide(wanted.nuclide, ELEMENTS);
      if (nuclide) i = find(nuclide.z, nuclide.n, nuclide.state);
    }
    if (wanted.zoom !== null) {
      const at = wanted.at || currentView().at;
      box = L.boxOfView(layout, { zoom: wanted.zoom, at: at }, limits);
      apply();
      if (i >= 0 && i !== selected) select(i);
    } else if (i >= 0 && i !== selected) {
      if (atLoad === true) {
        select(i);
        pendingCentre = i;
        requestRender();
      } else {
        select(i, 'centre');
      }
    }
  }

  // ---- Pointer and touch: hover marks and describes, a click or tap
  // selects, one finger or the mouse pans, two fingers or the wheel zoom. ----
  const pointers = new Map();
  let drag = null;
  let pinch = null;
  let lastMove = null;
  svg.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    svg.setPointerCapture(e.pointerId);
    if (pointers.size === 1) {
      drag = { x: e.clientX, y: e.clientY, box: Object.assign({}, box), moved: false };
    } else if (pointers.size === 2) {
      drag = null;
      const [a, b] = [...pointers.values()];
      const mid = [(a.x + b.x) / 2, (a.y + b.y) / 2];
      pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, at: toUnits(mid[0], mid[1]),
                box: Object.assign({}, box), scale: scale() };
    }
  });
  svg.addEventListener('pointermove', (e) => {
    if (pointers.has(e.pointerId)) pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (pinch && pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      const factor = Math.hypot(a.x - b.x, a.y - b.y) / pinch.distance;
      const w = Math.min(full.w / limits.minZoom,
                         Math.max(full.w / limits.maxZoom, pinch.box.w / factor));
      const s = pinch.scale * (pinch.box.w / w);
      // The point under the fingers' middle stays under it.
      const r = svg.getBoundingClientRect();
      const left = r.left + (r.width - pinch.box.w * pinch.scale) / 2;
      const top = r.top + (r.height - pinch.box.h * pinch.scale) / 2;
      const mid = [(a.x + b.x) / 2, (a.y + b.y) / 2];
      box = { x: pinch.at[0] - (mid[0] - left) / s, y: pinch.at[1] - (mid[1] - top) / s,
              w: w, h: pinch.box.h * (w / pinch.box.w) };
      apply();
      return;
    }
    if (drag) {
      const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
      if (drag.moved || Math.hypot(dx, dy) >= 4) {
        drag.moved = true;
        svg.classList.add('dragging');
        const s = scale();
        box.x = drag.box.x - dx / s;
        box.y = drag.box.y - dy / s;
        apply();
        return;
      }
    }
    // Hover: only where the pointer itself moved, not where the chart
    // moved under a pointer at rest (after a search, a key, a zoom).
    if (e.pointerType !== 'mouse') return;
    if (lastMove && lastMove[0] === e.clientX && lastMove[1] === e.clientY) return;
    lastMove = [e.clientX, e.clientY];
    const i = indexOf.get(e.target);
    setHover(i === undefined ? -1 : i);
  });
  function release(e) {
    pointers.delete(e.pointerId);
    if (pinch) {
      if (pointers.size < 2) pinch = null;
      drag = null;
      return null;
    }
    const d = drag;
    drag = null;
    svg.classList.remove('dragging');
    return d;
  }
  svg.addEventListener('pointercancel', release);
  svg.addEventListener('pointerup', (e) => {
    const d = release(e);
    if (!d || d.moved) return;
    const target = document.elementFromPoint(e.clientX, e.clientY);
    if (!target) return;
    const i = indexOf.get(target);
    if (i !== undefined) {
      select(i);
      return;
    }
    const g = target.closest('.legend-entry');
    if (g) toggleHighlight(g.dataset.entry);
  });
  svg.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse') {
      lastMove = null;
      setHover(-1);
    }
  });
  svg.addEventListener('wheel', (e) => {
    e.preventDefault();
    const [ux, uy] = toUnits(e.clientX, e.clientY);
    zoom(e.deltaY < 0 ? 1.25 : 0.8, ux, uy);
  }, { passive: false });

  // ---- The legend: in the drawing and in the panel; a click highlights. ----
  const legendButtons = new Map();
  {
    const ul = document.querySelector('#legend-panel ul');
    for (const entry of [...DATA.legend.slice(1), DATA.legend[0]]) {
      const li = add(ul, 'li');
      const b = add(li, 'button');
      b.type = 'button';
      b.setAttribute('aria-pressed', 'false');
      b.dataset.entry = entry.entry;
      swatch(b, entry.entry);
      add(b, 'span', entry.entry === 0 ? 'not assigned' : entry.text);
      add(b, 'span', String(entry.count), 'count');
      b.addEventListener('click', () => toggleHighlight(String(entry.entry)));
      legendButtons.set(String(entry.entry), b);
    }
  }
  function toggleHighlight(entry) {
    const on = svg.dataset.highlight !== entry;
    for (const g of svg.querySelectorAll('.legend-entry')) {
      g.classList.toggle('active', on && g.dataset.entry === entry);
    }
    for (const [k, b] of legendButtons) b.setAttribute('aria-pressed', String(on && k === entry));
    if (on) svg.dataset.highlight = entry;
    else delete svg.dataset.highlight;
    highlightStyle.textContent = on ? '#chart[data-highlight] rect.nuclide:not([data-entry="' +
      entry + '"]) { opacity: .12; }' : '';
  }
  // The rule of the highlight, there only while one is on.
  const highlightStyle = document.createElement('style');
  document.head.appendChild(highlightStyle);

  // ---- Colours: the chart's own, or nine that colour-blind readers tell
  // apart; and marks, a shape for each legend entry inside its cells. ----
  const distinct = ['#dddddd', '#cc6677', '#332288', '#ddcc77', '#117733', '#88ccee', '#882255',
                    '#44aa99', '#999933', '#aa4499'];
  const paletteStyle = document.getElementById('palette-style');
  const defs = document.createElementNS(NS, 'defs');
  svg.insertBefore(defs, svg.firstChild);
  const shapes = [
    '', '<circle cx=".5" cy=".5" r=".2"/>', '<rect x=".15" y=".42" width=".7" height=".16"/>',
    '<rect x=".42" y=".15" width=".16" height=".7"/>',
    '<path d="M.1 .8 .2 .9 .9 .2 .8 .1z"/>', '<path d="M.2 .1 .1 .2 .8 .9 .9 .8z"/>',
    '<path d="M.42 .15h.16v.27h.27v.16h-.27v.27h-.16v-.27h-.27v-.16h.27z"/>',
    '<path d="M.5 .15 .85 .8H.15z"/>',
    '<path d="M.5 .5m-.3 0a.3 .3 0 1 0 .6 0a.3 .3 0 1 0 -.6 0zm.14 0a.16 .16 0 1 1 .32 0a.16 .16 0 1 1 -.32 0z" fill-rule="evenodd"/>',
    '<rect x=".3" y=".3" width=".4" height=".4"/>',
  ];
  function colours() {
    const which = document.getElementById('palette').value;
    return DATA.legend.map((e) => (which === 'distinct' ? distinct[e.entry] : e.colour));
  }
  function paint() {
    const list = colours();
    shownColours = list;
    const marks = document.getElementById('marks').checked;
    let css = ':root {' + list.map((c, k) => '--entry-' + k + ': ' + c + ';').join(' ') + '}\n';
    let patterns = '';
    // The chart's own colours are the cells' fill attributes: rules (which
    // every cell is matched against) only for other colours or marks.
    const own = !marks && document.getElementById('palette').value === 'chart';
    list.forEach((c, k) => {
      const fill = marks ? 'url(#mark-' + k + ')' : c;
      if (!own) {
        css += '#chart rect.nuclide[data-entry="' + k + '"], #chart .legend-entry[data-entry="' +
          k + '"] rect:first-child { fill: ' + fill + '; }\n';
      }
      patterns += '<pattern id="mark-' + k + '" patternUnits="objectBoundingBox" ' +
        'patternContentUnits="objectBoundingBox" width="1" height="1">' +
        '<rect width="1" height="1" fill="' + c + '"/><g fill="' + inkOn(c) + '">' + shapes[k] +
        '</g></pattern>';
    });
    paletteStyle.textContent = css;
    defs.innerHTML = patterns;
    for (const s of document.querySelectorAll('#legend-panel .swatch')) {
      s.style.background = marks ? '' : 'var(--entry-' + s.dataset.entry + ')';
      s.replaceChildren();
      if (marks) {
        const k = +s.dataset.entry;
        s.innerHTML = '<svg viewBox="0 0 1 1" width="100%" height="100%" preserveAspectRatio="none">' +
          '<rect width="1" height="1" fill="' + list[k] + '"/><g fill="' + inkOn(list[k]) + '">' +
          shapes[k] + '</g></svg>';
      }
    }
    if (selected >= 0 || hovered >= 0) describe(hovered >= 0 ? hovered : selected);
    requestRender();
  }
  function requestRender() {
    if (!renderPending) {
      renderPending = true;
      requestAnimationFrame(render);
    }
  }
  document.getElementById('palette').addEventListener('change', paint);
  document.getElementById('marks').addEventListener('change', paint);

  // ---- Saving what is on screen, made here: nothing is fetched. ----
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  function baseName() {
    return (DATA.name || 'chart') + (selected >= 0 ? '-' + nameOf(selected) : '');
  }
  // The part of the drawing in view, in drawing units, and its size on screen.
  function shownBox() {
    const r = view.getBoundingClientRect();
    const [x0, y0] = toUnits(r.left, r.top);
    const [x1, y1] = toUnits(r.right, r.bottom);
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
    originals.forEach((el, k) => {
      const style = getComputedStyle(el);
      const c = copies[k];
      if (style.display === 'none' || el.closest('defs')) return;
      c.setAttribute('fill', style.fill);
      if (style.opacity !== '1') c.setAttribute('opacity', style.opacity);
      if (style.stroke !== 'none') {
        c.setAttribute('stroke', style.stroke);
        c.setAttribute('stroke-width', parseFloat(style.strokeWidth) / scale());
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
  function saveCsv() {
    const fields = ['Z', 'N', 'A', 'state', 'name', 'legend', 'legend text', 'chart text'];
    const propFields = P ? P.columns : [];
    let csv = L.csvLine(fields.concat(propFields.map((f) => f.title)));
    for (let i = 0; i < count; ++i) {
      const row = [C.z[i], C.n[i], C.z[i] + C.n[i], C.s[i], nameOf(i), C.e[i],
                   C.e[i] === 0 ? '' : legendOf.get(C.e[i]).text, C.t[i]];
      const r = propsOf.get(i);
      for (const f of propFields) row.push(r === undefined ? '' : f.value(r));
      csv += L.csvLine(row);
    }
    download(new Blob([csv], { type: 'text/csv' }), (DATA.name || 'chart') + '.csv');
  }
  if (P) {
    const plain = (field) => (r) => (P[field] && P[field][r] !== null ? P[field][r] : '');
    P.columns = [
      { title: 'half-life', value: plain('halfLife') },
      { title: 'spin and parity', value: plain('spin') },
      { title: 'decay modes', value: plain('decay') },
      { title: 'mass excess', value: plain('massExcess') },
      { title: 'excitation energy', value: plain('excitation') },
      { title: 'abundance', value: plain('abundance') },
      { title: 'discovery year', value: plain('year') },
    ];
  }
  document.getElementById('save-svg').addEventListener('click', saveSvg);
  document.getElementById('save-png').addEventListener('click', savePng);
  document.getElementById('save-csv').addEventListener('click', saveCsv);

  // ---- Search: a nuclide in any of its forms, else a word of the notes. ----
  document.getElementById('find').addEventListener('submit', (e) => {
    e.preventDefault();
    const text = search.value.trim();
    const nuclide = L.parseNuclide(text, ELEMENTS);
    const i = nuclide ? find(nuclide.z, nuclide.n, nuclide.state) : -1;
    search.classList.toggle('notfound', i < 0);
    if (i >= 0) {
      select(i, 'centre');
      return;
    }
    info.replaceChildren();
    if (!nuclide && notes && text !== '') {
      const found = L.searchNotes(notes, text);
      if (found.length) {
        search.classList.remove('notfound');
        add(info, 'h2', 'Notes with "' + text + '"');
        const ul = add(info, 'ul');
        for (const entry of found) {
          const li = add(ul, 'li');
          const first = statesOf(entry.z, entry.a - entry.z)[0];
          const header = entry.text.split('\n')[0];
          if (entry.z >= 0 && first !== undefined) link(li, first, header);
          else add(li, 'span', header);
        }
        status.textContent = found.length + ' note entries found.';
        return;
      }
    }
    const none = 'No nuclide "' + text + '" in this chart' +
      (notes && !nuclide ? ', and no note with it.' : '.');
    add(info, 'p', none, 'hint');
    status.textContent = none;
  });

  // ---- Keys. ----
  const keysDialog = document.getElementById('keys');
  function showKeys() {
    if (!keysDialog.open) keysDialog.showModal();
  }
  document.getElementById('show-keys').addEventListener('click', showKeys);
  const moves = { ArrowRight: [0, 1], ArrowLeft: [0, -1], ArrowUp: [1, 0], ArrowDown: [-1, 0] };
  document.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    // The search box and the palette's list take their own keys; Esc leaves
    // them. (A focused button or checkbox leaves the page's keys working.)
    if (e.target === search || e.target instanceof HTMLSelectElement) {
      if (e.key === 'Escape') {
        e.target.blur();
        e.preventDefault();
      }
      return;
    }
    if (keysDialog.open) return;
    if (e.key === '?') {
      showKeys();
      e.preventDefault();
      return;
    }
    if (e.key === '+' || e.key === '=') { zoom(1.25); e.preventDefault(); return; }
    if (e.key === '-' || e.key === '_') { zoom(0.8); e.preventDefault(); return; }
    if (e.key === 'm' || e.key === 'd' || e.key === 'p') {
      if (selected < 0) return;
      e.preventDefault();
      let to = -1;
      if (e.key === 'm') {
        const all = statesOf(C.z[selected], C.n[selected]);
        to = all[(all.indexOf(selected) + 1) % all.length];
      } else if (e.key === 'd') {
        to = mainDaughter(selected);
      } else {
        const ps = parents(selected);
        to = ps.length ? ps[0].from : -1;
      }
      if (to >= 0 && to !== selected) select(to, 'show');
      return;
    }
    const move = moves[e.key];
    if (!move) return;
    e.preventDefault();
    if (selected < 0) {
      const first = C.s.indexOf(0);
      if (first >= 0) select(first, 'show');
      return;
    }
    // The next ground state that way, over gaps in the chart.
    let z = C.z[selected], n = C.n[selected];
    for (let step = 0; step < 300; ++step) {
      z += move[0];
      n += move[1];
      if (z < 0 || n < 0) return;
      const i = find(z, n, 0);
      if (i >= 0) { select(i, 'show'); return; }
    }
  });

  document.getElementById('zoom-in').addEventListener('click', () => zoom(1.25));
  document.getElementById('zoom-out').addEventListener('click', () => zoom(0.8));
  document.getElementById('zoom-reset').addEventListener('click', () => {
    box = Object.assign({}, full);
    apply();
  });
  window.addEventListener('hashchange', () => fromFragment(false));
  window.addEventListener('resize', requestRender);

  paint();
  apply();
  describe(-1);
  fromFragment(true);
  performance.mark('chartview-cells');
  requestAnimationFrame(() => requestAnimationFrame(() => performance.mark('chartview-ready')));
})();

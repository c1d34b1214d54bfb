// The parts of chartview's page that need no document: reading what the
// user types and what the fragment says, naming nuclides and decay modes,
// the daughters of decay modes and the chains they make (how each ends),
// the view as numbers (its zoom, a pinch, the grid in a box), the next
// state along a row or column, the ink on a colour, CSV lines, the data's
// packed part and its quantities of the masses, the counts of a
// colouring's classes, the drip lines' outlines. The page loads this file
// as a plain script before its parts; node's test runner loads it as a
// module (see the end).
'use strict';

const PageLogic = (() => {
  // elements[z] is [symbol, name]; z = 0 is the neutron, "n".

  // The Z of symbol: as written, else ignoring letter case among the
  // elements; "n" is the neutron only for A = 1, nitrogen otherwise. -1 when
  // no element has that symbol.
  function zOfSymbol(elements, symbol, mass) {
    let z = elements.findIndex((e) => e[0] === symbol);
    if (z < 0) {
      const lower = symbol.toLowerCase();
      z = elements.findIndex((e, i) => i > 0 && e[0].toLowerCase() === lower);
    }
    return z === 0 && mass !== 1 ? 7 : z;
  }

  // Names of elements spelt otherwise than the page spells them (IUPAC's).
  const otherNames = new Map([['aluminum', 13], ['cesium', 55], ['sulphur', 16]]);

  // The Z of an element written as its symbol (up to two letters, as
  // zOfSymbol reads it) or its name in any letter case ("tin", "Uranium",
  // "cesium"); -1 when it names none.
  function zOfElement(elements, word, mass) {
    if (word.length <= 2) return zOfSymbol(elements, word, mass);
    const lower = word.toLowerCase();
    if (otherNames.has(lower)) return otherNames.get(lower);
    return elements.findIndex((e) => e[1].toLowerCase() === lower);
  }

  // A nuclide as typed: Sn-120, 120Sn, sn120, tin-120, uranium 235,
  // Sn-120m, Sn-120m2, 99mTc, Z=50 N=70; { z, n, state } or null. In front
  // of the element an "m" is the isomer's only where the letters with it
  // name no element (99Mo is molybdenum, 99mTc an isomer of technetium).
  function parseNuclide(text, elements) {
    const t = String(text).trim();
    let m;
    if ((m = /^z\s*=\s*(\d{1,3})\s*[,;]?\s*n\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[1], n: +m[2], state: 0 };
    }
    if ((m = /^n\s*=\s*(\d{1,3})\s*[,;]?\s*z\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[2], n: +m[1], state: 0 };
    }
    const readings = [];  // [element, mass, isomer], the likelier first
    if ((m = /^([a-z]+)\s*-?\s*(\d{1,3})\s*(m\d?)?$/i.exec(t))) readings.push([m[1], +m[2], m[3]]);
    if ((m = /^(\d{1,3})\s*-?\s*([a-z]+)$/i.exec(t))) readings.push([m[2], +m[1], undefined]);
    if ((m = /^(\d{1,3})\s*(m\d?)\s*-?\s*([a-z]+)$/i.exec(t))) readings.push([m[3], +m[1], m[2]]);
    for (const [element, mass, isomer] of readings) {
      const z = zOfElement(elements, element, mass);
      if (z < 0) continue;
      if (mass < z) return null;
      const state = !isomer ? 0 : isomer.length > 1 ? +isomer.slice(1) : 1;
      if (state === 0 && isomer) return null;  // "m0"
      return { z: z, n: mass - z, state: state };
    }
    return null;
  }

  // What the search box asks for: a nuclide in any form parseNuclide reads
  // ({ nuclide: { z, n, state } }); the neutron ("n", "neutron"); or a set
  // of nuclides ({ set: { axis, value } }): an element's row ("U", "Og",
  // "tin"; axis 'z'), a row, a column or the isobars of a mass number
  // ("Z=50", "N=82", "A=100"; axis 'z', 'n', 'a'). null for anything else.
  function parseSearch(text, elements) {
    const t = String(text).trim();
    const nuclide = parseNuclide(t, elements);
    if (nuclide) return { nuclide: nuclide };
    let m;
    if ((m = /^([zna])\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { set: { axis: m[1].toLowerCase(), value: +m[2] } };
    }
    if (/^[a-z]+$/i.test(t)) {
      // As a nuclide of A = 1: "n" the neutron, "N" nitrogen.
      const z = zOfElement(elements, t, 1);
      if (z === 0) return { nuclide: { z: 0, n: 1, state: 0 } };
      if (z > 0) return { set: { axis: 'z', value: z } };
    }
    return null;
  }

  // Whether the nuclide (z, n) is in a set of parseSearch's.
  function inSet(set, z, n) {
    return (set.axis === 'z' ? z : set.axis === 'n' ? n : z + n) === set.value;
  }

  // A set in words: "Z = 50 (tin)", "N = 82", "A = 100".
  function setName(set, elements) {
    const name = set.axis.toUpperCase() + ' = ' + set.value;
    return set.axis === 'z' && elements[set.value] ? name + ' (' + elements[set.value][1] + ')' : name;
  }

  // "Sn-120", "Sn-121m", "Ta-180m2".
  function nuclideName(elements, z, n, state) {
    const symbol = elements[z] ? elements[z][0] : '?';
    return symbol + '-' + (z + n) + (state === 0 ? '' : state === 1 ? 'm' : 'm' + state);
  }

  // The fragment's text, percent-decoded. A fragment that is not valid
  // percent-encoding (a link cut short, "%E0%A4%A") keeps the sequences
  // that do not decode as they are, never throwing.
  function decodeFragment(raw) {
    const text = String(raw).replace(/^#/, '');
    try {
      return decodeURIComponent(text);
    } catch (error) {
      // Each run of escapes a character at a time: the longest that
      // decodes (a UTF-8 sequence takes up to four), else one kept as it is.
      return text.replace(/(%[0-9a-f]{2})+/gi, (run) => {
        let out = '';
        for (let at = 0; at < run.length;) {
          let taken = 0;
          for (let k = Math.min(4, (run.length - at) / 3); k >= 1 && !taken; --k) {
            try {
              out += decodeURIComponent(run.slice(at, at + 3 * k));
              taken = k;
            } catch (e) {
              // shorter, then
            }
          }
          if (!taken) {
            out += run.slice(at, at + 3);
            taken = 1;
          }
          at += 3 * taken;
        }
        return out;
      });
    }
  }

  // What a fragment asks for: "#Sn-120", "#Sn-120&zoom=8&at=70.5,50",
  // "#zoom=2&at=100,60". { nuclide: text or null, zoom: number or null,
  // at: [n, z] or null }; parts it does not know are ignored.
  function parseFragment(hash) {
    const result = { nuclide: null, zoom: null, at: null };
    for (const part of decodeFragment(hash).split('&')) {
      let m;
      if ((m = /^zoom=(.*)$/.exec(part))) {
        const zoom = Number(m[1]);
        if (m[1] !== '' && Number.isFinite(zoom) && zoom > 0) result.zoom = zoom;
      } else if ((m = /^at=([^,]*),(.*)$/.exec(part))) {
        const n = Number(m[1]);
        const z = Number(m[2]);
        if (m[1] !== '' && m[2] !== '' && Number.isFinite(n) && Number.isFinite(z)) {
          result.at = [n, z];
        }
      } else if (result.nuclide === null && part.trim() !== '') {
        result.nuclide = part;
      }
    }
    return result;
  }

  // The fragment for a nuclide's name (or null) and a view (or null: the
  // whole chart, which needs no words).
  function formatFragment(name, view) {
    const parts = [];
    if (name) parts.push(name);
    if (view && Math.abs(view.zoom - 1) > 1e-3) {
      parts.push('zoom=' + round(view.zoom, 2));
      parts.push('at=' + round(view.at[0], 1) + ',' + round(view.at[1], 1));
    }
    return parts.length ? '#' + parts.join('&') : '';
  }

  function round(value, digits) {
    const f = 10 ** digits;
    return String(Math.round(value * f) / f);
  }

  // The view as numbers and back. layout: the drawing's width and height,
  // the grid's corner (gridX, gridY), the pitch from one cell to the next
  // and the numbers of the first column and the top row (minN, maxZ). A box
  // is the part of the drawing shown, { x, y, w, h } in drawing units; a
  // view is { zoom, at }: how many times the whole chart's width the
  // drawing is shown at, and the (N, Z) at the middle of the box. A view
  // made into a box is held to the chart: its zoom to the limits, its
  // middle to the drawing (a fragment may say at=1e308,1).
  function viewOfBox(layout, box) {
    const cx = box.x + box.w / 2;
    const cy = box.y + box.h / 2;
    return {
      zoom: layout.width / box.w,
      at: [layout.minN + (cx - layout.gridX - 1 - (layout.pitch - 1) / 2) / layout.pitch,
           layout.maxZ - (cy - layout.gridY - 1 - (layout.pitch - 1) / 2) / layout.pitch],
    };
  }
  function boxOfView(layout, view, limits) {
    const zoom = Math.min(limits.maxZoom, Math.max(limits.minZoom, view.zoom));
    const w = layout.width / zoom;
    const h = layout.height / zoom;
    const within = (value, high) => Math.min(high, Math.max(0, value));
    const cx = within(layout.gridX + 1 + (layout.pitch - 1) / 2 +
                      (view.at[0] - layout.minN) * layout.pitch, layout.width);
    const cy = within(layout.gridY + 1 + (layout.pitch - 1) / 2 +
                      (layout.maxZ - view.at[1]) * layout.pitch, layout.height);
    return { x: cx - w / 2, y: cy - h / 2, w: w, h: h };
  }

  // The box that shows a part of the drawing whole (bounds: { x0, y0, x1,
  // y1 } in drawing units), with a margin of two cells and a tenth around
  // it, in the drawing's own shape as a view's box is, and within the zoom
  // limits.
  function boxAround(layout, bounds, limits) {
    const margin = 2 * layout.pitch;
    const ratio = layout.width / layout.height;
    const w = widthWithin(layout.width, 1.1 * Math.max(bounds.x1 - bounds.x0 + 2 * margin,
      (bounds.y1 - bounds.y0 + 2 * margin) * ratio), limits);
    const h = w / ratio;
    return { x: (bounds.x0 + bounds.x1 - w) / 2, y: (bounds.y0 + bounds.y1 - h) / 2, w: w, h: h };
  }

  // One step of the zoom buttons, the keys + and - and the wheel: in by
  // this factor, out by its inverse.
  const zoomStep = 1.25;

  // A box's width w held to the zoom limits of a drawing width wide.
  function widthWithin(width, w, limits) {
    return Math.min(width / limits.minZoom, Math.max(width / limits.maxZoom, w));
  }

  // The box zoomed by factor (above 1 in) about the point at, in drawing
  // units, which keeps its place in the box. Where the limits cut the zoom
  // short, the box is zoomed as far as they let it.
  function zoomBox(box, factor, at, width, limits) {
    const w = widthWithin(width, box.w / factor, limits);
    const f = box.w / w;
    return { x: at[0] - (at[0] - box.x) / f, y: at[1] - (at[1] - box.y) / f, w: w, h: box.h / f };
  }

  // Two fingers on screen, a and b ({ x, y }): how far apart they are and
  // their middle.
  function fingers(a, b) {
    return { distance: Math.hypot(a.x - b.x, a.y - b.y), middle: [(a.x + b.x) / 2, (a.y + b.y) / 2] };
  }

  // The box of a pinch whose fingers are now at a and b. start is the pinch
  // as it began: { distance: between the fingers, at: the drawing's point
  // under their middle, box, scale: screen pixels per drawing unit }; rect
  // is where the drawing is on screen, the box shown in its middle at that
  // scale. The zoom follows the fingers' distance within the limits, and
  // the point that was under their middle stays under it.
  function pinchBox(start, a, b, rect, width, limits) {
    const now = fingers(a, b);
    const w = widthWithin(width, start.box.w / (now.distance / start.distance), limits);
    const s = start.scale * (start.box.w / w);
    const left = rect.left + (rect.width - start.box.w * start.scale) / 2;
    const top = rect.top + (rect.height - start.box.h * start.scale) / 2;
    return { x: start.at[0] - (now.middle[0] - left) / s, y: start.at[1] - (now.middle[1] - top) / s,
             w: w, h: start.box.h * (w / start.box.w) };
  }

  // The columns (N) and rows (Z) of the grid between two corners of a box
  // in drawing units, held to the chart's: { n0, n1, z0, z1 }.
  function gridRange(layout, x0, y0, x1, y1) {
    const col = (x) => layout.minN + Math.floor((x - layout.gridX - 1) / layout.pitch);
    const row = (y) => layout.maxZ - Math.floor((y - layout.gridY - 1) / layout.pitch);
    return {
      n0: Math.max(layout.minN, col(x0)), n1: Math.min(layout.maxN, col(x1)),
      z0: Math.max(layout.minZ, row(y1)), z1: Math.min(layout.maxZ, row(y0)),
    };
  }

  // The first state met going from (z, n) a step of move ([dZ, dN]) at a
  // time, over gaps: find(z, n) gives a state's index or -1. -1 where none
  // is met before Z or N go below 0 or within limit steps.
  function nextAlong(z, n, move, find, limit = 300) {
    for (let step = 0; step < limit; ++step) {
      z += move[0];
      n += move[1];
      if (z < 0 || n < 0) return -1;
      const i = find(z, n);
      if (i >= 0) return i;
    }
    return -1;
  }

  // Decay modes as the evaluation writes them: B-, B+, EC, e+, A, p, 2p,
  // n, 2n, 2B-, 2B+, IT, SF, and the delayed emissions after a beta decay
  // (B-n, B-2n, B+p, B+A, ...), d, t (3H), 3He and clusters (14C, 24Ne).
  // The particles a mode emits after its beta part: [dZ, dN] each.
  const particles = { n: [0, 1], p: [1, 0], A: [2, 2], d: [1, 1], t: [1, 2] };

  // The nuclide that mode leads to from (z, n, state): { z, n, state } for
  // its ground state (an isomeric transition: the ground state of the same
  // nuclide); null for fission, for a mode this does not know, and where
  // the daughter would have no protons or neutrons left.
  function daughterOf(elements, mode, z, n, state) {
    let m = String(mode).trim();
    if (m === 'IT') return state > 0 ? { z: z, n: n, state: 0 } : null;
    if (/SF$/.test(m) || m === '') return null;
    let dz = 0;
    let dn = 0;
    let beta;
    if ((beta = /^(2B-|2B\+|2EC|B-|B\+|EC\+B\+|EC|e\+)/.exec(m))) {
      const kind = beta[1];
      const twice = kind.startsWith('2') ? 2 : 1;
      if (kind.endsWith('-')) {
        dz += twice;
        dn -= twice;
      } else {
        dz -= twice;
        dn += twice;
      }
      m = m.slice(kind.length);
    }
    // The particles: "2n", "pA", "3He", "14C"; each with its count.
    while (m !== '') {
      let p;
      if ((p = /^(\d*)(n|p|A|d|t)/.exec(m))) {
        const count = p[1] === '' ? 1 : +p[1];
        dz -= particles[p[2]][0] * count;
        dn -= particles[p[2]][1] * count;
      } else if ((p = /^(\d+)([A-Z][a-z]?)/.exec(m))) {
        const pz = elements.findIndex((e, i) => i > 0 && e[0] === p[2]);
        if (pz < 0 || +p[1] <= pz) return null;
        dz -= pz;
        dn -= +p[1] - pz;
      } else {
        return null;  // "B" without a sign, "24Ne+26Ne", ...
      }
      m = m.slice(p[0].length);
    }
    if (dz === 0 && dn === 0) return null;
    if (z + dz < 0 || n + dn < 0 || z + dz + n + dn < 1) return null;
    return { z: z + dz, n: n + dn, state: 0 };
  }

  // daughterOf for every state of a chart, as fast as an addition: what a
  // mode does to Z and N does not depend on the parent, so it is worked out
  // once a mode (from a parent far from every edge) and added to each
  // parent, with daughterOf's checks at the edges. An isomeric transition,
  // the one mode that depends on the state, goes to daughterOf.
  function daughterFinder(elements) {
    const steps = new Map();  // mode -> [dZ, dN], or null where it has no daughter
    return (mode, z, n, state) => {
      if (String(mode).trim() === 'IT') return daughterOf(elements, mode, z, n, state);
      let step = steps.get(mode);
      if (step === undefined) {
        const d = daughterOf(elements, mode, 200, 200, 0);
        step = d ? [d.z - 200, d.n - 200] : null;
        steps.set(mode, step);
      }
      if (!step) return null;
      const dz = z + step[0];
      const dn = n + step[1];
      return dz < 0 || dn < 0 || dz + dn < 1 ? null : { z: dz, n: dn, state: 0 };
    };
  }

  // A decay mode as the table names it, as the page shows it. The
  // evaluation's B+ is electron capture and beta+ together (EC + β+), its
  // e+ beta+ alone (β+), EC electron capture; a delayed emission after a
  // beta decay is written with the decay's sign: β−n, β−2n, β−α, and εp,
  // εα, εSF after EC or β+ (ε, as 2ε for the double decay 2B+); an alpha
  // particle A is α wherever no element's symbol begins with it.
  function modeLabel(mode) {
    const m = String(mode).trim();
    if (m === 'B+' || m === 'EC+B+') return 'EC + β+';
    if (m === 'e+') return 'β+';
    if (m === '2B+') return '2ε';
    const alpha = (text) => text.replace(/A(?![a-z])/g, 'α');
    const beta = /^(2?)B([-+])(.*)$/.exec(m);
    if (beta) return beta[1] + (beta[2] === '-' ? 'β−' : 'ε') + alpha(beta[3]);
    return alpha(m);
  }

  // What is said after the last state of a chain: ' (stable)', ' →
  // spontaneous fission', ' → delayed fission (β−SF)', ' → Li-7 (not in the
  // table)', ' (no decay mode known)'; '' where it ends otherwise (a mode
  // that names no nuclide). last: { stable, mode: the table's name of its
  // main branch or null, daughter: that branch's { z, n, state } or null,
  // known: whether the table has the daughter }.
  function chainEnd(elements, last) {
    if (last.stable) return ' (stable)';
    if (last.mode === null) return ' (no decay mode known)';
    const m = String(last.mode).trim();
    if (m === 'SF') return ' → spontaneous fission';
    if (/SF$/.test(m)) return ' → delayed fission (' + modeLabel(m) + ')';
    if (last.daughter && !last.known) {
      return ' → ' + nuclideName(elements, last.daughter.z, last.daughter.n, 0) +
        ' (not in the table)';
    }
    return '';
  }

  // The chain from start along each state's main mode: the states met in
  // order, start first. next(state) gives the daughter of a state's main
  // mode, or null where the chain ends (a stable state, fission, a
  // daughter outside the chart). Stops at a state met before and after
  // limit steps.
  function decayChain(start, next, limit = 100) {
    const chain = [start];
    const seen = new Set([key(start)]);
    let at = start;
    for (let step = 0; step < limit; ++step) {
      const d = next(at);
      if (!d || seen.has(key(d))) break;
      chain.push(d);
      seen.add(key(d));
      at = d;
    }
    return chain;
  }
  function key(s) {
    return s.z + ',' + s.n + ',' + s.state;
  }

  // A number as the page prints it and as people type it: digits, a
  // point, an exponent.
  const numberText = '-?(?:\\d+\\.?\\d*|\\.\\d+)(?:e[-+]?\\d+)?';

  // The families of decay modes the filter offers that a mode, as the table
  // names it, belongs to. A delayed emission is part of the beta decay it
  // follows ('B-n' is β− and β-delayed), and the table's B+ is EC and β+
  // together, so 'B+' holds B+, EC, EC+B+ and e+: 'B-', 'B+', '2B' (2B-,
  // 2B+, 2EC), 'delayed' (a beta decay followed by particles or fission),
  // 'A', 'IT', 'SF', 'p' (p, 2p, 3p), 'n' (n, 2n, ...), 'cluster' (14C,
  // 24Ne+26Ne, ...).
  function modeFamilies(mode) {
    const m = String(mode).trim();
    let beta;
    if ((beta = /^(2B-|2B\+|2EC|B-|B\+|EC\+B\+|EC|e\+)(.*)$/.exec(m))) {
      if (beta[1].startsWith('2')) return ['2B'];
      const family = beta[1] === 'B-' ? 'B-' : 'B+';
      return beta[2] === '' ? [family] : [family, 'delayed'];
    }
    if (m === 'A' || m === 'IT' || m === 'SF') return [m];
    if (/^\d*p$/.test(m)) return ['p'];
    if (/^\d*n$/.test(m)) return ['n'];
    if (/^\d+[A-Z][a-z]?(\+\d+[A-Z][a-z]?)*$/.test(m)) return ['cluster'];
    return [];
  }

  // A time as typed into the filter ("1 ms", "1.5e-3 s", "10 y", "5 min",
  // "2 µs" or "2 us", a bare number of seconds) in seconds; null when empty,
  // NaN when it is not one. units: the seconds of each unit by name.
  function parseDuration(text, units) {
    const t = String(text).trim();
    if (t === '') return null;
    const m = new RegExp('^(' + numberText + ')\\s*(\\S*)$', 'i').exec(t);
    if (!m || Number(m[1]) < 0) return NaN;
    if (m[2] === '') return Number(m[1]);
    // As the half-lives are made seconds, so that 10 us is 10 µs.
    return Object.hasOwn(units, m[2]) ? seconds({ value: Number(m[1]), unit: m[2] }, units) : NaN;
  }

  // Whether a state passes the filter. filter: { halfLife, z, n, a: each
  // [low, high], either null where open, or null; family: '' for any,
  // 'stable', or one of modeFamilies'; main: whether only the main mode
  // counts }. state: { z, n, seconds (Infinity when stable, null when
  // unknown), stable, modes: the names of its modes, main: the main one's
  // index or -1 }, modes null where the nuclide table does not know it.
  function passesFilter(filter, state) {
    const open = (range) => !range || (range[0] === null && range[1] === null);
    const within = (range, value) => open(range) || (value !== null &&
      (range[0] === null || value >= range[0]) && (range[1] === null || value <= range[1]));
    if (!within(filter.z, state.z) || !within(filter.n, state.n) ||
        !within(filter.a, state.z + state.n)) {
      return false;
    }
    if (!within(filter.halfLife, state.seconds)) return false;
    if (!filter.family) return true;
    if (!state.modes) return false;
    // A stable state is of no family but its own: its modes, if the table
    // lists any, were never seen.
    if (filter.family === 'stable' || state.stable) {
      return filter.family === 'stable' && Boolean(state.stable);
    }
    const modes = !filter.main ? state.modes : state.main < 0 ? [] : [state.modes[state.main]];
    return modes.some((mode) => modeFamilies(mode).includes(filter.family));
  }

  // Paul Tol's muted scheme, nine colours that readers of any colour vision
  // tell apart, and its pale grey.
  const tolMuted = ['#cc6677', '#332288', '#ddcc77', '#117733', '#88ccee', '#882255', '#44aa99',
                    '#999933', '#aa4499'];
  const paleGrey = '#dddddd';

  // The colour-blind palette by legend entry (0 the states not assigned, then
  // count - 1 entries): the pale grey, then the scheme's colours in order.
  // The entry of the stable nuclides (stable, or -1 for none) is black, as
  // on the chart's own colours, apart from every other by its lightness
  // alone; the scheme's indigo, the colour next to black, is then left out.
  function distinctColours(count, stable) {
    const colours = stable > 0 ? tolMuted.filter((c) => c !== '#332288') : tolMuted;
    const out = [paleGrey];
    for (let k = 1, next = 0; k < count; ++k) out.push(k === stable ? '#000000' : colours[next++]);
    return out;
  }

  // The legend entry of the stable nuclides: the one most of whose states are
  // stable and that holds the most stable states; -1 where none does.
  // entries[i] is the legend entry of state i, stable[i] whether it is stable.
  function stableEntry(entries, stable) {
    const all = new Map();
    const stables = new Map();
    entries.forEach((e, i) => {
      all.set(e, (all.get(e) || 0) + 1);
      if (stable[i]) stables.set(e, (stables.get(e) || 0) + 1);
    });
    let best = -1;
    for (const [e, n] of stables) {
      if (e > 0 && 2 * n > all.get(e) && (best < 0 || n > stables.get(best))) best = e;
    }
    return best;
  }

  // The ink that reads on a colour ("#rrggbb"): white on a dark one, dark
  // grey on a light one.
  function inkOn(colour) {
    const rgb = parseInt(colour.slice(1), 16);
    const luma = 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
    return luma < 140 ? '#fff' : '#282828';
  }

  const measuredText = new RegExp('^(?:([<>≈]) )?(' + numberText + ')(?:\\((\\d+)\\))?' +
    '(?: ± (' + numberText + '))?(?: \\+\\S+ −\\S+)?(?: ([^\\s()]+))?(?: \\(.+\\))?$', 'i');

  // A value as the page prints it, as numbers: "12.32 ± 0.02 y", "> 4.6 zs",
  // "≈ 40 s", "2 ms (> 260 ns)" (a limit besides, which stays in the text),
  // "-91097.7 ± 0.9 keV", "12 +18 −8 keV", "32.58(9) %" (its uncertainty in
  // units of the last digit). { relation: '<', '>', '~' or '', value,
  // uncertainty (a symmetric one, in the value's unit, else null), unit };
  // value null where the text holds none ("stable", "particle-unstable").
  function measured(text) {
    const m = measuredText.exec(text === null || text === undefined ? '' : String(text));
    if (!m) return { relation: '', value: null, uncertainty: null, unit: '' };
    let uncertainty = m[4] === undefined ? null : Number(m[4]);
    if (m[3] !== undefined) {
      const point = m[2].indexOf('.');
      const digits = point < 0 ? 0 : m[2].length - point - 1;
      uncertainty = Number((Number(m[3]) / 10 ** digits).toFixed(digits));
    }
    return { relation: m[1] === '≈' ? '~' : m[1] || '', value: Number(m[2]),
             uncertainty: uncertainty, unit: m[5] || '' };
  }

  // A measured half-life in seconds, to the 12 digits of the nuclide table;
  // null without a value or a unit of time. units: the seconds of each
  // unit by name.
  function seconds(half, units) {
    if (half.value === null || !Object.hasOwn(units, half.unit)) return null;
    return Number((half.value * units[half.unit]).toPrecision(12));
  }

  // A CSV line (RFC 4180) of numbers and texts; lines end with CR LF. A
  // number is written as it is (nothing where it is not finite), a text in
  // quotes where it holds a comma, a quote or a line break, its quotes
  // doubled. A text that a spreadsheet would take for a formula (one that
  // begins with =, +, -, @, a tab or a carriage return) is written after an
  // apostrophe, which spreadsheets read as "this is text".
  function csvLine(fields) {
    return fields.map((f) => {
      if (f === null || f === undefined) return '';
      if (typeof f === 'number') return Number.isFinite(f) ? String(f) : '';
      let text = String(f);
      if (/^[=+\-@\t\r]/.test(text)) text = "'" + text;
      return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
    }).join(',') + '\r\n';
  }

  // The note entries of a nuclide: those of its mass number that name its
  // element first, then the others of that mass number; each in file
  // order. entries: [{ a, z, text }] in file order.
  function notesFor(entries, a, z) {
    const own = [];
    const others = [];
    for (const entry of entries) {
      if (entry.a !== a) continue;
      (entry.z === z ? own : others).push(entry);
    }
    return { own: own, others: others };
  }

  // The entries whose text holds query, ignoring letter case, from entry
  // from on: { found: the first limit of them, next: the entry a search for
  // the next ones starts at, -1 where no other entry holds query }. The
  // search ends at the entry after the last found, so that each is quick
  // however many entries hold query.
  function searchNotes(entries, query, limit, from = 0) {
    const q = String(query).trim().toLowerCase();
    const found = [];
    if (q === '') return { found: found, next: -1 };
    for (let k = from; k < entries.length; ++k) {
      if (!entries[k].text.toLowerCase().includes(q)) continue;
      if (found.length === limit) return { found: found, next: k };
      found.push(entries[k]);
    }
    return { found: found, next: -1 };
  }

  // ---- What follows from the masses, the colourings, the drip lines. ----

  // The text packed by chartview (deflate, raw, in base64), unpacked: a
  // promise of the text.
  function unpack(base64) {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let k = 0; k < binary.length; ++k) bytes[k] = binary.charCodeAt(k);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream).text();
  }

  // A quantity of the masses as the data gives it ("7367.8 1.6", "#" after
  // an estimate, "" for none): { value, uncertainty, estimated } or null.
  function massValue(field) {
    if (!field) return null;
    const estimated = field.endsWith('#');
    const [value, uncertainty] = (estimated ? field.slice(0, -1) : field).split(' ');
    return { value: value, uncertainty: uncertainty, estimated: estimated };
  }

  // "7367.8 ± 1.6 keV", as the mass excess is shown.
  function massText(v) {
    return v.value + ' ± ' + v.uncertainty + ' keV';
  }

  // How many cells each class holds: of is a digit a cell (0-9).
  function classCounts(of) {
    const counts = new Array(10).fill(0);
    for (let i = 0; i < of.length; ++i) ++counts[of.charCodeAt(i) - 48];
    return counts;
  }

  // The outline of a drip line: along the rows (a neutron line) a stroke
  // down the right side of each row's last bound cell, along the columns (a
  // proton line) one over the top of each column's, in the middle of the
  // gaps between the cells, joined from each row (column) to the next where
  // both have one. marks: [{ z, n }]; box(z, n): the cell, { x, y, w } in
  // drawing units, each cell a unit narrower than the pitch. An SVG path.
  function dripPath(marks, box, alongRows) {
    const sorted = [...marks].sort((a, b) => (alongRows ? a.z - b.z : a.n - b.n));
    let d = '';
    let last = null;
    for (const m of sorted) {
      const b = box(m.z, m.n);
      const joined = last && (alongRows ? m.z === last.z + 1 : m.n === last.n + 1);
      if (alongRows) {
        const x = b.x + b.w + 0.5, top = b.y - 0.5, bottom = b.y + b.w + 0.5;
        d += (joined ? 'H' + x : 'M' + x + ' ' + bottom) + 'V' + top;
      } else {
        const y = b.y - 0.5, left = b.x - 0.5, right = b.x + b.w + 0.5;
        d += (joined ? 'V' + y : 'M' + left + ' ' + y) + 'H' + right;
      }
      last = m;
    }
    return d;
  }

  return {
    zOfSymbol, zOfElement, parseNuclide, parseSearch, inSet, setName, nuclideName, decodeFragment,
    parseFragment, formatFragment,
    viewOfBox, boxOfView, boxAround, zoomStep, widthWithin, zoomBox, fingers, pinchBox, gridRange, nextAlong,
    daughterOf, daughterFinder, modeLabel, chainEnd, decayChain, modeFamilies, parseDuration,
    passesFilter, distinctColours, stableEntry, inkOn, measured, seconds, csvLine, notesFor,
    searchNotes, unpack, massValue, massText, classCounts, dripPath,
  };
})();

if (typeof module === 'object' && module.exports) module.exports = PageLogic;

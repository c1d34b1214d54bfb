// The parts of chartview's page that need no document: reading what the
// user types and what the fragment says, naming nuclides, the daughters of
// decay modes and the chains they make, the view as numbers (its zoom, a
// pinch, the grid in a box), the next state along a row or column, the
// ink on a colour, CSV lines, the data's packed part and its quantities of
// the masses, the counts of a colouring's classes, the drip lines' outlines. The page loads this file as a plain script
// before its parts; node's test runner loads it as a module (see the end).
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

  // A nuclide as typed: Sn-120, 120Sn, sn120, Sn-120m, Sn-120m2, Z=50 N=70;
  // { z, n, state } or null.
  function parseNuclide(text, elements) {
    const t = String(text).trim();
    let m;
    if ((m = /^z\s*=\s*(\d{1,3})\s*[,;]?\s*n\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[1], n: +m[2], state: 0 };
    }
    if ((m = /^n\s*=\s*(\d{1,3})\s*[,;]?\s*z\s*=\s*(\d{1,3})$/i.exec(t))) {
      return { z: +m[2], n: +m[1], state: 0 };
    }
    let symbol, mass, isomer;
    if ((m = /^([a-z]{1,2})\s*-?\s*(\d{1,3})\s*(m\d?)?$/i.exec(t))) {
      [symbol, mass, isomer] = [m[1], +m[2], m[3]];
    } else if ((m = /^(\d{1,3})\s*(m\d?)?\s*-?\s*([a-z]{1,2})$/i.exec(t))) {
      [mass, isomer, symbol] = [+m[1], m[2], m[3]];
    } else {
      return null;
    }
    const z = zOfSymbol(elements, symbol, mass);
    if (z < 0 || mass < z) return null;
    const state = !isomer ? 0 : isomer.length > 1 ? +isomer.slice(1) : 1;
    if (state === 0 && isomer) return null;  // "m0"
    return { z: z, n: mass - z, state: state };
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
  // drawing is shown at, and the (N, Z) at the middle of the box.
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
    const cx = layout.gridX + 1 + (layout.pitch - 1) / 2 + (view.at[0] - layout.minN) * layout.pitch;
    const cy = layout.gridY + 1 + (layout.pitch - 1) / 2 + (layout.maxZ - view.at[1]) * layout.pitch;
    return { x: cx - w / 2, y: cy - h / 2, w: w, h: h };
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

  // The ink that reads on a colour ("#rrggbb"): white on a dark one, dark
  // grey on a light one.
  function inkOn(colour) {
    const rgb = parseInt(colour.slice(1), 16);
    const luma = 0.299 * (rgb >> 16) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
    return luma < 140 ? '#fff' : '#282828';
  }

  // A CSV line (RFC 4180): fields with a comma, a quote or a line break in
  // quotes, quotes doubled; lines end with CR LF.
  function csvLine(fields) {
    return fields.map((f) => {
      const text = f === null || f === undefined ? '' : String(f);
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

  // The entries whose text holds query, ignoring letter case; at most limit.
  function searchNotes(entries, query, limit = 200) {
    const q = String(query).trim().toLowerCase();
    if (q === '') return [];
    const found = [];
    for (const entry of entries) {
      if (entry.text.toLowerCase().includes(q)) {
        found.push(entry);
        if (found.length >= limit) break;
      }
    }
    return found;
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
    zOfSymbol, parseNuclide, nuclideName, decodeFragment, parseFragment, formatFragment,
    viewOfBox, boxOfView, zoomStep, widthWithin, zoomBox, fingers, pinchBox, gridRange, nextAlong,
    daughterOf, daughterFinder, decayChain, inkOn, csvLine, notesFor, searchNotes,
    unpack, massValue, massText, classCounts, dripPath,
  };
})();

if (typeof module === 'object' && module.exports) module.exports = PageLogic;

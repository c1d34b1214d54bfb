// The page's parts without a document (chartview/page/logic.js), under
// node's own test runner: node --test tests/chartview/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const L = require(path.join(__dirname, '../../../chartview/page/logic.js'));

// The elements as the page has them: [symbol, name] by Z, the neutron at 0.
const symbols = ('n H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni ' +
  'Cu Zn Ga Ge As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce Pr ' +
  'Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac ' +
  'Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr Rf Db Sg Bh Hs Mt Ds Rg Cn Nh Fl Mc Lv Ts Og').split(' ');
const elements = symbols.map((s) => [s, s.toLowerCase()]);

test('a nuclide is read in every form the search box takes', () => {
  const cases = [
    ['Sn-120', { z: 50, n: 70, state: 0 }], ['120Sn', { z: 50, n: 70, state: 0 }],
    ['sn120', { z: 50, n: 70, state: 0 }], [' SN 120 ', { z: 50, n: 70, state: 0 }],
    ['120-sn', { z: 50, n: 70, state: 0 }], ['Z=50 N=70', { z: 50, n: 70, state: 0 }],
    ['n = 70, z = 50', { z: 50, n: 70, state: 0 }], ['Sn-121m', { z: 50, n: 71, state: 1 }],
    ['Ta-180m2', { z: 73, n: 107, state: 2 }], ['180m2Ta', { z: 73, n: 107, state: 2 }],
    // "N" is nitrogen; "n" is the neutron only where A is 1.
    ['N-14', { z: 7, n: 7, state: 0 }], ['n14', { z: 7, n: 7, state: 0 }],
    ['n-1', { z: 0, n: 1, state: 0 }], ['NB93', { z: 41, n: 52, state: 0 }],
  ];
  for (const [text, expected] of cases) assert.deepEqual(L.parseNuclide(text, elements), expected, text);
  for (const text of ['', 'Sn', '120', 'Xx-12', 'Sn-1200', 'U-10', 'Sn-120m0', 'tin 120', '<b>']) {
    assert.equal(L.parseNuclide(text, elements), null, text);
  }
});

test('names: Sn-120, Sn-121m, Ta-180m2', () => {
  assert.equal(L.nuclideName(elements, 50, 70, 0), 'Sn-120');
  assert.equal(L.nuclideName(elements, 50, 71, 1), 'Sn-121m');
  assert.equal(L.nuclideName(elements, 73, 107, 2), 'Ta-180m2');
  assert.equal(L.nuclideName(elements, 200, 1, 0), '?-201');
});

test('a fragment is decoded without throwing, also when it is not valid percent-encoding', () => {
  assert.equal(L.decodeFragment('#Z%3D50%20N%3D70'), 'Z=50 N=70');
  assert.equal(L.decodeFragment('#%E0%A4%A'), '%E0%A4%A');
  assert.equal(L.decodeFragment('#Sn-120%20%E0%A4'), 'Sn-120 %E0%A4');
  assert.equal(L.decodeFragment('#%C2%B5%ZZ'), 'µ%ZZ');
  assert.equal(L.decodeFragment('%'), '%');
});

test('a fragment names a nuclide, a view, or both', () => {
  const cases = [
    ['#Sn-120', { nuclide: 'Sn-120', zoom: null, at: null }],
    ['', { nuclide: null, zoom: null, at: null }],
    ['#Sn-120&zoom=8&at=70.5,50', { nuclide: 'Sn-120', zoom: 8, at: [70.5, 50] }],
    ['#zoom=2.5&at=-3,60', { nuclide: null, zoom: 2.5, at: [-3, 60] }],
    ['#Z%3D50%20N%3D70&zoom=4', { nuclide: 'Z=50 N=70', zoom: 4, at: null }],
    // What does not read as a number is left out.
    ['#Pb-208&zoom=0&at=1,x', { nuclide: 'Pb-208', zoom: null, at: null }],
    ['#Pb-208&zoom=-2&at=,3&zoom=', { nuclide: 'Pb-208', zoom: null, at: null }],
    ['#Pb-208&zoom=Infinity&what=5', { nuclide: 'Pb-208', zoom: null, at: null }],
    ['#%E0%A4%A&zoom=3', { nuclide: '%E0%A4%A', zoom: 3, at: null }],
  ];
  for (const [hash, expected] of cases) assert.deepEqual(L.parseFragment(hash), expected, hash);
});

test('a fragment written from a name and a view reads back as the same', () => {
  assert.equal(L.formatFragment('Sn-120', { zoom: 1, at: [80, 50] }), '#Sn-120');
  assert.equal(L.formatFragment(null, { zoom: 1.0004, at: [80, 50] }), '');
  assert.equal(L.formatFragment('Sn-120', { zoom: 8.1234, at: [70.44, 50.06] }),
    '#Sn-120&zoom=8.12&at=70.4,50.1');
  const back = L.parseFragment(L.formatFragment('Sn-121m', { zoom: 3, at: [71, 50] }));
  assert.deepEqual(back, { nuclide: 'Sn-121m', zoom: 3, at: [71, 50] });
});

test('a view and its box give each other back', () => {
  const layout = { width: 2000, height: 1300, gridX: 100, gridY: 40, pitch: 10, minN: 0, maxZ: 118 };
  const limits = { minZoom: 0.5, maxZoom: 200 };
  const box = L.boxOfView(layout, { zoom: 4, at: [70, 50] }, limits);
  assert.equal(box.w, 500);
  assert.equal(box.h, 325);
  // N = 70 and Z = 50 in the middle of the box: the middle of that cell.
  assert.equal(box.x + box.w / 2, 100 + 1 + 4.5 + 700);
  assert.equal(box.y + box.h / 2, 40 + 1 + 4.5 + 680);
  const view = L.viewOfBox(layout, box);
  assert.equal(view.zoom, 4);
  assert.deepEqual(view.at, [70, 50]);
  // The zoom is held to the limits.
  assert.equal(L.boxOfView(layout, { zoom: 1e6, at: [0, 0] }, limits).w, 10);
  assert.equal(L.boxOfView(layout, { zoom: 0.01, at: [0, 0] }, limits).w, 4000);
});

test('a zoom keeps its point in place, within the limits, and a step in and out is none', () => {
  const limits = { minZoom: 0.5, maxZoom: 200 };
  const box = { x: 100, y: 50, w: 400, h: 260 };
  // The point a quarter of the way across stays a quarter of the way across.
  assert.deepEqual(L.zoomBox(box, 2, [200, 100], 2000, limits), { x: 150, y: 75, w: 200, h: 130 });
  assert.deepEqual(L.zoomBox(box, 0.5, [100, 50], 2000, limits), { x: 100, y: 50, w: 800, h: 520 });
  // At most 200 times (10 units of 2000), at least half (4000 units).
  assert.deepEqual(L.zoomBox(box, 1000, [200, 100], 2000, limits), { x: 197.5, y: 98.75, w: 10, h: 6.5 });
  assert.deepEqual(L.zoomBox(box, 1e-3, [200, 100], 2000, limits),
    { x: -800, y: -400, w: 4000, h: 2600 });
  const back = L.zoomBox(L.zoomBox(box, L.zoomStep, [321, 77], 2000, limits), 1 / L.zoomStep,
    [321, 77], 2000, limits);
  for (const k of ['x', 'y', 'w', 'h']) assert.ok(Math.abs(back[k] - box[k]) < 1e-9, k);
  assert.equal(L.widthWithin(2000, 1, limits), 10);
  assert.equal(L.widthWithin(2000, 1e9, limits), 4000);
  assert.equal(L.widthWithin(2000, 123, limits), 123);
});

test('a pinch zooms by the fingers\' distance, and what was under their middle stays under it', () => {
  const limits = { minZoom: 0.5, maxZoom: 200 };
  // The whole drawing, 2000 x 1300 units at half a pixel each, in a view of
  // 1000 x 700 pixels at (10, 20): its left edge at x 10, its top at 45.
  const rect = { left: 10, top: 20, width: 1000, height: 700 };
  const start = { distance: 100, at: [500, 300], box: { x: 0, y: 0, w: 2000, h: 1300 }, scale: 0.5 };
  const pinch = (a, b) => L.pinchBox(start, a, b, rect, 2000, limits);
  const cases = [
    // fingers, the box
    [[160, 195], [360, 195], { x: 250, y: 150, w: 1000, h: 650 }],  // twice as far apart
    [[200, 245], [400, 245], { x: 210, y: 100, w: 1000, h: 650 }],  // and moved
    [[235, 195], [285, 195], { x: -500, y: -300, w: 4000, h: 2600 }],  // half: as far out as may be
    [[210, 195], [310, 195], start.box],  // as they began
  ];
  for (const [a, b, expected] of cases) {
    const box = pinch({ x: a[0], y: a[1] }, { x: b[0], y: b[1] });
    assert.deepEqual(box, expected, JSON.stringify([a, b]));
    // Shown as the page shows it, at the scale that fits the box into rect.
    const s = Math.min(rect.width / box.w, rect.height / box.h);
    const left = rect.left + (rect.width - box.w * s) / 2;
    const top = rect.top + (rect.height - box.h * s) / 2;
    const middle = L.fingers({ x: a[0], y: a[1] }, { x: b[0], y: b[1] }).middle;
    assert.ok(Math.abs(left + (start.at[0] - box.x) * s - middle[0]) < 1e-9);
    assert.ok(Math.abs(top + (start.at[1] - box.y) * s - middle[1]) < 1e-9);
  }
  // Fingers far apart or close together zoom no further than the limits.
  assert.equal(pinch({ x: 0, y: 195 }, { x: 1e5, y: 195 }).w, 10);
  assert.equal(pinch({ x: 255, y: 195 }, { x: 265, y: 195 }).w, 4000);
  assert.deepEqual(L.fingers({ x: 0, y: 0 }, { x: 30, y: 40 }), { distance: 50, middle: [15, 20] });
});

test('the grid\'s rows and columns in a box, held to the chart', () => {
  const layout = { width: 2000, height: 1300, gridX: 100, gridY: 40, pitch: 10, minN: 0, maxN: 177,
                   minZ: 0, maxZ: 118 };
  // The cell of N = 70, Z = 50 begins at (801, 721); 815, 735 is in N = 71, Z = 49.
  assert.deepEqual(L.gridRange(layout, 801, 721, 815, 735), { n0: 70, n1: 71, z0: 49, z1: 50 });
  assert.deepEqual(L.gridRange(layout, 801, 721, 809.9, 730.9), { n0: 70, n1: 70, z0: 50, z1: 50 });
  assert.deepEqual(L.gridRange(layout, 0, 0, 2000, 1300), { n0: 0, n1: 177, z0: 0, z1: 118 });
});

test('the next state along a row or a column, over gaps, not past the edge', () => {
  const states = new Map([['50,70', 0], ['50,73', 1], ['52,70', 2], ['50,1', 3]]);
  const asked = [];
  const find = (z, n) => {
    asked.push([z, n]);
    return states.has(z + ',' + n) ? states.get(z + ',' + n) : -1;
  };
  assert.equal(L.nextAlong(50, 70, [0, 1], find), 1);
  assert.equal(L.nextAlong(50, 70, [1, 0], find), 2);
  assert.equal(L.nextAlong(50, 70, [0, -1], find), 3);
  assert.equal(L.nextAlong(50, 73, [0, 1], find), -1);
  assert.equal(L.nextAlong(50, 1, [0, -1], find), -1);
  assert.equal(L.nextAlong(50, 70, [-1, 0], find), -1);
  assert.equal(L.nextAlong(50, 70, [0, 1], find, 2), -1);
  // Nothing is looked for below Z = 0 or N = 0.
  assert.deepEqual(asked.filter(([z, n]) => z < 0 || n < 0), []);
});

test('the ink on a colour: white on dark ones, dark grey on light ones', () => {
  for (const colour of ['#000000', '#332288', '#882255', '#0000ff']) assert.equal(L.inkOn(colour), '#fff');
  for (const colour of ['#ffffff', '#dddddd', '#ddcc77', '#88ccee', '#ffff00']) {
    assert.equal(L.inkOn(colour), '#282828', colour);
  }
});

test('the daughter of each decay mode', () => {
  const d = (mode, z, n, state = 0) => L.daughterOf(elements, mode, z, n, state);
  const cases = [
    // mode, parent Z, N, daughter Z, N (its ground state)
    ['B-', 55, 82, 56, 81], ['B+', 9, 9, 8, 10], ['EC', 4, 3, 3, 4], ['e+', 29, 32, 28, 33],
    ['EC+B+', 29, 32, 28, 33], ['A', 92, 146, 90, 144], ['p', 3, 2, 2, 2], ['2p', 4, 2, 2, 2],
    ['3p', 14, 4, 11, 4], ['n', 2, 3, 2, 2], ['2n', 1, 4, 1, 2], ['2B-', 52, 78, 54, 76],
    ['2B+', 36, 42, 34, 44], ['B-n', 3, 6, 4, 4], ['B-2n', 3, 8, 4, 5], ['B+p', 14, 8, 12, 9],
    ['B+2p', 16, 10, 13, 11], ['B+A', 5, 3, 2, 2], ['B-A', 3, 5, 2, 2], ['B+pA', 13, 9, 9, 8],
    ['B-d', 2, 4, 2, 2], ['B-t', 2, 6, 2, 3], ['d', 4, 4, 3, 3], ['3H', 4, 4, 3, 2],
    ['3He', 4, 4, 2, 3], ['14C', 88, 135, 82, 127], ['24Ne', 92, 140, 82, 126],
  ];
  for (const [mode, z, n, dz, dn] of cases) {
    assert.deepEqual(d(mode, z, n), { z: dz, n: dn, state: 0 }, mode);
  }
  // An isomeric transition goes to the ground state; from a ground state
  // it goes nowhere.
  assert.deepEqual(d('IT', 50, 71, 1), { z: 50, n: 71, state: 0 });
  assert.equal(d('IT', 50, 71, 0), null);
  // Fission has no one daughter; modes this does not know give none.
  for (const mode of ['SF', 'B-SF', 'B+SF', 'B', '24Ne+26Ne', '?', '', 'B-x', '2Xx']) {
    assert.equal(d(mode, 92, 146), null, mode);
  }
  // Nothing below nothing.
  assert.equal(d('B+', 0, 1), null);
  assert.equal(d('n', 1, 0), null);
  assert.deepEqual(d('B-', 0, 1), { z: 1, n: 0, state: 0 });  // the free neutron
});

test('a daughter found by its mode\'s step is the one daughterOf gives, at every edge', () => {
  const finder = L.daughterFinder(elements);
  const modes = ['B-', 'B+', 'EC', 'e+', 'EC+B+', 'A', 'p', '2p', '3p', 'n', '2n', '2B-', '2B+', 'B-n',
                 'B-2n', 'B+p', 'B+2p', 'B+A', 'B-A', 'B+pA', 'B-d', 'B-t', 'd', '3H', '3He', '14C',
                 '24Ne', 'IT', 'SF', 'B-SF', 'B', '24Ne+26Ne', '?', '', 'B-x', '2Xx'];
  const near = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 82, 92, 118, 150, 177];
  for (const mode of modes) {
    for (const z of near) {
      for (const n of near) {
        for (const state of [0, 1, 2]) {
          // Asked twice: the second answer comes from the step kept.
          for (let again = 0; again < 2; ++again) {
            assert.deepEqual(finder(mode, z, n, state), L.daughterOf(elements, mode, z, n, state),
              `${mode} from Z=${z} N=${n} state ${state}`);
          }
        }
      }
    }
  }
});

test('a chain follows the main mode to its end, and stops at a loop', () => {
  // U-238 to Pb-206 along the main decays.
  const main = {
    '92,146': 'A', '90,144': 'B-', '91,143': 'B-', '92,142': 'A', '90,140': 'A', '88,138': 'A',
    '86,136': 'A', '84,134': 'A', '82,132': 'B-', '83,131': 'B-', '84,130': 'A', '82,128': 'B-',
    '83,127': 'B-', '84,126': 'A',
  };
  const next = (s) => {
    const mode = main[s.z + ',' + s.n];
    return mode ? L.daughterOf(elements, mode, s.z, s.n, s.state) : null;
  };
  const chain = L.decayChain({ z: 92, n: 146, state: 0 }, next);
  assert.deepEqual(chain.map((s) => L.nuclideName(elements, s.z, s.n, s.state)),
    ['U-238', 'Th-234', 'Pa-234', 'U-234', 'Th-230', 'Ra-226', 'Rn-222', 'Po-218', 'Pb-214',
     'Bi-214', 'Po-214', 'Pb-210', 'Bi-210', 'Po-210', 'Pb-206']);
  const loop = (s) => ({ z: s.z === 1 ? 2 : 1, n: 1, state: 0 });
  assert.equal(L.decayChain({ z: 1, n: 1, state: 0 }, loop).length, 2);
  assert.equal(L.decayChain({ z: 1, n: 0, state: 0 }, (s) => ({ z: s.z + 1, n: 0, state: 0 }), 5)
    .length, 6);
});

test('CSV fields are quoted where they must be', () => {
  assert.equal(L.csvLine([50, 70, 'Sn-120', null, undefined, '']), '50,70,Sn-120,,,\r\n');
  assert.equal(L.csvLine(['a,b', 'say "hi"', 'two\nlines', 'µs']),
    '"a,b","say ""hi""","two\nlines",µs\r\n');
  assert.equal(L.csvLine(['=1+1']), '=1+1\r\n');
});

test('a nuclide\'s notes: those naming its element first, then the rest of its mass number', () => {
  const entries = [
    { a: 120, z: 52, text: '$(120 Te) one' }, { a: 121, z: 50, text: '$(121 Sn)' },
    { a: 120, z: 50, text: '$(120 Sn) first' }, { a: 120, z: -1, text: '$(120) ?' },
    { a: 120, z: 50, text: '$(120 sn) second' },
  ];
  const found = L.notesFor(entries, 120, 50);
  assert.deepEqual(found.own.map((e) => e.text), ['$(120 Sn) first', '$(120 sn) second']);
  assert.deepEqual(found.others.map((e) => e.text), ['$(120 Te) one', '$(120) ?']);
  assert.deepEqual(L.notesFor(entries, 7, 3), { own: [], others: [] });
  assert.deepEqual(L.searchNotes(entries, '  FIRST ').map((e) => e.a), [120]);
  assert.equal(L.searchNotes(entries, '$(').length, 5);
  assert.equal(L.searchNotes(entries, '$(', 2).length, 2);
  assert.deepEqual(L.searchNotes(entries, '   '), []);
});

test('what chartview packs is unpacked as it was', async () => {
  const zlib = require('node:zlib');
  const text = JSON.stringify({ masses: 'S(n) 7367.8 1.6;;28670 2000#', µ: 'µs'.repeat(5000) });
  assert.equal(await L.unpack(zlib.deflateRawSync(Buffer.from(text)).toString('base64')), text);
  assert.equal(await L.unpack(zlib.deflateRawSync(Buffer.alloc(0)).toString('base64')), '');
});

test('a quantity of the masses: value, uncertainty and an estimate, or none', () => {
  const cases = [
    ['7367.8 1.6', { value: '7367.8', uncertainty: '1.6', estimated: false }, '7367.8 ± 1.6 keV'],
    ['-1599 100', { value: '-1599', uncertainty: '100', estimated: false }, '-1599 ± 100 keV'],
    ['28670 2000#', { value: '28670', uncertainty: '2000', estimated: true }, '28670 ± 2000 keV'],
    ['0 0', { value: '0', uncertainty: '0', estimated: false }, '0 ± 0 keV'],
  ];
  for (const [field, value, text] of cases) {
    assert.deepEqual(L.massValue(field), value, field);
    assert.equal(L.massText(L.massValue(field)), text, field);
  }
  assert.equal(L.massValue(''), null);
  assert.equal(L.massValue(undefined), null);
});

test('the counts of a colouring\'s classes', () => {
  assert.deepEqual(L.classCounts('0119919'), [1, 3, 0, 0, 0, 0, 0, 0, 0, 3]);
  assert.deepEqual(L.classCounts(''), new Array(10).fill(0));
});

test('a drip line runs in the gaps beside the last bound cells, joined where they touch', () => {
  // Cells 9 units wide at a pitch of 10, Z upwards.
  const box = (z, n) => ({ x: 10 * n, y: 10 * (10 - z), w: 9 });
  // Rows: down the right side of each cell, then across to the next row's.
  assert.equal(L.dripPath([{ z: 2, n: 3 }, { z: 1, n: 2 }, { z: 4, n: 4 }], box, true),
    'M29.5 99.5V89.5H39.5V79.5M49.5 69.5V59.5');
  // Columns: over the top of each cell, then up or down to the next column's.
  assert.equal(L.dripPath([{ z: 2, n: 1 }, { z: 3, n: 2 }, { z: 1, n: 3 }], box, false),
    'M9.5 79.5H19.5V69.5H29.5V89.5H39.5');
  assert.equal(L.dripPath([], box, true), '');
});

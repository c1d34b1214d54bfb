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
// The names of a few (the page has all, from chartview/elements.cpp).
const names = { 0: 'neutron', 1: 'hydrogen', 13: 'aluminium', 16: 'sulfur', 42: 'molybdenum',
                43: 'technetium', 50: 'tin', 55: 'caesium', 92: 'uranium', 118: 'oganesson' };
const elements = symbols.map((s, z) => [s, names[z] || '']);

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
    // The element by its name, in any letter case, and by other spellings.
    ['uranium-235', { z: 92, n: 143, state: 0 }], ['Uranium 235', { z: 92, n: 143, state: 0 }],
    ['235-uranium', { z: 92, n: 143, state: 0 }], ['tin120', { z: 50, n: 70, state: 0 }],
    ['technetium-99m', { z: 43, n: 56, state: 1 }], ['cesium-137', { z: 55, n: 82, state: 0 }],
    ['Caesium-137', { z: 55, n: 82, state: 0 }], ['aluminum-26', { z: 13, n: 13, state: 0 }],
    ['neutron-1', { z: 0, n: 1, state: 0 }],
    // An m in front: the isomer's where the letters with it name no element.
    ['99mTc', { z: 43, n: 56, state: 1 }], ['99mtc', { z: 43, n: 56, state: 1 }],
    ['99Mo', { z: 42, n: 57, state: 0 }], ['99mo', { z: 42, n: 57, state: 0 }],
    ['60m Co', { z: 27, n: 33, state: 1 }], ['178m2Hf', { z: 72, n: 106, state: 2 }],
  ];
  for (const [text, expected] of cases) assert.deepEqual(L.parseNuclide(text, elements), expected, text);
  for (const text of ['', 'Sn', '120', 'Xx-12', 'Sn-1200', 'U-10', 'Sn-120m0', 'tinn 120', '<b>',
                      'uranium', 'Z=50', '99m', 'm99Tc', 'uranium-235-', 'tin-120 mm']) {
    assert.equal(L.parseNuclide(text, elements), null, text);
  }
});

test('the search reads a nuclide, the neutron, or a row, column or mass number to mark', () => {
  const nuclide = (z, n, state = 0) => ({ nuclide: { z: z, n: n, state: state } });
  const set = (axis, value) => ({ set: { axis: axis, value: value } });
  const cases = [
    ['uranium-235', nuclide(92, 143)], ['Sn-120m', nuclide(50, 70, 1)], ['Z=50 N=70', nuclide(50, 70)],
    // The neutron: "n" alone is it; "N" alone is nitrogen's row.
    ['n', nuclide(0, 1)], [' neutron ', nuclide(0, 1)], ['NEUTRON', nuclide(0, 1)],
    ['N', set('z', 7)], ['U', set('z', 92)], ['u', set('z', 92)], ['Og', set('z', 118)],
    ['og', set('z', 118)], ['uranium', set('z', 92)], ['Tin', set('z', 50)], ['H', set('z', 1)],
    ['cesium', set('z', 55)],
    ['Z=50', set('z', 50)], ['z = 50', set('z', 50)], ['N=82', set('n', 82)], ['n=82', set('n', 82)],
    ['A=100', set('a', 100)], [' a =100 ', set('a', 100)], ['Z=0', set('z', 0)],
  ];
  for (const [text, expected] of cases) assert.deepEqual(L.parseSearch(text, elements), expected, text);
  for (const text of ['', 'tinn', 'Xx', 'Z=', 'Z=1000', 'Q=5', 'A=100 N=50', 'Z=-1', 'words of notes',
                      '<b>', 'Z=50,']) {
    assert.equal(L.parseSearch(text, elements), null, text);
  }
  // The members of a set, and its name.
  assert.ok(L.inSet({ axis: 'z', value: 50 }, 50, 70) && !L.inSet({ axis: 'z', value: 50 }, 51, 70));
  assert.ok(L.inSet({ axis: 'n', value: 82 }, 50, 82) && !L.inSet({ axis: 'n', value: 82 }, 82, 50));
  assert.ok(L.inSet({ axis: 'a', value: 100 }, 50, 50) && !L.inSet({ axis: 'a', value: 100 }, 50, 51));
  assert.equal(L.setName({ axis: 'z', value: 50 }, elements), 'Z = 50 (tin)');
  assert.equal(L.setName({ axis: 'n', value: 82 }, elements), 'N = 82');
  assert.equal(L.setName({ axis: 'a', value: 100 }, elements), 'A = 100');
  assert.equal(L.setName({ axis: 'z', value: 300 }, elements), 'Z = 300');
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
  const layout = { width: 2000, height: 1300, gridX: 100, gridY: 40, pitch: 10, minN: 0, maxN: 177,
                   minZ: 0, maxZ: 118 };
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
  // The middle is held to the drawing, however far the numbers go.
  const middle = (view) => {
    const b = L.boxOfView(layout, view, limits);
    return [b.x + b.w / 2, b.y + b.h / 2, b.w, b.h];
  };
  const cases = [
    // view, the middle of its box and its size
    [{ zoom: 2, at: [1e308, 1] }, [2000, 40 + 1 + 4.5 + 1170, 1000, 650]],
    [{ zoom: 2, at: [-1e308, -1e308] }, [0, 1300, 1000, 650]],
    [{ zoom: 1e308, at: [1e308, 1e308] }, [2000, 0, 10, 6.5]],
    [{ zoom: Number.MIN_VALUE, at: [70, 50] }, [805.5, 725.5, 4000, 2600]],
    [{ zoom: 3, at: [-3, 120] }, [100 + 1 + 4.5 - 30, 40 + 1 + 4.5 - 20, 2000 / 3, 1300 / 3]],
  ];
  for (const [view, expected] of cases) {
    const got = middle(view);
    got.forEach((v, k) => assert.ok(Number.isFinite(v) && Math.abs(v - expected[k]) < 1e-9,
      `${JSON.stringify(view)}: ${got} vs ${expected}`));
  }
  // What such a box says as a view reads back within the chart.
  const back = L.viewOfBox(layout, L.boxOfView(layout, { zoom: 2, at: [1e308, 1] }, limits));
  assert.ok(back.at.every(Number.isFinite) && back.at[0] < 200, String(back.at));
});

test('a part of the drawing shown whole, with a margin, in the drawing\'s shape', () => {
  const layout = { width: 2000, height: 1000, pitch: 10 };
  const limits = { minZoom: 0.5, maxZoom: 200 };
  const cases = [
    // bounds, the box
    // A row: its width and margins, a tenth more.
    [{ x0: 100, y0: 500, x1: 480, y1: 510 }, { x: 59, y: 389.5, w: 462, h: 231 }],
    // A column: its height and margins, a tenth more, twice as wide.
    [{ x0: 300, y0: 100, x1: 310, y1: 400 }, { x: -69, y: 63, w: 748, h: 374 }],
    [{ x0: 50, y0: 50, x1: 51, y1: 51 }, { x: 5.4, y: 27.95, w: 90.2, h: 45.1 }],
    // Wider than the least zoom shows: as much as it shows.
    [{ x0: -5000, y0: 0, x1: 5000, y1: 1 }, { x: -2000, y: -999.5, w: 4000, h: 2000 }],
  ];
  for (const [bounds, expected] of cases) {
    const box = L.boxAround(layout, bounds, limits);
    for (const k of ['x', 'y', 'w', 'h']) {
      assert.ok(Math.abs(box[k] - expected[k]) < 1e-9, `${JSON.stringify(bounds)}: ${JSON.stringify(box)}`);
    }
  }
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

test('the colour-blind palette: the stable nuclides\' entry black, the others Tol\'s colours', () => {
  const tol = ['#cc6677', '#332288', '#ddcc77', '#117733', '#88ccee', '#882255', '#44aa99', '#999933',
               '#aa4499'];
  assert.deepEqual(L.distinctColours(10, -1), ['#dddddd', ...tol]);
  const withoutIndigo = tol.filter((c) => c !== '#332288');
  assert.deepEqual(L.distinctColours(10, 1), ['#dddddd', '#000000', ...withoutIndigo]);
  assert.deepEqual(L.distinctColours(10, 4), ['#dddddd', ...withoutIndigo.slice(0, 3), '#000000',
                                              ...withoutIndigo.slice(3)]);
  for (const stable of [-1, 1, 5, 9]) {
    const colours = L.distinctColours(10, stable);
    assert.equal(new Set(colours).size, 10, String(stable));
  }
  // The entry most of whose states are stable, holding the most of them.
  const cases = [
    // entries, stable, the entry
    [[1, 1, 2, 2, 2], [1, 1, 0, 0, 0], 1],
    [[1, 1, 2, 2, 2], [1, 0, 1, 1, 0], 2],
    [[1, 1, 2, 2, 3], [1, 0, 0, 0, 1], 3],  // half is not most
    [[1, 2, 3], [0, 0, 0], -1],
    [[0, 0, 1], [1, 1, 0], -1],  // the states not assigned are no entry
    [[], [], -1],
  ];
  for (const [entries, stable, expected] of cases) {
    assert.equal(L.stableEntry(entries, stable.map(Boolean)), expected, JSON.stringify([entries, stable]));
  }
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

test('a decay mode named as the evaluation means it', () => {
  const cases = [
    // the table's name, as shown
    ['B-', 'β−'], ['B+', 'EC + β+'], ['EC+B+', 'EC + β+'], ['EC', 'EC'], ['e+', 'β+'],
    ['2B-', '2β−'], ['2B+', '2ε'], ['B-n', 'β−n'], ['B-2n', 'β−2n'], ['B-A', 'β−α'],
    ['B-d', 'β−d'], ['B-t', 'β−t'], ['B-SF', 'β−SF'], ['B+p', 'εp'], ['B+2p', 'ε2p'],
    ['B+A', 'εα'], ['B+pA', 'εpα'], ['B+SF', 'εSF'], ['A', 'α'], ['IT', 'IT'], ['SF', 'SF'],
    ['p', 'p'], ['2n', '2n'], ['14C', '14C'], ['24Ne+26Ne', '24Ne+26Ne'], ['B', 'B'],
    // An element whose symbol begins with A stays.
    ['28Al', '28Al'], ['36Ar', '36Ar'],
  ];
  for (const [mode, label] of cases) assert.equal(L.modeLabel(mode), label, mode);
});

test('a chain says how it ends', () => {
  const end = (last) => L.chainEnd(elements, Object.assign(
    { stable: false, mode: null, daughter: null, known: false }, last));
  const cases = [
    [{ stable: true, mode: 'B-' }, ' (stable)'],  // a mode never seen
    [{ mode: 'SF' }, ' → spontaneous fission'],
    [{ mode: 'B-SF' }, ' → delayed fission (β−SF)'],
    [{ mode: 'B+SF' }, ' → delayed fission (εSF)'],
    [{}, ' (no decay mode known)'],
    [{ mode: 'B-n', daughter: { z: 3, n: 9, state: 0 } }, ' → Li-12 (not in the table)'],
    [{ mode: 'B-', daughter: { z: 4, n: 6, state: 0 }, known: true }, ''],
    [{ mode: '24Ne+26Ne' }, ''],
  ];
  for (const [last, text] of cases) assert.equal(end(last), text, JSON.stringify(last));
});

test('CSV fields: numbers as numbers, texts quoted where they must be, never a formula', () => {
  assert.equal(L.csvLine([50, 70, 'Sn-120', null, undefined, '']), '50,70,Sn-120,,,\r\n');
  assert.equal(L.csvLine([-91097.7, 0.0009, 1e-21, 388781328.32, NaN, Infinity]),
    '-91097.7,0.0009,1e-21,388781328.32,,\r\n');
  assert.equal(L.csvLine(['a,b', 'say "hi"', 'two\nlines', 'µs']),
    '"a,b","say ""hi""","two\nlines",µs\r\n');
  const cases = [
    // a text, as written
    ['=1+1', "'=1+1"], ['+33 1 23', "'+33 1 23"], ['-12 keV', "'-12 keV"], ['@SUM(A1)', "'@SUM(A1)"],
    ['\tcmd', "'\tcmd"], ['\r=1', '"\'\r=1"'], ['=HYPERLINK("x","y")', '"\'=HYPERLINK(""x"",""y"")"'],
    ['-', "'-"], ["'quoted", "'quoted"], ['a=1', 'a=1'], [' =1', ' =1'], ['1-2', '1-2'],
    ['B-=100', 'B-=100'], ['(1-,2-)', '"(1-,2-)"'],
  ];
  for (const [text, written] of cases) assert.equal(L.csvLine([text]), written + '\r\n', text);
});

test('a value as printed, as numbers: value, uncertainty, unit, a limit', () => {
  const v = (relation, value, uncertainty, unit) => ({ relation, value, uncertainty, unit });
  const cases = [
    ['12.32 ± 0.02 y', v('', 12.32, 0.02, 'y')], ['609.8 ± 0.6 s', v('', 609.8, 0.6, 's')],
    ['> 4.6 zs', v('>', 4.6, null, 'zs')], ['< 10 ps', v('<', 10, null, 'ps')],
    ['≈ 40 s', v('~', 40, null, 's')], ['2 ms (> 260 ns)', v('', 2, null, 'ms')],
    ['11.8 ± 0.5 µs', v('', 11.8, 0.5, 'µs')], ['50.3 ± 0.2 min', v('', 50.3, 0.2, 'min')],
    ['-91097.7 ± 0.9 keV', v('', -91097.7, 0.9, 'keV')], ['28670 ± 2000 keV', v('', 28670, 2000, 'keV')],
    ['12 +18 −8 keV', v('', 12, null, 'keV')], ['.5 ± .1 s', v('', 0.5, 0.1, 's')],
    ['32.58(9) %', v('', 32.58, 0.09, '%')], ['99.2742(10) %', v('', 99.2742, 0.001, '%')],
    ['0.0145(78) %', v('', 0.0145, 0.0078, '%')], ['100 %', v('', 100, null, '%')],
    ['7(12) %', v('', 7, 12, '%')], ['4.463 ± 0.003 Gy', v('', 4.463, 0.003, 'Gy')],
    ['1.5e-3 ± 2e-4 s', v('', 0.0015, 0.0002, 's')], ['12', v('', 12, null, '')],
  ];
  for (const [text, expected] of cases) assert.deepEqual(L.measured(text), expected, text);
  for (const text of ['stable', 'stable (> 45 Py)', 'particle-unstable', '', null, undefined, 'x 12']) {
    assert.deepEqual(L.measured(text), v('', null, null, ''), String(text));
  }
  // In seconds, to the table's 12 digits.
  const units = { y: 31556926, s: 1, ms: 1e-3, 'µs': 1e-6, min: 60, zs: 1e-21, Gy: 3.1556926e16 };
  const s = (text) => L.seconds(L.measured(text), units);
  assert.equal(s('12.32 ± 0.02 y'), 388781328.32);
  assert.equal(s('4.463 ± 0.003 Gy'), 1.40838560738e17);  // the table's U-238
  assert.equal(s('> 4.6 zs'), 4.6e-21);
  assert.equal(s('11.8 ± 0.5 µs'), 0.0000118);
  assert.equal(s('50.3 ± 0.2 min'), 3018);
  for (const text of ['stable', '12', '3 parsecs', '3 toString', '3 __proto__']) assert.equal(s(text), null, text);
});

test('the families of decay modes: a delayed emission is part of its beta decay, B+ is EC and beta+', () => {
  const cases = [
    ['B-', ['B-']], ['B-n', ['B-', 'delayed']], ['B-2n', ['B-', 'delayed']], ['B-A', ['B-', 'delayed']],
    ['B-SF', ['B-', 'delayed']], ['B+', ['B+']], ['EC', ['B+']], ['e+', ['B+']], ['EC+B+', ['B+']],
    ['B+p', ['B+', 'delayed']], ['B+pA', ['B+', 'delayed']], ['B+SF', ['B+', 'delayed']],
    ['2B-', ['2B']], ['2B+', ['2B']], ['2EC', ['2B']], ['A', ['A']], ['IT', ['IT']], ['SF', ['SF']],
    ['p', ['p']], ['2p', ['p']], ['3p', ['p']], ['n', ['n']], ['2n', ['n']], ['14C', ['cluster']],
    ['24Ne+26Ne', ['cluster']], ['28Mg+30Mg', ['cluster']], ['B', []], ['?', []], ['', []],
  ];
  for (const [mode, families] of cases) assert.deepEqual(L.modeFamilies(mode), families, mode);
});

test('a time typed into the filter, in seconds', () => {
  const units = { y: 31556926, s: 1, ms: 1e-3, us: 1e-6, 'µs': 1e-6, m: 60, min: 60 };
  const cases = [
    ['1 ms', 1e-3], ['1ms', 1e-3], [' 1.5e-3 s ', 1.5e-3], ['10 y', 315569260], ['5 min', 300],
    ['5 m', 300], ['2 µs', 2e-6], ['2 us', 2e-6], ['42', 42], ['.5 s', 0.5], ['0', 0],
  ];
  for (const [text, expected] of cases) {
    assert.ok(Math.abs(L.parseDuration(text, units) - expected) <= 1e-15 * expected, text);
  }
  // Rounded as the half-lives are: 10 us is a half-life of 10 µs.
  assert.equal(L.parseDuration('10 us', units), L.seconds(L.measured('10 µs'), units));
  assert.equal(L.parseDuration('', units), null);
  assert.equal(L.parseDuration('  ', units), null);
  for (const text of ['1 parsec', '-1 s', 'ms', '1 s s', '1 toString', 'x', '1 MS']) {
    assert.ok(Number.isNaN(L.parseDuration(text, units)), text);
  }
});

test('a state passes the filter by half-life, decay mode, Z, N and A', () => {
  const none = { halfLife: null, family: '', main: false, z: null, n: null, a: null };
  const f = (more) => Object.assign({}, none, more);
  // Li-11: beta- 100 %, of which beta-n 86 %; a stable Sn-120; U-238; an
  // unknown one; one the nuclide table does not know.
  const li11 = { z: 3, n: 8, seconds: 8.75e-3, stable: 0, modes: ['B-', 'B-n', 'B-2n'], main: 0 };
  const sn120 = { z: 50, n: 70, seconds: Infinity, stable: 1, modes: [], main: -1 };
  const u238 = { z: 92, n: 146, seconds: 1.4e17, stable: 0, modes: ['A', 'SF', '2B-'], main: 0 };
  const unknown = { z: 118, n: 177, seconds: null, stable: 0, modes: [], main: -1 };
  const unlisted = { z: 10, n: 10, seconds: null, stable: 0, modes: null, main: -1 };
  const cases = [
    // filter, the states that pass, of li11, sn120, u238, unknown, unlisted
    [none, [1, 1, 1, 1, 1]],
    [f({ halfLife: [1e-3, 1] }), [1, 0, 0, 0, 0]],
    [f({ halfLife: [1, null] }), [0, 1, 1, 0, 0]],
    [f({ halfLife: [null, 1e18] }), [1, 0, 1, 0, 0]],
    [f({ halfLife: [8.75e-3, 8.75e-3] }), [1, 0, 0, 0, 0]],
    [f({ family: 'B-' }), [1, 0, 0, 0, 0]],
    [f({ family: 'delayed' }), [1, 0, 0, 0, 0]],
    [f({ family: 'delayed', main: true }), [0, 0, 0, 0, 0]],
    [f({ family: 'SF' }), [0, 0, 1, 0, 0]],
    [f({ family: 'SF', main: true }), [0, 0, 0, 0, 0]],
    [f({ family: 'A', main: true }), [0, 0, 1, 0, 0]],
    [f({ family: '2B' }), [0, 0, 1, 0, 0]],
    [f({ family: 'stable' }), [0, 1, 0, 0, 0]],
    [f({ z: [3, 50] }), [1, 1, 0, 0, 1]],
    [f({ z: [50, null] }), [0, 1, 1, 1, 0]],
    [f({ n: [null, 70] }), [1, 1, 0, 0, 1]],
    [f({ a: [11, 11] }), [1, 0, 0, 0, 0]],
    [f({ a: [100, 300], family: 'A' }), [0, 0, 1, 0, 0]],
    [f({ z: [0, 200], halfLife: [null, null] }), [1, 1, 1, 1, 1]],
  ];
  for (const [filter, expected] of cases) {
    assert.deepEqual([li11, sn120, u238, unknown, unlisted].map((s) => (L.passesFilter(filter, s) ? 1 : 0)),
      expected, JSON.stringify(filter));
  }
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
  const texts = (result) => [result.found.map((e) => e.text), result.next];
  assert.deepEqual(texts(L.searchNotes(entries, '  FIRST ', 50)), [['$(120 Sn) first'], -1]);
  assert.deepEqual(texts(L.searchNotes(entries, '$(', 5)), [entries.map((e) => e.text), -1]);
  // A limit at a time, each search going on from where the last ended.
  assert.deepEqual(texts(L.searchNotes(entries, '$(', 2)), [['$(120 Te) one', '$(121 Sn)'], 2]);
  assert.deepEqual(texts(L.searchNotes(entries, '$(', 2, 2)), [['$(120 Sn) first', '$(120) ?'], 4]);
  assert.deepEqual(texts(L.searchNotes(entries, '$(', 2, 4)), [['$(120 sn) second'], -1]);
  assert.deepEqual(texts(L.searchNotes(entries, 'sn', 1)), [['$(121 Sn)'], 2]);
  assert.deepEqual(texts(L.searchNotes(entries, 'sn) ', 1, 3)), [['$(120 sn) second'], -1]);
  assert.deepEqual(texts(L.searchNotes(entries, '   ', 50)), [[], -1]);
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

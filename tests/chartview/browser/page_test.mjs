// Drives chartview's HTML page in the system's headless chromium through
// the DevTools protocol (puppeteer-core), under node's own test runner:
// hover, click, search in every accepted form and in the notes, the
// properties of the nuclide table, daughters, parents and chains, the
// fragment with the view, keys, legend highlight, palettes and marks, the
// colourings of the nuclide table (held to okapix-make-chart's classes for
// every state), the quantities of the masses, the drip lines, zoom, labels
// and axes; saving the view as SVG, PNG and CSV; a phone's screen with
// touch; paper; and that the page fetches nothing.
//
//   CHARTVIEW_PAGE=PAGE.html [MAKE_CHART=okapix-make-chart]
//       [CHARTVIEW_SCREENSHOT=SCREENSHOT.png] node --test page_test.mjs
//
// PAGE is the page of the example data (personal\decay.html) made with
// --notes nuclides, as run-page-test makes it; MAKE_CHART, the built tool,
// is run in its data directory for the classes of each colouring. The tests run one after the
// other in this order, on one tab whose state each leaves to the next (a
// test that fails leaves the others to run). Every browser it starts is
// closed, also when a test fails.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const pagePath = process.env.CHARTVIEW_PAGE;
const makeChart = process.env.MAKE_CHART || '';
const screenshot = process.env.CHARTVIEW_SCREENSHOT || '';
assert.ok(pagePath, 'CHARTVIEW_PAGE names the page to test');
const url = pathToFileURL(pagePath).href;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'chartview-page-'));
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);
// Chromium's sandbox does not start as root; for everyone else it stays on.
const args = ['--disable-gpu', '--no-first-run', '--disable-extensions',
              '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
let browser = null;
let session = null;
let page = null;
const names = new Map();  // download id -> its file name
const requests = [];
const errors = [];

before(async () => {
  browser = await puppeteer.launch({
    executablePath: browserPath,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    args: args,
  });
  // Downloads land in downloads/, named by their id; waited for by event.
  session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  session.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
  page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url + '#Sn-120');
});

after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function nextDownload() {
  return new Promise((resolve, reject) => {
    const done = (e) => {
      if (e.state === 'inProgress') return;
      session.off('Browser.downloadProgress', done);
      if (e.state === 'completed') {
        resolve({ name: names.get(e.guid), bytes: fs.readFileSync(path.join(downloads, e.guid)) });
      } else {
        reject(new Error('download ' + e.state));
      }
    };
    session.on('Browser.downloadProgress', done);
  });
}

const selected = () =>
  page.evaluate(() => {
    const all = [...document.querySelectorAll('.selected')];
    return all.map((el) => [el.dataset.z, el.dataset.n, el.dataset.state].join(' '));
  });
const info = () => page.$eval('#info', (el) => el.textContent);
const said = () => page.$eval('#status', (el) => el.textContent);
const viewBox = () =>
  page.$eval('#chart', (el) => el.getAttribute('viewBox').split(' ').map(Number));
const hash = () => new URL(page.url()).hash;
const named = () => hash().split('&')[0];
// Until the page has drawn what the last change asks for (labels, axes).
const drawn = (tab = page) => tab.evaluate(() =>
  new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
const cell = (z, n, state = 0) =>
  page.$(`rect[data-z="${z}"][data-n="${n}"][data-state="${state}"]`);
// A point of the cell: its middle, or (for a ground state that may hold
// an isomer mark) near its upper-left corner.
async function pointOf(z, n, state, where) {
  const handle = await cell(z, n, state);
  assert.ok(handle, `no cell Z=${z} N=${n} state ${state}`);
  const box = await handle.boundingBox();
  return [box.x + box.width * where, box.y + box.height * where];
}
const centreOf = (z, n, state = 0) => pointOf(z, n, state, 0.5);
const cornerOf = (z, n) => pointOf(z, n, 0, 0.15);
async function find(text, { pointer = [1399, 5] } = {}) {
  await page.mouse.move(...pointer);
  await page.$eval('#search', (el) => { el.value = ''; });
  await page.type('#search', text);
  await page.keyboard.press('Enter');
}
const noFocus = () => page.evaluate(() => document.activeElement.blur());
test('opens from disk without fetching anything or a script error', async () => {
  assert.deepEqual(requests, [url]);
  assert.deepEqual(errors, []);
});

test('every drawn state is a cell with data-z, data-n, data-state and a title', async () => {
  const counts = await page.evaluate(() => {
    const cells = [...document.querySelectorAll('rect[data-z]')];
    return {
      cells: cells.length,
      complete: cells.filter((el) => el.dataset.n !== undefined &&
        el.dataset.state !== undefined && el.dataset.entry !== undefined &&
        el.querySelector('title')).length,
      isomers: cells.filter((el) => el.dataset.state === '1').length,
      data: JSON.parse(document.getElementById('chart-data').textContent).cells.z.length,
    };
  });
  assert.ok(counts.cells > 3000, `${counts.cells} cells`);
  assert.equal(counts.complete, counts.cells);
  assert.equal(counts.data, counts.cells);
  assert.ok(counts.isomers > 100, `${counts.isomers} isomers`);
  const title = await page.$eval('rect[data-z="50"][data-n="70"][data-state="0"] title',
    (el) => el.textContent);
  assert.match(title, /^Sn-120 \(tin\), Z = 50, N = 70, ground state; legend: stable/);
});

test('chart texts are code page 437: the micro sign, in the cell and its title', async () => {
  const [text, title] = await page.$eval('rect[data-z="50"][data-n="70"][data-state="1"]',
    (el) => [el.dataset.text, el.querySelector('title').textContent]);
  assert.equal(text, '11.8 µs');
  assert.match(title, /text: 11\.8 µs$/);
});

test('the fragment selects its nuclide at once, and says so once', async () => {
  assert.deepEqual(await selected(), ['50 70 0']);
  const text = await info();
  for (const part of ['Sn-120', 'tin', 'A120', 'Z50', 'N70', 'ground state', 'stable']) {
    assert.ok(text.replace(/\s+/g, '').includes(part.replace(/\s+/g, '')), `info lacks ${part}: ${text}`);
  }
  assert.match(await said(), /^Sn-120 selected/);
  assert.equal(await page.$eval('#info', (el) => el.getAttribute('aria-live')), null);
});

test('hovering marks and describes a cell, unannounced; leaving shows the selection', async () => {
  const [x, y] = await cornerOf(50, 74);
  await page.mouse.move(x, y);
  assert.match(await info(), /^Sn-124Element/);
  assert.deepEqual(await selected(), ['50 70 0']);
  const marked = await page.$eval('#hover', (el) => [el.getAttribute('visibility'),
    el.getAttribute('x')]);
  const sn124 = await page.$eval('rect[data-z="50"][data-n="74"][data-state="0"]',
    (el) => el.getAttribute('x'));
  assert.deepEqual(marked, ['visible', sn124]);
  assert.match(await said(), /^Sn-120 selected/, 'a hover is not announced');
  await page.mouse.move(1399, 5);
  assert.match(await info(), /Sn-120/);
  assert.equal(await page.$eval('#hover', (el) => el.getAttribute('visibility')), 'hidden');
});

test('clicking a cell selects it and puts it into the fragment', async () => {
  await page.click('#zoom-reset');
  const [x, y] = await cornerOf(82, 126);
  await page.mouse.click(x, y);
  assert.deepEqual(await selected(), ['82 126 0']);
  assert.equal(hash(), '#Pb-208');
  assert.match(await info(), /Pb-208[\s\S]*lead[\s\S]*A208[\s\S]*Z82[\s\S]*N126/);
  assert.match(await said(), /^Pb-208 selected/);
});

test('a search with the pointer resting on the chart shows what it found', async () => {
  await page.click('#zoom-reset');
  await find('Sn-120');
  // The pointer rests on a cell while the view moves under it.
  const [x, y] = await centreOf(50, 72);
  await find('Pb-208', { pointer: [x, y] });
  await drawn();
  assert.deepEqual(await selected(), ['82 126 0']);
  assert.match(await info(), /^Pb-208/);
  await page.keyboard.press('Escape');
  await page.keyboard.press('ArrowRight');
  assert.match(await info(), /^Pb-209/);
  // Only a move of the pointer itself describes what is under it.
  await page.mouse.move(x + 1, y);
  assert.doesNotMatch(await info(), /^Pb-209/);
});

test('an isomer is its own cell, found as Sn-121m; m steps through the states', async () => {
  await find('Sn-121m');
  assert.deepEqual(await selected(), ['50 71 1']);
  assert.match(await info(), /isomer/);
  assert.equal(named(), '#Sn-121m');
  await noFocus();
  await page.keyboard.press('m');
  assert.deepEqual(await selected(), ['50 71 0']);
  await page.keyboard.press('m');
  assert.deepEqual(await selected(), ['50 71 1']);
  await find('He-4');
  await noFocus();
  await page.keyboard.press('m');  // no isomer in this chart: it stays
  assert.deepEqual(await selected(), ['2 2 0']);
});

for (const text of ['Sn-120', '120Sn', 'sn120', 'Z=50 N=70', ' SN 120 ', 'n=70 z=50', '120-sn']) {
  test(`search finds and centres "${text}"`, async () => {
    await page.click('#zoom-reset');
    await page.mouse.click(...(await cornerOf(1, 0)));  // H-1
    assert.deepEqual(await selected(), ['1 0 0']);
    await find(text);
    assert.deepEqual(await selected(), ['50 70 0']);
    assert.equal(named(), '#Sn-120');
    // Centred in the view, and large enough to see.
    const [x, y] = await centreOf(50, 70);
    const view = await page.$eval('#view', (el) => el.getBoundingClientRect().toJSON());
    assert.ok(Math.abs(x - (view.x + view.width / 2)) < 20, `x ${x}`);
    assert.ok(Math.abs(y - (view.y + view.height / 2)) < 20, `y ${y}`);
    const box = await (await cell(50, 70)).boundingBox();
    assert.ok(box.width >= 40, `cell ${box.width} px wide`);
    // Large enough to read its mass number and symbol.
    await drawn();
    const labels = await page.evaluate(({ x, y, width, height }) =>
      [...document.querySelectorAll('#chart .labels text')].filter((t) => {
        const r = t.getBoundingClientRect();
        return r.width > 0 && r.left >= x && r.right <= x + width && r.top >= y - 2 &&
          r.bottom <= y + height + 2;
      }).map((t) => t.textContent), box);
    assert.deepEqual(labels, ['120 Sn']);
  });
}

test('N and n: nitrogen, and the neutron only for A = 1', async () => {
  for (const [text, expected] of [['N-14', '7 7 0'], ['n14', '7 7 0'], ['n-1', '0 1 0'],
                                  ['NB93', '41 52 0']]) {
    await find(text);
    assert.deepEqual(await selected(), [expected], text);
  }
});

test('a nuclide not in the chart is said so and the selection stays', async () => {
  await find('Sn-120');
  await find('Sn-300');
  assert.deepEqual(await selected(), ['50 70 0']);
  assert.match(await info(), /No nuclide "Sn-300"/);
  assert.match(await said(), /^No nuclide "Sn-300"/);
  assert.equal(await page.$eval('#search', (el) => el.classList.contains('notfound')), true);
  await find('Xx-12');
  assert.match(await info(), /No nuclide/);
});

test('the panel shows what the evaluation says of a state, then the chart', async () => {
  await find('U-238');
  const terms = await page.$$eval('#info dt', (all) => all.map((d) => d.textContent));
  assert.deepEqual(terms, ['Element', 'A', 'Z', 'N', 'State', 'Half-life', 'Jπ', 'Decay modes',
                           'Mass excess', 'Abundance', 'Discovered', 'Legend', 'Chart text',
                           'Isomers']);
  const text = await page.$eval('#info', (el) => el.innerText);
  for (const part of ['4.463 ± 0.003 Gy', 'α 100 % → Th-234', 'SF 5.44(7)e-5 %',
                      '2β− 2.2(3)e-10 % → Pu-238', '47307.7 ± 1.5 keV', '99.2742(10) %', '1896',
                      'entry 4: alpha', '4.46 Gy', 'U-238m (280 ± 6 ns)']) {
    assert.ok(text.includes(part), `no "${part}" in ${text}`);
  }
  // An isomer has its excitation energy; the states the chart does not
  // draw are named with their half-lives.
  await find('Sn-120m');
  assert.match(await page.$eval('#info', (el) => el.innerText),
    /Excitation\s+2481\.63 ± 0\.06 keV/);
  await find('Sn-120');
  assert.equal(await page.$eval('#info dl', (dl) => [...dl.children]
    .find((d) => d.previousElementSibling?.textContent === 'Isomers').textContent),
    'Sn-120m (11.8 ± 0.5 µs), Sn-120m2 (6.26 ± 0.11 µs)');
  // Values from systematics are marked as estimated.
  await find('Li-3');
  const estimated = await page.$$eval('#info dd.estimated', (all) => all.map((d) => d.textContent));
  assert.deepEqual(estimated, ['3/2- (estimated)', '28670 ± 2000 keV (estimated)']);
  assert.match(await info(), /Half-lifeparticle-unstable/);
  assert.match(await page.$eval('#side footer', (f) => f.textContent),
    /Properties of the nuclides: NUBASE2020, F\.G\. Kondev.*Chinese Physics C 45 \(2021\) 030001\./);
});

test('daughters are links; the parents, and the chain of main decays to a stable end', async () => {
  await find('U-238');
  assert.equal(await page.$eval('#info p.chain', (p) => p.textContent),
    'U-238 → Th-234 → Pa-234 → U-234 → Th-230 → Ra-226 → Rn-222 → Po-218 → Pb-214 → ' +
    'Bi-214 → Po-214 → Pb-210 → Bi-210 → Po-210 → Pb-206');
  const modes = await page.$$('#info dd div.mode button');
  assert.equal(await modes[0].evaluate((b) => b.textContent), 'Th-234');
  await modes[0].click();
  assert.deepEqual(await selected(), ['90 144 0']);
  const parents = await page.$eval('#info', (el) =>
    [...el.querySelectorAll('h3')].find((h) => h.textContent === 'Parents').nextElementSibling
      .textContent);
  assert.match(parents, /U-238 \(α\)/);
  // A stable state decays no further, and is nobody's parent by modes
  // never seen.
  await find('Pb-206');
  assert.equal(await page.$$eval('#info p.chain', (all) => all.length), 0);
  await find('Hg-202');
  assert.doesNotMatch(await info(), /Pb-206 \(α\)/);
});

test('d goes to the main daughter, p to the first parent', async () => {
  await find('U-238');
  await noFocus();
  await page.keyboard.press('d');
  assert.deepEqual(await selected(), ['90 144 0']);
  const first = await page.$eval('#info', (el) =>
    [...el.querySelectorAll('h3')].find((h) => h.textContent === 'Parents').nextElementSibling
      .querySelector('button').textContent);
  await page.keyboard.press('p');
  assert.equal(named(), '#' + first);
  await find('Sn-121m');
  await noFocus();
  await page.keyboard.press('d');  // the isomeric transition, to the ground state
  assert.deepEqual(await selected(), ['50 71 0']);
  await find('Pb-208');
  await noFocus();
  await page.keyboard.press('d');  // stable: it stays
  assert.deepEqual(await selected(), ['82 126 0']);
});

test('the panel shows the notes of the nuclide as text, its element first', async () => {
  await find('Sn-120');
  const notes = await page.$$eval('#info pre.note', (all) => all.map((p) => p.textContent));
  assert.ok(notes.length >= 3, notes.join('|'));
  // Sn-120's own entries first (the sorted one, then the one appended),
  // then the other entries of A = 120.
  assert.match(notes[0], /^\$\(120 Sn\) Tin-120/);
  assert.equal(notes[1], '$(120 Sn) <b>bold</b> & <img src=x onerror=alert(1)> 11.8 µs\n' +
    '  </script> on a line.');
  assert.match(notes[2], /^\$\(120 Sb\)/);
  assert.equal(await page.$$eval('#info img, #info b', (all) => all.length), 0);
  assert.deepEqual(errors, []);
  await find('Li-7');
  assert.match(await info(), /\$\(7 Li\) Lithium-7/);
});

test('the search box finds words of the notes and lists their nuclides', async () => {
  await find('onerror=alert');
  assert.match(await info(), /Notes with "onerror=alert"/);
  const found = await page.$$eval('#info li button', (all) => all.map((b) => b.textContent));
  assert.equal(found.length, 1);
  assert.match(found[0], /^\$\(120 Sn\) <b>bold/);
  await page.click('#info li button');
  assert.deepEqual(await selected(), ['50 70 0']);
  await find('no such words anywhere');
  assert.match(await info(), /no note with it/);
});

test('arrow keys move the selection along N and Z', async () => {
  await find('Sn-120');
  await noFocus();
  const steps = [['ArrowRight', '50 71 0', '#Sn-121'], ['ArrowUp', '51 71 0', '#Sb-122'],
                 ['ArrowLeft', '51 70 0', '#Sb-121'], ['ArrowDown', '50 70 0', '#Sn-120']];
  for (const [key, expected, name] of steps) {
    await page.keyboard.press(key);
    assert.deepEqual(await selected(), [expected], key);
    assert.equal(named(), name, key);
  }
});

test('Esc leaves the search box, ? shows the keys and Esc closes them', async () => {
  await page.focus('#search');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), '');
  await page.keyboard.press('?');
  assert.equal(await page.$eval('#keys', (d) => d.open), true);
  assert.match(await page.$eval('#keys', (d) => d.textContent), /main decay mode/);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#keys', (d) => d.open), false);
  await page.click('#show-keys');
  assert.equal(await page.$eval('#keys', (d) => d.open), true);
  await page.click('#keys form button');
  assert.equal(await page.$eval('#keys', (d) => d.open), false);
  // With a button or the marks' box focused, the keys still work.
  await find('Sn-120');
  await page.focus('#marks');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await selected(), ['50 71 0']);
});

test('a new fragment selects its nuclide', async () => {
  await page.evaluate(() => { location.hash = 'Fe-56'; });
  await page.waitForFunction(() => document.querySelector('.selected')?.dataset.z === '26');
  assert.deepEqual(await selected(), ['26 30 0']);
});

test('the view is in the fragment: a link opens the same view', async () => {
  await page.click('#zoom-reset');
  await find('Sn-120');
  await page.waitForFunction(() => /&at=/.test(location.hash));
  await page.mouse.move(700, 450);
  await page.mouse.down();
  await page.mouse.move(600, 420, { steps: 4 });
  await page.mouse.up();
  const shown = await viewBox();
  // Written once the view rests.
  await page.waitForFunction((before) => location.hash !== before && /&at=/.test(location.hash),
    {}, new URL(page.url()).hash);
  const link = page.url();
  assert.match(new URL(link).hash, /^#Sn-120&zoom=[\d.]+&at=[\d.]+,[\d.]+$/);
  const other = await browser.newPage();
  try {
    await other.setViewport({ width: 1400, height: 900 });
    await other.goto(link);
    const again = await other.$eval('#chart', (el) => el.getAttribute('viewBox').split(' ').map(Number));
    // The fragment's figures are rounded: within a tenth of a cell.
    for (let k = 0; k < 4; ++k) assert.ok(Math.abs(again[k] - shown[k]) < 2, `${again} vs ${shown}`);
    assert.deepEqual(await other.$$eval('.selected', (all) => all.map((el) => el.dataset.n)), ['70']);
  } finally {
    await other.close();
  }
});

test('a fragment that is not valid percent-encoding throws nothing', async () => {
  await page.evaluate(() => { location.hash = '%E0%A4%A'; });
  await page.evaluate(() => { location.hash = 'Z%3D82%20N%3D126&zoom=%'; });
  await page.waitForFunction(() => document.querySelector('.selected')?.dataset.z === '82');
  const other = await browser.newPage();
  const otherErrors = [];
  other.on('pageerror', (error) => otherErrors.push(error.message));
  try {
    await other.goto(url + '#%E0%A4%A');
    assert.equal(await other.$$eval('.selected', (all) => all.length), 0);
    assert.deepEqual(otherErrors, []);
  } finally {
    await other.close();
  }
  assert.deepEqual(errors, []);
});

test('clicking a legend entry highlights its nuclides, clicking again ends it', async () => {
  await page.click('#zoom-reset');
  const opacity = (z, n) => page.$eval(`rect[data-z="${z}"][data-n="${n}"][data-state="0"]`,
    (el) => getComputedStyle(el).opacity);
  const entry = await page.$('.legend-entry[data-entry="1"] rect');
  const box = await entry.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await opacity(50, 70), '1');       // Sn-120, stable
  assert.ok(Number(await opacity(50, 73)) < 0.5);  // Sn-123, beta-
  const pressed = () => page.$eval('#legend-panel button[data-entry="1"]',
    (b) => b.getAttribute('aria-pressed'));
  assert.equal(await pressed(), 'true');
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await opacity(50, 73), '1');
  // The same from the legend beside the chart, which stays on screen.
  await page.click('#legend-panel button[data-entry="2"]');
  assert.ok(Number(await opacity(50, 70)) < 0.5);
  assert.equal(await opacity(50, 73), '1');
  await page.click('#legend-panel button[data-entry="2"]');
  assert.equal(await opacity(50, 70), '1');
});

test('colour is not the only carrier: a colour-blind palette and marks', async () => {
  const fill = () => page.$eval('rect[data-z="50"][data-n="73"][data-state="0"]',
    (el) => getComputedStyle(el).fill);
  const before = await fill();
  await page.select('#palette', 'distinct');
  const distinct = await fill();
  assert.notEqual(distinct, before);
  // Nine colours and the empty grey, all different.
  const swatches = await page.$$eval('#legend-panel .swatch',
    (all) => all.map((s) => getComputedStyle(s).backgroundColor));
  assert.equal(new Set(swatches).size, 10, swatches.join(' '));
  await page.click('#marks');
  assert.match(await fill(), /url\(.*#mark-2"?\)/);
  assert.equal(await page.$$eval('#chart pattern', (all) => all.length), 10);
  await page.click('#marks');
  await page.select('#palette', 'chart');
  assert.equal(await fill(), before);
});

// The chart palette's colour of each colour name of a chart source
// (chartview/chart_picture.h).
const paletteOf = {
  'LIGHT ORANGE': '#ffc882', 'ORANGE': '#f58214', 'GREEN LIGHT': '#96e16e', 'BLUE': '#235fe1',
  'PINK': '#fa96c8', 'GREEN': '#19912d', 'BLACK': '#000000', 'RED': '#dc1e1e',
  'YELLOW': '#ffe628', 'WHITE': '#ffffff',
};
// The colouring of that name shown ('' the chart's own legend), and drawn.
async function colourBy(name) {
  await page.select('#colouring', name);
  await page.waitForFunction((name) => (ChartPage.page.chart.colouring()?.name || '') === name,
    {}, name);
  await drawn();
}
const legendTexts = () => page.$$eval('#legend-panel button',
  (all) => all.map((b) => [b.children[1].textContent, +b.querySelector('.count').textContent]));

test('the Colours menu offers every colouring, with the tool\'s classes for every state',
  { skip: !makeChart && 'no MAKE_CHART' }, async () => {
    const names = await page.$$eval('#colouring option', (all) => all.map((o) => o.value));
    assert.deepEqual(names, ['', 'decay', 'half-life', 'even-odd', 'discovery', 'spin-parity',
      'abundance', 'binding-energy', 's-n', 's-p', 's-2n', 's-2p', 'q-alpha', 'q-beta-minus',
      'q-ec']);
    const dataDir = path.dirname(path.dirname(pagePath));
    for (const name of names.slice(1)) {
      // The tool's source: the colour lines, the legend lines, then a data
      // line (A, Z, state, class) for every state it classes.
      const lines = execFileSync(makeChart, ['--colour-by', name, '--isomers', '--text', 'none'],
        { cwd: dataDir, stdio: ['ignore', 'pipe', 'ignore'] }).toString('latin1').split('\r\n');
      const head = lines.indexOf('*  A   Z S C text');
      const colours = lines.slice(head - 20, head - 11).map((l) => l.slice(2));
      const legend = lines.slice(head - 10, head - 1).map((l) => l.slice(2));
      const classes = legend.filter((l) => l !== '-').length;
      const tool = new Map();
      for (const line of lines.slice(head + 1, -1)) {
        const [a, z, state, k] = line.split(' ').map(Number);
        tool.set(`${z} ${a - z} ${state}`, k);
      }
      await colourBy(name);
      const cells = await page.$$eval('rect.nuclide', (all) => all.map((el) =>
        [[el.dataset.z, el.dataset.n, el.dataset.state].join(' '), +el.dataset.entry,
         el.getAttribute('fill')]));
      const wrong = cells.filter(([key, entry, fill]) => entry !== (tool.get(key) || 0) ||
        (entry > 0 && fill !== paletteOf[colours[entry - 1]]));
      assert.deepEqual(wrong.slice(0, 5), [], `${name}: ${wrong.length} cells unlike the tool's`);
      const shown = new Set(cells.map(([key]) => key));
      assert.deepEqual([...tool.keys()].filter((key) => !shown.has(key)), [], name);
      // The legend beside the chart: the tool's classes, then the states
      // without one, each with its count of cells.
      const counts = new Array(classes + 1).fill(0);
      for (const [, entry] of cells) ++counts[entry];
      assert.deepEqual(await legendTexts(), legend.slice(0, classes)
        .map((text, k) => [text, counts[k + 1]]).concat([['no value', counts[0]]]), name);
    }
    await colourBy('');
    assert.equal((await legendTexts())[0][0], 'stable');
  });

test('recoloured, the drawing\'s legend and title, palettes, marks and the saved SVG follow',
  async () => {
    await page.click('#zoom-reset');
    await find('Pb-208');
    const fill = () => page.$eval('rect[data-z="82"][data-n="126"][data-state="0"]',
      (el) => getComputedStyle(el).fill);
    const drawing = () => page.evaluate(() => ({
      title: [...document.querySelectorAll('#chart .title-block text')].map((t) => t.textContent),
      legend: [...document.querySelectorAll('#chart .legend-entry')]
        .filter((g) => g.getAttribute('visibility') !== 'hidden')
        .map((g) => [...g.querySelectorAll('text')].map((t) => t.textContent).join(' ')),
    }));
    const own = await drawing();
    assert.equal(await fill(), 'rgb(0, 0, 0)');
    await colourBy('s-n');
    assert.equal(await fill(), 'rgb(255, 230, 40)');  // 6 - 8 MeV, yellow
    const shown = await drawing();
    assert.deepEqual(shown.title.slice(0, 3), ['S(n) (MeV)', 'NUBASE2020', 'colour: S(n) in MeV']);
    const legend = await legendTexts();
    assert.deepEqual(shown.legend, legend.slice(0, 9).map(([t, n]) => t + ' ' + n)
      .concat(['no value ' + legend[9][1]]));
    assert.equal(legend.reduce((sum, [, n]) => sum + n, 0),
      await page.$$eval('rect.nuclide', (all) => all.length));
    assert.match(await info(), /S\(n\) \(MeV\)\s*class 5: 6 - 8 MeV\s*Chart legend\s*entry 1: stable/);
    // The colour-blind palette and the marks, for these classes.
    await page.select('#palette', 'distinct');
    const swatches = await page.$$eval('#legend-panel .swatch',
      (all) => all.map((s) => getComputedStyle(s).backgroundColor));
    assert.equal(new Set(swatches).size, 10, swatches.join(' '));
    await page.click('#marks');
    assert.match(await fill(), /url\(.*#mark-5"?\)/);
    await page.click('#marks');
    await page.select('#palette', 'chart');
    // What is saved is what is shown.
    const saved = nextDownload();
    await page.click('#save-svg');
    const text = (await saved).bytes.toString('utf8');
    const facts = await page.evaluate((svgText) => {
      const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
      return {
        fill: doc.querySelector('rect[data-z="82"][data-n="126"][data-state="0"]')
          .getAttribute('fill'),
        texts: [...doc.querySelectorAll('text')].map((t) => t.textContent),
      };
    }, text);
    assert.equal(facts.fill, 'rgb(255, 230, 40)');
    for (const t of ['S(n) (MeV)', 'colour: S(n) in MeV', '< 0 (unbound)', '6 - 8 MeV']) {
      assert.ok(facts.texts.includes(t), t);
    }
    await colourBy('');
    assert.deepEqual(await drawing(), own);
    assert.equal(await fill(), 'rgb(0, 0, 0)');
    assert.match(await info(), /Legend\s*entry 1: stable/);
  });

test('the panel shows what follows from the masses, and the saved CSV holds it', async () => {
  const masses = () => page.$$eval('#info table.masses tr', (all) =>
    all.map((tr) => [tr.cells[0].textContent, tr.cells[1].textContent, tr.cells[1].className]));
  await find('Pb-208');
  assert.deepEqual(await masses(), [
    ['B/A', '7867.453 ± 0.005 keV', ''], ['S(n)', '7367.8 ± 1.6 keV', ''],
    ['S(p)', '8003 ± 5 keV', ''], ['S(2n)', '14105.6 ± 1.6 keV', ''],
    ['S(2p)', '15380 ± 20 keV', ''], ['Q(alpha)', '516.7 ± 1.2 keV', ''],
    ['Q(beta-)', '-2878.3 ± 2.5 keV', ''], ['Q(EC)', '-4998.4 ± 2.2 keV', ''],
    ['Q(beta+)', '-6020.4 ± 2.2 keV', '']]);
  // The values of the 2020 mass evaluation to the keV, as
  // tests/nuclides/masses_test.cpp holds the library to them (B/A of Fe-56
  // 8790.3563, of Ni-62 8794.5555; Q(alpha) of U-238 4269.858, Q(beta-) of
  // H-3 18.59202), rounded as the evaluation rounds.
  for (const [nuclide, label, value] of [['Fe-56', 'B/A', '8790.356 ± 0.005 keV'],
    ['Ni-62', 'B/A', '8794.555 ± 0.006 keV'], ['U-238', 'Q(alpha)', '4270 ± 3 keV'],
    ['H-3', 'Q(beta-)', '18.59202 ± 0.00010 keV']]) {
    await find(nuclide);
    assert.deepEqual((await masses()).find((m) => m[0] === label), [label, value, ''], nuclide);
  }
  // A neighbour missing: no value; an estimated mass: marked.
  await find('H-1');
  assert.deepEqual((await masses()).find((m) => m[0] === 'S(n)'), ['S(n)', 'no value', 'hint']);
  await find('O-24');
  assert.deepEqual((await masses()).find((m) => m[0] === 'Q(EC)'),
    ['Q(EC)', '-28440 ± 431 keV (estimated)', 'estimated']);
  // An isomer has none of its own.
  await find('Sn-120m');
  assert.equal(await page.$$eval('#info table.masses', (all) => all.length), 0);
  assert.doesNotMatch(await info(), /From the masses/);
});

test('the drip lines, switched on and off, outline the last bound nuclides', async () => {
  const group = () => page.$eval('#drip', (g) => g.getAttribute('visibility'));
  assert.equal(await group(), 'hidden');
  await page.click('#drip-lines');
  await page.waitForFunction(() => document.getElementById('drip').getAttribute('visibility') ===
    'visible');
  const paths = await page.$$eval('#drip path', (all) =>
    all.map((p) => [p.dataset.line, p.getAttribute('stroke'), p.getAttribute('d')]));
  assert.deepEqual(paths.map(([line, stroke]) => line + stroke),
    ['1#fff', '1#000', '2#fff', '2#000']);
  // Down the right side of O-24, the last bound oxygen, and over the top
  // of Mg-20, the last bound isotone of N = 8: from the end of the line
  // before it, or from a start of their own.
  const [o24, mg20] = await page.evaluate(() => {
    const chart = ChartPage.page.chart;
    const C = chart.cells;
    const edges = (i) => ({ left: C.x[i] - 0.5, right: C.x[i] + C.w[i] + 0.5, top: C.y[i] - 0.5,
                            bottom: C.y[i] + C.w[i] + 0.5 });
    return [edges(chart.find(8, 16, 0)), edges(chart.find(12, 8, 0))];
  });
  assert.ok(paths[1][2].includes(`H${o24.right}V${o24.top}`) ||
    paths[1][2].includes(`M${o24.right} ${o24.bottom}V${o24.top}`), paths[1][2].slice(0, 300));
  assert.ok(paths[3][2].includes(`V${mg20.top}H${mg20.right}`) ||
    paths[3][2].includes(`M${mg20.left} ${mg20.top}H${mg20.right}`), paths[3][2].slice(0, 300));
  await find('O-24');
  assert.match(await info(), /On the neutron drip line: the last isotope of oxygen bound to neutrons/);
  await find('Mg-20');
  assert.match(await info(), /On the proton drip line: the last isotone of N = 8 bound to protons/);
  await find('O-23');
  assert.doesNotMatch(await info(), /drip line/);
  await page.click('#drip-lines');
  assert.equal(await group(), 'hidden');
});

test('the controls have names for screen readers', async () => {
  const snapshot = await page.accessibility.snapshot();
  const buttons = [];
  (function walk(node) {
    if (node.role === 'button') buttons.push(node.name);
    for (const child of node.children || []) walk(child);
  })(snapshot);
  for (const name of ['Zoom in', 'Zoom out', 'Whole chart', 'Find', 'SVG', 'PNG', 'CSV', 'Keys']) {
    assert.ok(buttons.includes(name), `no button "${name}" in ${buttons.join(', ')}`);
  }
});

test('zoom with the buttons, the keys + and -, and the wheel; drag pans', async () => {
  await page.click('#zoom-reset');
  const [, , w0] = await viewBox();
  await page.click('#zoom-in');
  const [, , w1] = await viewBox();
  assert.ok(w1 < w0, `${w1} < ${w0}`);
  await page.click('#zoom-out');
  assert.ok(Math.abs((await viewBox())[2] - w0) < 1e-6);
  await noFocus();
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  const [, , w2] = await viewBox();
  assert.ok(w2 < w1, `keys: ${w2} < ${w1}`);
  await page.keyboard.press('-');
  assert.ok((await viewBox())[2] > w2);
  const [x, y] = await centreOf(50, 70);
  await page.mouse.move(x, y);
  await page.mouse.wheel({ deltaY: -300 });
  const [, , w3] = await viewBox();
  assert.ok(w3 < w2 * 1.25 + 1e-6);
  // The point under the pointer stays where it was.
  const [x2, y2] = await centreOf(50, 70);
  assert.ok(Math.abs(x2 - x) < 3 && Math.abs(y2 - y) < 3, `${x2},${y2} vs ${x},${y}`);
  const before = await viewBox();
  const selection = await selected();
  await page.mouse.move(700, 450);
  await page.mouse.down();
  await page.mouse.move(600, 400, { steps: 5 });
  await page.mouse.up();
  const after = await viewBox();
  assert.ok(after[0] > before[0] && after[1] > before[1], `${before} -> ${after}`);
  assert.equal(after[2], before[2]);
  assert.deepEqual(await selected(), selection, 'a drag selects nothing');
});

test('zoomed out, no labels and no axes over the chart; zoomed in, both', async () => {
  await page.click('#zoom-reset');
  await drawn();
  const shown = await page.$$eval('#chart .labels text',
    (all) => all.filter((t) => t.getBoundingClientRect().width > 0).length);
  assert.equal(shown, 0);
  assert.equal(await page.$eval('#axis-n', (el) => getComputedStyle(el).display), 'none');
  await find('Sn-120');
  for (let k = 0; k < 5; ++k) await page.click('#zoom-in');
  await drawn();
  // Large cells show the chart's text too, wherever the view is, and the
  // half-life where no isomer mark is in the way.
  const texts = await page.$$eval('#chart .labels text', (all) => all.map((t) => t.textContent));
  assert.ok(texts.includes('120 Sn') && texts.includes('stable'), texts.slice(0, 20).join('|'));
  assert.ok(texts.includes('50.3 ± 0.2 min'), texts.join('|'));  // Cd-118
  const zAxis = await page.$$eval('#axis-z span', (all) => all.map((s) => s.textContent));
  const nAxis = await page.$$eval('#axis-n span', (all) => all.map((s) => s.textContent));
  assert.ok(zAxis.includes('Sn 50'), zAxis.join('|'));
  assert.ok(nAxis.includes('70'), nAxis.join('|'));
  // Sn's label stands level with Sn's row.
  const row = await (await cell(50, 70)).boundingBox();
  const label = await page.$$eval('#axis-z span', (all) =>
    all.find((s) => s.textContent === 'Sn 50').getBoundingClientRect().toJSON());
  assert.ok(Math.abs(label.y + label.height / 2 - (row.y + row.height / 2)) < 3);
});

test('zoomed in, a cell the arrows move to is never left under the axes', async () => {
  await page.click('#zoom-reset');
  await find('Sn-120');
  // Cells narrower than the Z axis, so that the steps cannot jump over it.
  await page.click('#zoom-out');
  await drawn();
  await noFocus();
  for (let n = 69; n >= 51; --n) {
    await page.keyboard.press('ArrowLeft');
    await drawn();
    assert.deepEqual(await selected(), [`50 ${n} 0`]);
    const box = await (await cell(50, n)).boundingBox();
    const strip = await page.$eval('#axis-z', (el) => el.getBoundingClientRect().toJSON());
    assert.ok(strip.width > 0, 'the Z axis is shown');
    assert.ok(box.x >= strip.right - 0.5, `N=${n}: cell at ${box.x}, axis to ${strip.right}`);
  }
});

test('cells stay crisp: the drawing is vector with crisp edges', async () => {
  assert.equal(await page.$eval('#chart', (el) => el.getAttribute('shape-rendering')),
    'crispEdges');
});

test('save the view as SVG: what is on screen, as a drawing of its own', async () => {
  await page.click('#zoom-reset');
  await find('Sn-120');
  await page.click('#legend-panel button[data-entry="1"]');
  const saved = nextDownload();
  await page.click('#save-svg');
  const { name, bytes } = await saved;
  assert.equal(name, 'decay-Sn-120.svg');
  const text = bytes.toString('utf8');
  assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg'), text.slice(0, 80));
  const facts = await page.evaluate((svgText) => {
    const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
    const root = doc.documentElement;
    const sn = doc.querySelector('rect[data-z="50"][data-n="70"][data-state="0"]');
    const te = doc.querySelector('rect[data-z="50"][data-n="73"][data-state="0"]');
    const r = document.getElementById('view').getBoundingClientRect();
    return {
      errors: doc.getElementsByTagName('parsererror').length,
      viewBox: root.getAttribute('viewBox').split(' ').map(Number),
      size: [+root.getAttribute('width'), +root.getAttribute('height')],
      view: [Math.round(r.width), Math.round(r.height)],
      scripts: doc.getElementsByTagName('script').length,
      fills: [sn.getAttribute('fill'), te.getAttribute('opacity')],
      marker: !!doc.getElementById('marker'),
      labels: [...doc.querySelectorAll('.labels text, g text')].some((t) => t.textContent === '120 Sn'),
    };
  }, text);
  assert.equal(facts.errors, 0);
  assert.equal(facts.scripts, 0);
  assert.deepEqual(facts.size, facts.view);
  const shown = await viewBox();
  // The part on screen: the view box, widened to the view's shape.
  assert.ok(facts.viewBox[2] >= shown[2] - 1e-6 && facts.viewBox[3] >= shown[3] - 1e-6);
  assert.ok(Math.abs(facts.viewBox[0] + facts.viewBox[2] / 2 - (shown[0] + shown[2] / 2)) < 1e-3);
  assert.equal(facts.fills[0], 'rgb(0, 0, 0)');      // stable, in the chart's black
  assert.ok(Number(facts.fills[1]) < 0.5);           // dimmed by the highlight
  assert.ok(facts.marker && facts.labels, JSON.stringify(facts));
  await page.click('#legend-panel button[data-entry="1"]');
});

test('save the view as PNG: the picture of the view, made in the page', async () => {
  const saved = nextDownload();
  await page.click('#save-png');
  const { name, bytes } = await saved;
  assert.equal(name, 'decay-Sn-120.png');
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  const view = await page.$eval('#view', (el) => el.getBoundingClientRect().toJSON());
  assert.deepEqual([width, height], [Math.round(view.width), Math.round(view.height)]);
  // The selected cell, black, where it is on screen (left of its isomer mark).
  const at = await page.evaluate(() => {
    const v = document.getElementById('view').getBoundingClientRect();
    const r = document.querySelector('rect[data-z="50"][data-n="70"][data-state="0"]')
      .getBoundingClientRect();
    return [Math.round(r.left - v.left + r.width * 0.12), Math.round(r.top - v.top + r.height / 2)];
  });
  const pixel = await page.evaluate(async (png, [x, y]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return [...context.getImageData(x, y, 1, 1).data];
  }, bytes.toString('base64'), at);
  assert.deepEqual(pixel, [0, 0, 0, 255]);
});

test('save the chart\'s states as CSV', async () => {
  const saved = nextDownload();
  await page.click('#save-csv');
  const { name, bytes } = await saved;
  assert.equal(name, 'decay.csv');
  const lines = bytes.toString('utf8').split('\r\n');
  assert.equal(lines[0], 'Z,N,A,state,name,legend,legend text,chart text,half-life,' +
    'spin and parity,decay modes,mass excess,excitation energy,abundance,discovery year,' +
    'B/A,S(n),S(p),S(2n),S(2p),Q(alpha),Q(beta-),Q(EC),Q(beta+)');
  assert.equal(lines.at(-1), '');
  const cells = await page.$$eval('rect[data-z]', (all) => all.length);
  assert.equal(lines.length - 2, cells);
  assert.ok(lines.includes('50,70,120,0,Sn-120,1,stable,stable,stable,0+,,-91097.7 ± 0.9 keV,,' +
    '32.58(9) %,1926,8504.488 ± 0.008 keV,9104.0 ± 1.1 keV,10688 ± 7 keV,15587.5 ± 1.0 keV,' +
    '18974 ± 20 keV,-4810.1 ± 0.9 keV,-2681 ± 7 keV,-5368 ± 40 keV,-6390 ± 40 keV'),
  lines.filter((l) => l.startsWith('50,70,')).join('\n'));
  assert.ok(lines.includes('50,70,120,1,Sn-120m,8,isomeric tr.,11.8 µs,11.8 ± 0.5 µs,7-,IT=100,' +
    '-88616.1 ± 0.9 keV,2481.63 ± 0.06 keV,,1960,,,,,,,,,'));
  assert.ok(lines.includes('92,146,238,0,U-238,4,alpha,4.46 Gy,4.463 ± 0.003 Gy,0+,' +
    'A=100;SF=5.44e-5 7;2B-=2.2e-10 3,47307.7 ± 1.5 keV,,99.2742(10) %,1896,' +
    '7570.126 ± 0.006 keV,6153.7 ± 1.9 keV,7509 ± 13 keV,11279.5 ± 1.9 keV,13525 ± 14 keV,' +
    '4270 ± 3 keV,-146.9 ± 1.9 keV,-3586 ± 16 keV,-4608 ± 16 keV'));
  // An estimated quantity is marked as the panel marks it.
  assert.ok(lines.some((l) => l.startsWith('8,16,24,0,O-24,') &&
    l.endsWith(',-28440 ± 431 keV (estimated),-29462 ± 431 keV (estimated)')));
});

test('nothing was fetched and no script failed on the way', async () => {
  assert.deepEqual(requests.filter((u) => !u.startsWith('blob:') && !u.startsWith('data:')), [url]);
  assert.deepEqual(errors, []);
});

test('on paper: the chart, the legend and the panel, without the toolbar', async () => {
  await page.emulateMediaType('print');
  try {
    const shown = await page.evaluate(() => Object.fromEntries(
      ['header', '#chart', '#legend-panel', '#info', '#axis-n'].map((s) => {
        const el = document.querySelector(s);
        const r = el.getBoundingClientRect();
        return [s, getComputedStyle(el).display !== 'none' && r.width > 0 && r.height > 0];
      })));
    assert.deepEqual(shown, { 'header': false, '#chart': true, '#legend-panel': true,
                              '#info': true, '#axis-n': false });
    const pdf = await page.pdf({ format: 'A4' });
    assert.equal(Buffer.from(pdf.subarray(0, 5)).toString(), '%PDF-');
  } finally {
    await page.emulateMediaType(null);
  }
});

test('a picture of the page, opened at U-238', { skip: !screenshot && 'no CHARTVIEW_SCREENSHOT' },
  async () => {
    await page.$eval('#search', (el) => { el.value = ''; });
    await page.goto(url + '#U-238');
    await page.mouse.move(1399, 5);
    await drawn();
    await page.screenshot({ path: screenshot });
  });

test('on a phone: the panel under the chart, pinch to zoom, one finger pans', async () => {
  const phone = await browser.newPage();
  const phoneErrors = [];
  phone.on('pageerror', (error) => phoneErrors.push(error.message));
  try {
    await phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true,
                              deviceScaleFactor: 2 });
    await phone.goto(url);
    const [view, side] = await phone.evaluate(() =>
      ['#view', '#side'].map((s) => document.querySelector(s).getBoundingClientRect().toJSON()));
    assert.ok(side.top >= view.bottom - 1, `panel at ${side.top}, chart ends at ${view.bottom}`);
    assert.ok(view.width >= 380 && side.width >= 380, `${view.width} ${side.width}`);
    const box = () => phone.$eval('#chart', (el) => el.getAttribute('viewBox').split(' ').map(Number));
    const client = await phone.createCDPSession();
    const touch = (type, points) => client.send('Input.dispatchTouchEvent', {
      type: type, touchPoints: points.map(([x, y], id) => ({ x: x, y: y, id: id })) });
    const cx = view.x + view.width / 2, cy = view.y + view.height / 2;
    const [, , w0] = await box();
    await touch('touchStart', [[cx - 40, cy], [cx + 40, cy]]);
    for (let d = 50; d <= 120; d += 10) await touch('touchMove', [[cx - d, cy], [cx + d, cy]]);
    await touch('touchEnd', []);
    const [, , w1] = await box();
    assert.ok(Math.abs(w0 / w1 - 3) < 0.05, `pinched from ${w0} to ${w1}`);
    // One finger pans and selects nothing.
    const before = await box();
    await touch('touchStart', [[cx, cy]]);
    for (let d = 10; d <= 60; d += 10) await touch('touchMove', [[cx - d, cy - d]]);
    await touch('touchEnd', []);
    const after = await box();
    assert.ok(after[0] > before[0] && after[1] > before[1] && after[2] === before[2],
      `${before} -> ${after}`);
    assert.equal(await phone.$$eval('.selected', (all) => all.length), 0);
    // A tap selects: a cell well inside the view.
    const target = await phone.evaluate(() => {
      const v = document.getElementById('view').getBoundingClientRect();
      for (const el of document.querySelectorAll('rect.nuclide[data-state="0"]')) {
        const r = el.getBoundingClientRect();
        if (r.width >= 4 && r.left > v.left + 70 && r.right < v.right - 10 &&
            r.top > v.top + 10 && r.bottom < v.bottom - 30) {
          return { x: r.left + r.width / 5, y: r.top + r.height / 5, z: el.dataset.z,
                   n: el.dataset.n };
        }
      }
      return null;
    });
    assert.ok(target, 'no cell in view');
    await phone.touchscreen.tap(target.x, target.y);
    assert.deepEqual(await phone.$$eval('.selected', (all) => all.map((el) =>
      el.dataset.z + ' ' + el.dataset.n)), [target.z + ' ' + target.n]);
    assert.deepEqual(phoneErrors, []);
  } finally {
    await phone.close();
  }
});

test('each interaction is switched off and on again on its own, the others working meanwhile', async () => {
  const tab = await browser.newPage();
  const tabErrors = [];
  tab.on('pageerror', (error) => tabErrors.push(error.message));
  try {
    await tab.setViewport({ width: 1400, height: 900 });
    await tab.goto(url + '#Sn-120');
    const picked = () => tab.$$eval('.selected',
      (all) => all.map((el) => [el.dataset.z, el.dataset.n, el.dataset.state].join(' ')));
    const box = () => tab.$eval('#chart', (el) => el.getAttribute('viewBox'));
    const middle = await tab.$eval('#view', (el) => {
      const r = el.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    });
    let hashes = 0;
    const cases = [
      // part, what is done, what shows it
      ['hover', async () => {
        const r = await (await tab.$('rect[data-z="50"][data-n="74"][data-state="0"]')).boundingBox();
        await tab.mouse.move(1399, 5);
        await tab.mouse.move(r.x + r.width * 0.15, r.y + r.height * 0.15);
      }, () => tab.$eval('#hover', (el) => el.getAttribute('visibility'))],
      ['panZoom', async () => {
        await tab.mouse.move(...middle);
        await tab.mouse.wheel({ deltaY: -300 });
      }, box],
      ['keys', () => tab.keyboard.press('ArrowRight'), picked],
      ['search', async () => {
        await tab.$eval('#search', (el) => { el.value = 'Pb-208'; });
        await tab.focus('#search');
        await tab.keyboard.press('Enter');
      }, picked],
      ['panel', () => tab.click('#info button.link'), picked],
      ['legend', () => tab.click('#legend-panel button[data-entry="1"]'),
        () => tab.$eval('#legend-panel button[data-entry="1"]', (b) => b.getAttribute('aria-pressed'))],
      ['colours', async () => {
        await tab.select('#palette', 'chart');
        await tab.select('#palette', 'distinct');
      }, () => tab.$eval('rect[data-z="50"][data-n="73"][data-state="0"]', (el) => getComputedStyle(el).fill)],
      ['colouring', async () => {
        await tab.select('#colouring', 's-n');
        await tab.evaluate(() => ChartPage.page.chart.extra.then(() => true));
      }, () => tab.$eval('rect[data-z="50"][data-n="73"][data-state="0"]', (el) => el.getAttribute('fill'))],
      ['dripLines', async () => {
        await tab.$eval('#drip-lines', (el) => {
          el.checked = true;
          el.dispatchEvent(new Event('change'));
        });
        await tab.evaluate(() => ChartPage.page.chart.extra.then(() => true));
      }, () => tab.$eval('#drip', (g) => g.getAttribute('visibility'))],
      ['zoomButtons', () => tab.click('#zoom-in'), box],
      // A new fragment each time, and the hashchange waited for.
      ['fragment', () => tab.evaluate((name) => new Promise((resolve) => {
        window.addEventListener('hashchange', resolve, { once: true });
        location.hash = name;
      }), ['Fe-56', 'Fe-57'][hashes++]), picked],
    ];
    for (const [part, act, shown] of cases) {
      // From Sn-120 selected, the whole chart shown, the chart's colours
      // and legend, no drip lines.
      await tab.evaluate(async () => {
        const page = ChartPage.page;
        page.select(page.chart.find(50, 70, 0));
        page.view.whole();
        document.getElementById('palette').value = 'chart';
        document.getElementById('colouring').value = '';
        await page.colouring.show('');
        document.getElementById('drip-lines').checked = false;
        await page.dripLines.update();
      });
      await drawn(tab);
      const before = await shown();
      await tab.evaluate((name) => ChartPage.page[name].disable(), part);
      await act();
      await drawn(tab);
      assert.deepEqual(await shown(), before, `${part} switched off`);
      await tab.evaluate((name) => ChartPage.page[name].enable(), part);
      await act();
      await drawn(tab);
      assert.notDeepEqual(await shown(), before, `${part} switched on again`);
    }
    assert.deepEqual(tabErrors, []);
  } finally {
    await tab.close();
  }
});

// Drives chartview's HTML page in the system's headless chromium through
// the DevTools protocol (puppeteer-core), under node's own test runner:
// hover, click, search in every accepted form and in the notes, the
// properties of the nuclide table, the decay branches as the evaluation
// means them, daughters, parents and chains, every state of the table
// opened whether drawn or not, the fragment with the view, keys, legend
// highlight, palettes and marks, the colourings of the nuclide table (held
// to okapix-make-chart's classes for every state), the quantities of the
// masses, the drip lines, zoom, labels and axes; saving the view as SVG,
// PNG and CSV; a phone's screen with touch; paper; and that the page
// fetches nothing.
//
//   CHARTVIEW_PAGE=PAGE.html CHARTVIEW_GROUND_PAGE=GROUND.html
//     [MAKE_CHART=okapix-make-chart] [CHARTVIEW_SCREENSHOT=SCREENSHOT.png]
//     node --test page_test.mjs
//
// PAGE is the page of the example data (personal\decay.html) made with
// --notes nuclides, GROUND that of a chart of its ground states alone
// (okapix-make-chart without --isomers), as run-page-test makes them;
// MAKE_CHART, the built tool, is run in PAGE's data directory for the
// classes of each colouring. The tests run one after the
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
const groundPath = process.env.CHARTVIEW_GROUND_PAGE;
assert.ok(pagePath, 'CHARTVIEW_PAGE names the page to test');
assert.ok(groundPath, 'CHARTVIEW_GROUND_PAGE names the page of ground states to test');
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
// run(tab) on a tab of its own, 1400 x 900, which no script error may
// leave, closed at the end.
async function inTab(run) {
  const tab = await browser.newPage();
  const tabErrors = [];
  tab.on('pageerror', (error) => tabErrors.push(error.message));
  try {
    await tab.setViewport({ width: 1400, height: 900 });
    await run(tab);
    assert.deepEqual(tabErrors, []);
  } finally {
    await tab.close();
  }
}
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
  // Every state of the table, those the chart does not draw on their
  // nuclide's cell: Sn-121m2, m3 and m4, then the ground state.
  for (const [name, marked] of [['#Sn-121m2', '50 71 0'], ['#Sn-121m3', '50 71 0'],
                                ['#Sn-121m4', '50 71 0'], ['#Sn-121', '50 71 0'],
                                ['#Sn-121m', '50 71 1']]) {
    await page.keyboard.press('m');
    assert.equal(named(), name);
    assert.deepEqual(await selected(), [marked], name);
  }
  await find('He-4');
  await noFocus();
  await page.keyboard.press('m');  // no isomer in the table: it stays
  assert.deepEqual(await selected(), ['2 2 0']);
});

for (const text of ['Sn-120', '120Sn', 'sn120', 'Z=50 N=70', ' SN 120 ', 'n=70 z=50', '120-sn',
                    'tin-120', 'Tin 120']) {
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

test('the neutron, and nuclides by their element\'s name, an isomer\'s m in front', async () => {
  for (const [text, expected] of [['n', '0 1 0'], ['neutron', '0 1 0'], ['uranium-235', '92 143 0'],
                                  ['Uranium 238', '92 146 0'], ['technetium-99m', '43 56 1'],
                                  ['99mTc', '43 56 1'], ['99Mo', '42 57 0'], ['cesium-137', '55 82 0']]) {
    await find(text);
    assert.deepEqual(await selected(), [expected], text);
  }
});

test('an element, a row, a column or a mass number is marked and shown whole, until unmarked',
  async () => {
    const sets = [
      // typed, the button's name, what is in the set
      ['U', 'Z = 92 (uranium)', (z) => z === 92], ['Og', 'Z = 118 (oganesson)', (z) => z === 118],
      ['tin', 'Z = 50 (tin)', (z) => z === 50], ['Z=50', 'Z = 50 (tin)', (z) => z === 50],
      ['N=82', 'N = 82', (z, n) => n === 82], ['A=100', 'A = 100', (z, n) => z + n === 100],
    ];
    const unmark = () => page.$eval('#unmark', (b) => (b.hidden ? null : b.textContent));
    for (const [text, name, member] of sets) {
      await page.click('#zoom-reset');
      await find(text);
      await drawn();
      const cells = await page.evaluate(() => {
        const v = document.getElementById('view').getBoundingClientRect();
        const z = document.getElementById('axis-z').getBoundingClientRect();
        const n = document.getElementById('axis-n').getBoundingClientRect();
        return [...document.querySelectorAll('rect.nuclide')].map((el) => {
          const r = el.getBoundingClientRect();
          return { z: +el.dataset.z, n: +el.dataset.n, state: +el.dataset.state,
                   opacity: getComputedStyle(el).opacity,
                   seen: r.left >= z.right && r.right <= v.right && r.top >= v.top &&
                         r.bottom <= n.top };
        });
      });
      const inside = cells.filter((c) => member(c.z, c.n));
      assert.ok(inside.length > 0, text);
      assert.deepEqual(inside.filter((c) => c.opacity !== '1' || !c.seen), [], `${text}: marked, in sight`);
      const outside = cells.filter((c) => !member(c.z, c.n));
      assert.deepEqual(outside.filter((c) => Number(c.opacity) >= 0.5), [], `${text}: the rest dimmed`);
      assert.equal(await unmark(), name + ' ×', text);
      // The panel names the set and links its nuclides, each once.
      assert.match(await info(), new RegExp('^' + name.replace(/[()]/g, '\\$&')));
      const links = await page.$$eval('#info p.set button', (all) => all.map((b) => b.textContent));
      const nuclides = new Set(inside.map((c) => c.z + ',' + c.n));
      assert.equal(links.length, nuclides.size, text);
      assert.match(await said(), new RegExp(`: ${nuclides.size} nuclides? marked\\.$`));
    }
    // A link selects its nuclide, and the mark stays until its button ends it.
    await page.click('#info p.set button');
    assert.equal((await selected()).length, 1);
    assert.equal(await unmark(), 'A = 100 ×');
    await page.click('#unmark');
    assert.equal(await unmark(), null);
    assert.equal(await page.$$eval('rect.nuclide', (all) =>
      all.filter((el) => getComputedStyle(el).opacity !== '1').length), 0);
    // The next search ends a mark too; a set the chart has none of is said so.
    await find('N=82');
    await find('Sn-120');
    assert.equal(await unmark(), null);
    await find('Z=150');
    assert.match(await info(), /^No nuclide with Z = 150 in this chart\./);
    assert.deepEqual(await selected(), ['50 70 0']);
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
    'Bi-214 → Po-214 → Pb-210 → Bi-210 → Po-210 → Pb-206 (stable)');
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

// The decay lines of the panel, a part indented under its total; the
// parents and the chain of main decays as text ('' where there are none).
const decayLines = (tab = page) => tab.$$eval('#info dd div.mode',
  (all) => all.map((d) => (d.classList.contains('part') ? '  ' : '') + d.textContent));
const headed = (title, tab = page) => tab.$eval('#info', (el, t) => {
  const h = [...el.querySelectorAll('h3')].find((x) => x.textContent === t);
  return h ? h.nextElementSibling.textContent : '';
}, title);
const chainText = (tab = page) => headed('Chain of main decays', tab);

// Each against NUBASE2020's decay field of the nuclide: a delayed emission
// is a part of its beta decay, "B-=100;B-n=86.3" 100 % beta-, 86.3 % of
// which emit a neutron after it; what is left is beta- alone.
const delayedEmitters = [
  // nuclide, its decay lines, the nuclide most of its decays end at
  ['Li-11', ['β− 100 %', '  β− only 6.0(10) % → Be-11', '  β−n 86.3(9) % → Be-10',
             '  β−2n 4.1(4) % → Be-9', '  β−3n 1.9(2) % → Be-8', '  β−α 1.7(3) % → He-7',
             '  β−d 0.0130(13) % → Li-9', '  β−t 0.0093(8) % → Li-8'], 'Be-10'],
  ['C-16', ['β− 100 %', '  β− only 1.0(3) % → N-16', '  β−n 99.0(3) % → N-15'], 'N-15'],
  ['B-15', ['β− 100 %', '  β− only ≤ 1.3 % → C-15', '  β−n 98.7(10) % → C-14',
            '  β−2n < 1.5 % → C-13'], 'C-14'],
  ['N-17', ['β− 100 %', '  β− only 4.9(7) % → O-17', '  β−n 95.1(7) % → O-16',
            '  β−α 0.0025(4) % → C-13'], 'O-16'],
  ['Ne-17', ['EC + β+ 100 %', '  EC + β+ only 2.1(29) % → F-17', '  εp 94.4(29) % → O-16',
             '  εα 3.51(1) % → N-13', '  εpα 0.014(4) % → C-12'], 'O-16'],
];
for (const [nuclide, lines, end] of delayedEmitters) {
  test(`${nuclide}: each branch to where it ends; d, the chain and the parents follow the largest`,
    async () => {
      await find(nuclide);
      assert.deepEqual(await decayLines(), lines);
      // ε, where a name has it, is said.
      assert.equal(await page.$$eval('#info dd div.hint', (all) => all.map((d) => d.textContent)
        .join('')), lines.some((l) => l.includes('ε')) ? 'ε: electron capture or β+' : '');
      assert.match(await chainText(), new RegExp('^' + nuclide + ' → ' + end + '( → | \\(stable\\))'));
      await noFocus();
      await page.keyboard.press('d');
      assert.equal(named(), '#' + end);
      const label = lines.find((l) => l.endsWith('→ ' + end)).trim().split(' ')[0];
      assert.ok((await headed('Parents')).includes(nuclide + ' (' + label + ')'),
        await headed('Parents'));
    });
}

test('B+ is electron capture and beta+ together, e+ beta+ alone, EC electron capture', async () => {
  for (const [nuclide, lines] of [
    ['K-40', ['β− 89.28(13) % → Ca-40', 'EC + β+ 10.72(13) % → Ar-40']],
    ['La-138', ['EC + β+ 65.5(4) % → Ba-138', 'β− 34.5(4) % → Ce-138']],
    ['Be-7', ['EC 100 % → Li-7']],
    ['Ta-180', ['EC 85(3) % → Hf-180', 'β− 15(3) % → W-180']],
    // The shares end where their total ends.
    ['Na-22', ['EC + β+ 100 % → Ne-22', '  β+ 90.57(8) %', '  EC 9.43(6) %']],
  ]) {
    await find(nuclide);
    assert.deepEqual(await decayLines(), lines, nuclide);
  }
  // A parent named by what it decays by: Ar-40 of K-40 by EC + β+, Ne-22 of
  // Na-22 once.
  await find('Ar-40');
  assert.match(await headed('Parents'), /K-40 \(EC \+ β\+\)/);
  await find('Ne-22');
  assert.equal((await headed('Parents')).split('Na-22').length, 2, await headed('Parents'));
});

test('a chain says how it ends: at a stable state, in fission', async () => {
  for (const [nuclide, chain] of [
    ['Li-11', 'Li-11 → Be-10 → B-10 (stable)'],
    ['Sn-121', 'Sn-121 → Sb-121 (stable)'],
    // Its beta- less the delayed fission, then Fm-256's fission.
    ['Es-256', 'Es-256 → Fm-256 → spontaneous fission'],
    ['Am-242m2', 'Am-242m2 → spontaneous fission'],
  ]) {
    await find(nuclide);
    assert.equal(await chainText(), chain, nuclide);
  }
  await find('Es-256');
  assert.deepEqual(await decayLines(), ['β− ≈ 100 %', '  β− only ≈ 99.998 % → Fm-256',
                                        '  β−SF 0.002 %']);
});

test('every state of the table opens, drawn or not: a second isomer, each isomer a link',
  async () => {
    await page.click('#zoom-reset');
    // Am-242m2, which the chart does not draw: its panel, its nuclide's cell
    // marked, its name in the fragment.
    await find('Am-242m2');
    assert.match(await info(), /^Am-242m2Element/);
    assert.deepEqual(await selected(), ['95 147 0']);
    assert.equal(named(), '#Am-242m2');
    assert.match(await said(), /^Am-242m2 selected: .*; not drawn on this chart\.$/);
    const text = await page.$eval('#info', (el) => el.innerText);
    for (const part of ['isomer 2', 'not drawn on this chart', 'SF ≈ 100 %',
                        'IT (intensity unknown) → Am-242', '2200 ± 80 keV']) {
      assert.ok(text.includes(part), `no "${part}" in ${text}`);
    }
    const [marker, cell] = await page.evaluate(() => [
      document.getElementById('marker').getAttribute('visibility') + ' ' +
        document.getElementById('marker').getAttribute('x'),
      document.querySelector('rect[data-z="95"][data-n="147"][data-state="0"]').getAttribute('x')]);
    assert.equal(marker, 'visible ' + cell);
    // Each listed isomer of Ta-180 a link, the drawn one and those not drawn.
    await find('Ta-180');
    // The buttons of the row "Isomers": their names, or a click on the k-th.
    const isomers = (k) => page.$eval('#info dl', (dl, k) => {
      const buttons = [...[...dl.children]
        .find((d) => d.previousElementSibling?.textContent === 'Isomers').querySelectorAll('button')];
      if (k >= 0) buttons[k].click();
      return buttons.map((b) => b.textContent);
    }, k);
    assert.deepEqual(await isomers(-1), ['Ta-180m', 'Ta-180m2', 'Ta-180m3', 'Ta-180m4']);
    await isomers(1);
    assert.equal(named(), '#Ta-180m2');
    assert.match(await info(), /^Ta-180m2Element/);
    assert.deepEqual(await decayLines(), ['IT 100 % → Ta-180']);
    await noFocus();
    await page.keyboard.press('d');
    assert.deepEqual(await selected(), ['73 107 0']);
    // From a fragment, at load.
    const other = await browser.newPage();
    try {
      await other.setViewport({ width: 1400, height: 900 });
      await other.goto(url + '#Ta-180m2');
      assert.match(await other.$eval('#info', (el) => el.textContent), /^Ta-180m2Element/);
      assert.deepEqual(await other.$$eval('.selected', (all) => all.map((el) =>
        [el.dataset.z, el.dataset.n, el.dataset.state].join(' '))), ['73 107 0']);
    } finally {
      await other.close();
    }
  });

test('on a chart of ground states: an isomer found opens on its nuclide, parents from the table',
  async () => {
    const tab = await browser.newPage();
    const tabErrors = [];
    tab.on('pageerror', (error) => tabErrors.push(error.message));
    try {
      await tab.setViewport({ width: 1400, height: 900 });
      await tab.goto(pathToFileURL(groundPath).href);
      assert.equal(await tab.$$eval('rect.nuclide[data-state="1"]', (all) => all.length), 0);
      const search = async (text) => {
        await tab.$eval('#search', (el) => { el.value = ''; });
        await tab.type('#search', text);
        await tab.keyboard.press('Enter');
      };
      const marked = () => tab.$$eval('.selected', (all) => all.map((el) =>
        [el.dataset.z, el.dataset.n, el.dataset.state].join(' ')));
      await search('Tc-99m');
      assert.match(await tab.$eval('#info', (el) => el.textContent), /^Tc-99mElement/);
      assert.deepEqual(await marked(), ['43 56 0']);
      assert.equal(new URL(tab.url()).hash.split('&')[0], '#Tc-99m');
      assert.equal(await tab.$eval('#marker', (el) => el.getAttribute('visibility')), 'visible');
      assert.deepEqual(await decayLines(tab), ['IT ≈ 100 % → Tc-99', 'β− 0.0037(6) % → Ru-99']);
      // Centred, as a search centres a nuclide.
      const [box, view] = await tab.evaluate(() => [
        document.querySelector('rect[data-z="43"][data-n="56"]').getBoundingClientRect().toJSON(),
        document.getElementById('view').getBoundingClientRect().toJSON()]);
      assert.ok(Math.abs(box.x + box.width / 2 - (view.x + view.width / 2)) < 20, `x ${box.x}`);
      // U-238m decays to U-238 by IT, drawn or not; its link opens it.
      await search('U-238');
      assert.match(await headed('Parents', tab), /U-238m \(IT\)/);
      assert.match(await headed('Parents', tab), /Pu-242 \(α\)/);
      await tab.evaluate(() => [...document.querySelectorAll('#info button.link')]
        .find((b) => b.textContent === 'U-238m').click());
      assert.equal(new URL(tab.url()).hash.split('&')[0], '#U-238m');
      assert.deepEqual(await marked(), ['92 146 0']);
      assert.deepEqual(await decayLines(tab), ['IT 97.4(4) % → U-238', 'SF 2.6(4) %']);
      await tab.evaluate(() => document.activeElement.blur());
      await tab.keyboard.press('d');
      assert.equal(new URL(tab.url()).hash.split('&')[0], '#U-238');
      await tab.keyboard.press('m');
      assert.equal(new URL(tab.url()).hash.split('&')[0], '#U-238m');
      assert.deepEqual(tabErrors, []);
    } finally {
      await tab.close();
    }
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

test('a million notes of one mass number: the hover is quick, 50 at a time', { timeout: 120000 },
  async () => {
    const many = process.env.CHARTVIEW_MANY_NOTES_PAGE;
    assert.ok(many, 'CHARTVIEW_MANY_NOTES_PAGE names the page with a million notes');
    await inTab(async (tab) => {
      await tab.goto(pathToFileURL(many).href + '#H-2&zoom=30&at=1,1', { timeout: 60000 });
      await drawn(tab);
      const notes = () => tab.$$eval('#info pre.note', (all) => all.map((p) => p.textContent));
      const rest = () => tab.$eval('#info p.more', (p) => p.textContent);
      // The pointer onto H-1, whose entries they all are, then onto the
      // neutron, for which they are the other entries of A = 1: each shown
      // in far less than the seconds that adding a million elements takes.
      for (const [z, n, first] of [[1, 0, '$(1 H)'], [0, 1, 'Other entries of A = 1:']]) {
        const r = await (await tab.$(`rect[data-z="${z}"][data-n="${n}"][data-state="0"]`))
          .boundingBox();
        await tab.mouse.move(1399, 5);
        const start = performance.now();
        await tab.mouse.move(r.x + r.width / 2, r.y + r.height / 2);
        const shown = await notes();
        const ms = performance.now() - start;
        assert.ok(ms < 3000, `the hover over Z=${z} N=${n} took ${ms.toFixed(0)} ms`);
        assert.equal(shown.length, 50);
        assert.ok(shown.every((t) => t === '$(1 H)'));
        assert.equal(await tab.$eval('#info .notes', (d) => d.firstChild.textContent), first);
        assert.equal(await rest(), '999,950 more entries of A = 1. Show the next 50');
      }
      // Selected, its next entries are a click away, 50 more at a time.
      await tab.mouse.click(...await (async () => {
        const r = await (await tab.$('rect[data-z="1"][data-n="0"][data-state="0"]')).boundingBox();
        return [r.x + r.width / 2, r.y + r.height / 2];
      })());
      await tab.mouse.move(1399, 5);
      const start = performance.now();
      await tab.click('#info p.more button');
      assert.equal((await notes()).length, 100);
      assert.ok(performance.now() - start < 3000);
      assert.equal(await rest(), '999,900 more entries of A = 1. Show the next 50');
      // A search that a million entries answer lists them 50 at a time too,
      // saying that more hold it, each search as quick.
      const found = () => tab.$$eval('#info li', (all) => all.length);
      const said = () => tab.$eval('#status', (el) => el.textContent);
      let began = performance.now();
      await tab.type('#search', '$(1');
      await tab.keyboard.press('Enter');
      assert.equal(await found(), 50);
      assert.equal(await rest(), '50 entries shown; more hold "$(1". Find the next ones');
      assert.equal(await said(), 'The first 50 note entries found; more hold it.');
      await tab.click('#info p.more button');
      assert.equal(await found(), 100);
      assert.equal(await rest(), '100 entries shown; more hold "$(1". Find the next ones');
      assert.ok(performance.now() - began < 3000);
      // One that a single entry answers says so.
      began = performance.now();
      await tab.$eval('#search', (el) => { el.value = ''; });
      await tab.type('#search', 'deuterium');
      await tab.keyboard.press('Enter');
      assert.equal(await found(), 1);
      assert.equal(await tab.$$eval('#info p.more', (all) => all.length), 0);
      assert.equal(await said(), '1 note entry found.');
      assert.ok(performance.now() - began < 3000);
    });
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
  assert.match(await page.$eval('#keys', (d) => d.textContent), /most of its decays end at/);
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

test('a fragment\'s huge zoom or place is held to the chart, and stays so after a zoom', async () => {
  await inTab(async (other) => {
    const box = () => other.$eval('#chart', (el) => el.getAttribute('viewBox').split(' ').map(Number));
    await other.goto(url);
    const size = await other.evaluate(() =>
      JSON.parse(document.getElementById('chart-data').textContent).layout);
    for (const fragment of ['#Sn-120&zoom=2&at=1e308,1', '#Sn-120&zoom=1e308&at=-1e308,1e308',
                            '#Sn-120&zoom=2&at=70,1e-320']) {
      await other.goto('about:blank');
      await other.goto(url + fragment);
      await drawn(other);
      const shown = await box();
      assert.ok(shown.every(Number.isFinite), `${fragment}: ${shown}`);
      const middle = [shown[0] + shown[2] / 2, shown[1] + shown[3] / 2];
      assert.ok(middle[0] >= 0 && middle[0] <= size.width && middle[1] >= 0 &&
        middle[1] <= size.height, `${fragment}: ${shown}`);
      assert.deepEqual(await other.$$eval('.selected', (all) => all.map((el) => el.dataset.n)), ['70']);
      // A zoom from there is a zoom, and what goes back into the address is a place on the chart.
      await other.keyboard.press('+');
      const zoomed = await box();
      assert.ok(zoomed.every(Number.isFinite) && zoomed[2] <= shown[2], `${fragment}: ${zoomed}`);
      await other.waitForFunction((asked) => location.hash !== asked, {}, fragment);
      const written = new URL(other.url()).hash;
      assert.match(written, /^#Sn-120&zoom=[\d.]+&at=-?[\d.]+,-?[\d.]+$/, fragment);
    }
  });
});

test('a fragment\'s zoom without a place is about the nuclide it names', async () => {
  await inTab(async (other) => {
    const middle = () => other.$eval('#chart', (el) => {
      const [x, y, w, h] = el.getAttribute('viewBox').split(' ').map(Number);
      return { x: x + w / 2, y: y + h / 2 };
    });
    const cellMiddle = (z, n) => other.$eval(`rect[data-z="${z}"][data-n="${n}"][data-state="0"]`,
      (el) => ({ x: +el.getAttribute('x') + +el.getAttribute('width') / 2,
                 y: +el.getAttribute('y') + +el.getAttribute('height') / 2 }));
    await other.goto(url);
    const width = await other.evaluate(() =>
      JSON.parse(document.getElementById('chart-data').textContent).layout.width);
    // At load, then as a new fragment; Am-242m2, which the chart does not
    // draw, on its nuclide's cell.
    await other.goto('about:blank');
    for (const [fragment, z, n, zoom, load] of [['#U-238&zoom=20', 92, 146, 20, true],
                                                ['#Pb-208&zoom=8', 82, 126, 8, false],
                                                ['#Am-242m2&zoom=30', 95, 147, 30, false]]) {
      if (load) await other.goto(url + fragment);
      else await other.evaluate((f) => { location.hash = f; }, fragment);
      await other.waitForFunction((w) => Math.abs(Number(document.getElementById('chart')
        .getAttribute('viewBox').split(' ')[2]) - w) < 1e-6, {}, width / zoom);
      await drawn(other);
      const shown = await middle();
      const cell = await cellMiddle(z, n);
      assert.ok(Math.abs(shown.x - cell.x) < 1e-6 && Math.abs(shown.y - cell.y) < 1e-6,
        `${fragment}: the view's middle ${JSON.stringify(shown)}, the cell's ${JSON.stringify(cell)}`);
      assert.match(await other.$eval('#info h2', (h) => h.textContent), new RegExp('^' +
        fragment.slice(1).split('&')[0] + '$'));
    }
  });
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

// The nuclide table the page was made from, by "Z N state".
let nuclideTable = null;
function tableStates() {
  if (!nuclideTable) {
    const tablePath = process.env.CHARTVIEW_NUCLIDE_TABLE;
    assert.ok(tablePath, 'CHARTVIEW_NUCLIDE_TABLE names the table the page was made with');
    const [columns, ...states] = csvRecords(fs.readFileSync(tablePath, 'utf8'));
    nuclideTable = new Map(states.map((r) => {
      const state = Object.fromEntries(columns.map((c, k) => [c, r[k]]));
      return [[state.Z, state.N, state.state].join(' '), state];
    }));
  }
  return nuclideTable;
}

test('the filter dims the states outside it, and the counts say how many remain', async () => {
  await page.click('#zoom-reset');
  await page.click('#filters summary');
  const table = tableStates();
  const set = async (fields) => {
    for (const [name, value] of Object.entries(fields)) {
      if (name === 'family') {
        await page.select(`#filter [name="${name}"]`, value);
      } else if (name === 'main') {
        const on = await page.$eval('#filter [name="main"]', (b) => b.checked);
        if (on !== value) await page.click('#filter [name="main"]');
      } else {
        await page.$eval(`#filter [name="${name}"]`, (el) => {
          el.value = '';
          el.dispatchEvent(new Event('input', { bubbles: true }));
        });
        if (value !== '') await page.type(`#filter [name="${name}"]`, value);
      }
    }
  };
  // Each cell, its legend entry, whether it is dimmed, from the table what it is.
  const cells = async () => (await page.$$eval('rect.nuclide', (all) => all.map((el) =>
    [el.dataset.z, el.dataset.n, el.dataset.state, el.dataset.entry, getComputedStyle(el).opacity])))
    .map(([z, n, state, entry, opacity]) => {
      const t = table.get([z, n, state].join(' '));
      return { z: +z, n: +n, entry: +entry, dimmed: Number(opacity) < 0.5,
               seconds: !t || t.half_life_s === '' ? null : t.half_life_s === 'inf' ? Infinity :
                 Number(t.half_life_s),
               stable: t && t.half_life === 'stbl', modes: t ? t.decay_modes.split(';')
                 .map((m) => m.trim().split(/[=~<>? ]/)[0]).filter((m) => m) : [],
               main: t ? t.decay : '' };
    });
  const counts = () => page.$$eval('#legend-panel button', (all) =>
    Object.fromEntries(all.map((b) => [b.dataset.entry, b.querySelector('.count').textContent])));
  const totals = await counts();
  const cases = [
    // the filter's fields, which cells stay bright (as the table says)
    [{ halfFrom: '1 s', halfTo: '1 d', family: 'B-' },
      (c) => c.seconds >= 1 && c.seconds <= 86400 && !c.stable && c.modes.some((m) => m.startsWith('B-'))],
    [{ halfFrom: '', halfTo: '', family: 'SF' }, (c) => !c.stable && c.modes.includes('SF')],
    [{ main: true }, (c) => !c.stable && c.main === 'SF'],
    [{ main: false, family: 'B+' },
      (c) => !c.stable && c.modes.some((m) => /^(B\+|EC|e\+)/.test(m))],
    // A beta decay with something after it (EC+B+ is one beta decay).
    [{ family: 'delayed' }, (c) => !c.stable && c.modes.some((m) => {
      const rest = m.replace(/^(EC\+B\+|B-|B\+|EC|e\+)/, '');
      return rest !== m && rest !== '';
    })],
    [{ family: 'stable' }, (c) => c.stable],
    [{ family: '', ZFrom: '50', ZTo: '60', AFrom: '120' }, (c) => c.z >= 50 && c.z <= 60 && c.z + c.n >= 120],
    [{ ZFrom: '', ZTo: '', AFrom: '', NFrom: '126', NTo: '126' }, (c) => c.n === 126],
    // A bound that does not read is marked and left out.
    [{ NFrom: '', NTo: '', halfFrom: '1 parsec', halfTo: '10 us' }, (c) => c.seconds !== null && c.seconds <= 1e-5,
      ['halfFrom']],
    [{ halfFrom: '1 Gy', halfTo: '' }, (c) => c.seconds >= 3.1556926e16],
  ];
  for (const [fields, bright, invalid = []] of cases) {
    await set(fields);
    assert.deepEqual(await page.$$eval('#filter .invalid', (all) => all.map((el) => el.name)), invalid);
    const all = await cells();
    const wrong = all.filter((c) => c.dimmed === bright(c));
    assert.deepEqual(wrong.slice(0, 5), [], `${JSON.stringify(fields)}: ${wrong.length} cells wrong`);
    const left = all.filter((c) => !c.dimmed);
    assert.ok(left.length > 0 && left.length < all.length, JSON.stringify(fields));
    assert.equal(await page.$eval('#filters .remaining', (p) => p.textContent),
      `${left.length.toLocaleString('en')} of ${all.length.toLocaleString('en')} states shown.`);
    const now = await counts();
    for (const [entry, total] of Object.entries(totals)) {
      assert.equal(now[entry], `${left.filter((c) => c.entry === +entry).length}/${total}`, entry);
    }
  }
  // The main mode only is the branch most decays end by, inside the main
  // mode: Li-11's beta- decays mostly go on to emit a neutron (86 %), so it
  // is beta-delayed and beta- both; Be-11's mostly stop at B-11.
  const bright = async (names) => Object.fromEntries(await Promise.all(names.map(async ([name, z, n]) =>
    [name, await page.$eval(`rect[data-z="${z}"][data-n="${n}"][data-state="0"]`,
      (el) => Number(getComputedStyle(el).opacity) >= 0.5)])));
  const delayedOrNot = [['Li-11', 3, 8], ['C-16', 6, 10], ['B-15', 5, 10], ['N-17', 7, 10],
                        ['Ne-17', 10, 7], ['Be-11', 4, 7], ['K-40', 19, 21]];
  await set({ halfFrom: '', family: 'delayed', main: true });
  assert.deepEqual(await bright(delayedOrNot), { 'Li-11': true, 'C-16': true, 'B-15': true,
    'N-17': true, 'Ne-17': true, 'Be-11': false, 'K-40': false });
  await set({ family: 'B-' });
  assert.deepEqual(await bright(delayedOrNot), { 'Li-11': true, 'C-16': true, 'B-15': true,
    'N-17': true, 'Ne-17': false, 'Be-11': true, 'K-40': true });
  await set({ family: '', main: false });
  // The CSV holds the states the filter leaves.
  const saved = nextDownload();
  await page.click('#save-csv');
  const records = csvRecords((await saved).bytes.toString('utf8'));
  assert.equal(records.length - 1, (await cells()).filter((c) => !c.dimmed).length);
  // Labels of cells outside are dimmed too.
  await set({ halfFrom: '100 d', halfTo: '1 y' });
  await find('Po-210');
  for (let k = 0; k < 4; ++k) await page.click('#zoom-in');
  await drawn();
  const labels = await page.$$eval('#chart .labels text', (all) => all.map((t) =>
    [t.textContent, getComputedStyle(t).opacity]));
  assert.ok(labels.some(([t, o]) => t === '210 Po' && o === '1'), 'Po-210 lives 138 days');
  assert.ok(labels.some(([t, o]) => t === '208 Po' && Number(o) < 0.5), 'Po-208 lives 2.9 years');
  await page.click('#filters .clear');
  assert.deepEqual(await counts(), totals);
  assert.equal((await cells()).filter((c) => c.dimmed).length, 0);
  assert.equal(await page.$eval('#filters .remaining', (p) => p.textContent), 'Every state shown.');
  await page.click('#filters summary');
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
  assert.match(await fill(), /url\(.*#mark-2-corners"?\)/);  // Sn-123 has an isomer
  // A mark for each entry, and each again for the corners beside an isomer's square.
  assert.equal(await page.$$eval('#chart pattern', (all) => all.length), 20);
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
    try {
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
      // Pb-208's isomer covers its middle: its marks are in the corners.
      assert.match(await fill(), /url\(.*#mark-5-corners"?\)/);
      await page.click('#marks');
      // The colour-blind palette of a colouring gives its class of the
      // stable nuclides black, as it does the chart's own.
      await colourBy('decay');
      const stableSwatch = () => page.$eval('#legend-panel button[data-entry="1"]', (b) =>
        [b.children[1].textContent, getComputedStyle(b.querySelector('.swatch')).backgroundColor]);
      assert.deepEqual(await stableSwatch(), ['stable', 'rgb(0, 0, 0)']);
      await colourBy('s-n');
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
    } finally {
      if (await page.$eval('#marks', (b) => b.checked)) await page.click('#marks');
      await page.select('#palette', 'chart');
      await colourBy('');
    }
    assert.deepEqual(await drawing(), own);
    assert.equal(await fill(), 'rgb(0, 0, 0)');
    assert.match(await info(), /Legend\s*entry 1: stable/);
  });

test('recoloured, the title block grows for longer texts where no cell is in the way', async () => {
  // The texts of the title block, each as wide as the bitmap font makes
  // it or not; the panel's fill and its edges; the cells under the panel.
  const block = () => page.evaluate(() => {
    const g = document.querySelector('#chart .title-block');
    const [fill, ...edges] = [...g.querySelectorAll('rect')].map((r) =>
      ['x', 'y', 'width', 'height'].map((a) => +r.getAttribute(a)));
    const right = fill[0] + fill[2];
    const texts = [...g.querySelectorAll('text')].map((t) => {
      const pitch = +t.getAttribute('font-size') > 20 ? 24 : 16;
      const x = +t.getAttribute('x'), width = +t.getAttribute('textLength');
      return [t.textContent, width === t.textContent.length * pitch && x + width <= right - 12];
    });
    const under = [...document.querySelectorAll('rect.nuclide')].filter((c) => {
      const x = +c.getAttribute('x'), y = +c.getAttribute('y'), w = +c.getAttribute('width');
      return x < right && x + w > fill[0] && y < fill[1] + fill[3] && y + w > fill[1];
    }).length;
    // Each edge along the fill's: the top and bottom as wide, the right one at its end.
    const edged = edges.every(([x, , w, h]) => (h === 1 ? x === fill[0] && w === fill[2] :
      x === fill[0] || x === right - 1));
    return { width: fill[2], texts, under, edged };
  });
  const own = await block();
  assert.ok(own.texts.every(([, whole]) => whole) && own.edged && own.under === 0, JSON.stringify(own));
  try {
    await colourBy('even-odd');
    const shown = await block();
    assert.deepEqual(shown.texts.slice(0, 3), [['Even and odd', true], ['NUBASE2020', true],
      ['colour: Z and N even or odd', true]]);
    assert.ok(shown.texts.every(([, whole]) => whole) && shown.edged && shown.under === 0,
      JSON.stringify(shown));
    assert.ok(shown.width > own.width, `${shown.width} after ${own.width}`);
  } finally {
    await colourBy('');
  }
  assert.deepEqual(await block(), own);
});

test('with a filter set, the legend shown counts what remains of each of its entries', async () => {
  // By legend entry: "left/total", the cells of Z = 50 left.
  const expected = async () => {
    const cells = await page.$$eval('rect.nuclide', (all) =>
      all.map((el) => [+el.dataset.z, el.dataset.entry]));
    const counts = {};
    for (const [z, entry] of cells) {
      const [left, total] = counts[entry] || [0, 0];
      counts[entry] = [left + (z === 50 ? 1 : 0), total + 1];
    }
    return Object.fromEntries(Object.entries(counts).map(([e, [left, total]]) =>
      [e, left + '/' + total]));
  };
  const counts = () => page.$$eval('#legend-panel button', (all) => Object.fromEntries(all
    .filter((b) => b.querySelector('.count').dataset.total !== '0')
    .map((b) => [b.dataset.entry, b.querySelector('.count').textContent])));
  await page.click('#filters summary');
  try {
    await page.type('#filter [name="ZFrom"]', '50');
    await page.type('#filter [name="ZTo"]', '50');
    await colourBy('even-odd');
    assert.deepEqual(await counts(), await expected());
    // The saved CSV holds what the filter leaves, with each state's class of
    // the colouring shown last, as its cell has it; the quantities of the
    // masses beside a colouring of one of them.
    const savedCsv = async () => {
      const saved = nextDownload();
      await page.click('#save-csv');
      const [titles, ...records] = csvRecords((await saved).bytes.toString('utf8'));
      return { titles, rows: new Map(records.map((r) => [r[4], r])) };
    };
    const shownClasses = () => page.evaluate(() => {
      const chart = ChartPage.page.chart;
      const all = [];
      for (let i = 0; i < chart.count; ++i) {
        if (chart.cells.z[i] === 50) {
          all.push([chart.nameOf(i), String(chart.entry(i)), chart.legendOf(chart.entry(i)).text]);
        }
      }
      return all;
    });
    let csv = await savedCsv();
    assert.deepEqual(csv.titles.slice(-2), ['Even and odd class', 'Even and odd class text']);
    assert.deepEqual([...csv.rows.values()].map((r) => [r[4], ...r.slice(-2)]), await shownClasses());
    assert.deepEqual(csv.rows.get('Sn-120').slice(-2), ['1', 'Z even N even']);
    await colourBy('s-n');
    csv = await savedCsv();
    assert.deepEqual([...csv.rows.values()].map((r) => [r[4], ...r.slice(-2)]), await shownClasses());
    const sn120 = csv.rows.get('Sn-120');
    assert.deepEqual([sn120[csv.titles.indexOf('S(n) (keV)')], ...sn120.slice(-2)],
      ['9104', '6', '8 - 10 MeV']);
    await colourBy('even-odd');
    // A class highlighted dims the cells of the others (their labels too).
    const dims = () => page.evaluate(() => {
      const chart = ChartPage.page.chart;
      const [even, odd] = [[50, 70], [50, 71]].map(([z, n]) => chart.find(z, n, 0));
      return [chart.entry(even), chart.entry(odd), ChartPage.page.dimmed(even),
              ChartPage.page.dimmed(odd)];
    });
    const [evenEntry, oddEntry] = await dims();
    assert.notEqual(evenEntry, oddEntry);
    await page.click(`#legend-panel button[data-entry="${evenEntry}"]`);
    assert.deepEqual(await dims(), [evenEntry, oddEntry, false, true]);
    await page.click(`#legend-panel button[data-entry="${evenEntry}"]`);
    assert.deepEqual(await dims(), [evenEntry, oddEntry, false, false]);
    await colourBy('');
    assert.deepEqual(await counts(), await expected());
  } finally {
    await colourBy('');
    await page.click('#filters .clear');
    await page.click('#filters summary');
  }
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

// The colour of a pixel of the page on screen, [r, g, b].
async function pixelAt(tab, x, y) {
  const png = await tab.screenshot({ clip: { x: x, y: y, width: 1, height: 1 }, encoding: 'base64' });
  return tab.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}
// The relative luminance of a colour ("rgb(r, g, b)"), as WCAG defines it.
function luminance(colour) {
  const [r, g, b] = colour.match(/\d+/g).map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

test('colour-blind palette: the stable nuclides black, apart from every other entry', async () => {
  await page.select('#palette', 'distinct');
  try {
    const swatches = await page.$$eval('#legend-panel button', (all) => Object.fromEntries(all.map((b) =>
      [b.dataset.entry, getComputedStyle(b.querySelector('.swatch')).backgroundColor])));
    assert.equal(swatches['1'], 'rgb(0, 0, 0)');  // entry 1: stable
    assert.equal(await page.$eval('rect[data-z="50"][data-n="70"][data-state="0"]',
      (el) => getComputedStyle(el).fill), 'rgb(0, 0, 0)');
    for (const [entry, colour] of Object.entries(swatches)) {
      if (entry === '1') continue;
      const contrast = (luminance(colour) + 0.05) / 0.05;
      assert.ok(contrast >= 2, `entry ${entry}, ${colour}: ${contrast.toFixed(2)} to 1 against black`);
    }
  } finally {
    await page.select('#palette', 'chart');
  }
});

test('marks stay in sight beside an isomer\'s square, and zoomed in the lines stay lines', async () => {
  await find('Sn-120');
  for (let k = 0; k < 3; ++k) await page.click('#zoom-in');
  await page.select('#palette', 'distinct');
  await page.click('#marks');
  await page.mouse.move(1399, 5);
  try {
    await drawn();
    // Sn-120 (stable, black, white circles) has an isomer's square in its
    // middle: its marks are in its corners, white on black.
    const under = await page.$eval('rect[data-z="50"][data-n="70"][data-state="0"]',
      (el) => [el.classList.contains('under-isomer'), getComputedStyle(el).fill]);
    assert.equal(under[0], true);
    assert.match(under[1], /url\(.*#mark-1-corners"?\)/);
    const box = await (await cell(50, 70)).boundingBox();
    const isomer = await (await cell(50, 70, 1)).boundingBox();
    const corner = [box.x + box.width * 0.11, box.y + box.height * 0.11];
    assert.ok(corner[0] < isomer.x && corner[1] < isomer.y, 'the corner is outside the square');
    const ink = await pixelAt(page, Math.round(corner[0]), Math.round(corner[1]));
    assert.ok(ink.every((v) => v > 200), `the mark in the corner: ${ink}`);
    // Sn-112 (no isomer drawn) keeps its mark in the middle.
    assert.match(await page.$eval('rect[data-z="50"][data-n="62"][data-state="0"]',
      (el) => getComputedStyle(el).fill), /url\(.*#mark-1"?\)/);
  } finally {
    await page.click('#marks');
    await page.select('#palette', 'chart');
  }
  // At the greatest zoom over the lightest nuclides the drawing's axis
  // under them is a line of a pixel or two, not a bar.
  await page.goto(url + '#H-2&zoom=200&at=1,-0.7');
  await drawn();
  assert.equal(await page.$$eval('#chart > rect[width="1"], #chart > rect[height="1"]', (all) => all.length), 0);
  const line = await page.evaluate(() => {
    const ctm = document.getElementById('chart').getScreenCTM();
    // The axis along the bottom of the grid: the longest line across.
    const across = [...document.querySelectorAll('#chart > line')].filter((l) =>
      l.getAttribute('y1') === l.getAttribute('y2'));
    const axis = across.sort((a, b) => (b.getAttribute('x2') - b.getAttribute('x1')) -
      (a.getAttribute('x2') - a.getAttribute('x1')))[0];
    const p = new DOMPoint(0, +axis.getAttribute('y1')).matrixTransform(ctm);
    const v = document.getElementById('view').getBoundingClientRect();
    return { y: p.y, x: v.left + v.width * 0.6, top: v.top, bottom: v.bottom };
  });
  assert.ok(line.y > line.top && line.y < line.bottom - 40, `the axis at ${line.y} on screen`);
  let dark = 0;
  for (let y = Math.round(line.y) - 20; y <= Math.round(line.y) + 20; ++y) {
    if ((await pixelAt(page, line.x, y)).every((v) => v < 120)) ++dark;
  }
  assert.ok(dark >= 1 && dark <= 2, `${dark} dark rows across the axis`);
  await page.goto(url + '#Sn-120');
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

// The records of a CSV text (RFC 4180: fields in quotes, quotes doubled;
// lines ended by CR LF or LF), each a list of its fields.
function csvRecords(text) {
  const records = [];
  let record = [];
  let field = '';
  let quoted = false;
  for (let k = 0; k < text.length; ++k) {
    const c = text[k];
    if (quoted) {
      if (c !== '"') field += c;
      else if (text[k + 1] === '"') field += text[++k];
      else quoted = false;
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      record.push(field);
      field = '';
    } else if (c === '\n' || (c === '\r' && text[k + 1] === '\n')) {
      if (c === '\r') ++k;
      record.push(field);
      records.push(record);
      record = [];
      field = '';
    } else {
      field += c;
    }
  }
  assert.deepEqual([field, record, quoted], ['', [], false], 'the text ends with a line end');
  return records;
}

test('save the chart\'s states as CSV: numbers as numbers, one row a state, no formula', async () => {
  const saved = nextDownload();
  await page.click('#save-csv');
  const { name, bytes } = await saved;
  assert.equal(name, 'decay.csv');
  const text = bytes.toString('utf8');
  assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text.replace(/"[^"]*"/g, '')), 'CR LF');
  const [titles, ...records] = csvRecords(text);
  assert.deepEqual(titles, ['Z', 'N', 'A', 'state', 'name', 'legend', 'legend text', 'chart text',
    'half-life', 'half-life (s)', 'half-life value', 'half-life uncertainty', 'half-life unit',
    'half-life limit', 'half-life estimated', 'spin and parity', 'spin and parity estimated',
    'decay modes', 'mass excess (keV)', 'mass excess uncertainty (keV)', 'mass excess estimated',
    // What follows from the masses, after the mass excess, each quantity
    // in three columns.
    ...['B/A', 'S(n)', 'S(p)', 'S(2n)', 'S(2p)', 'Q(alpha)', 'Q(beta-)', 'Q(EC)', 'Q(beta+)']
      .flatMap((q) => [q + ' (keV)', q + ' uncertainty (keV)', q + ' estimated']),
    'excitation energy (keV)', 'excitation energy uncertainty (keV)', 'excitation energy estimated',
    'abundance (%)', 'abundance uncertainty (%)', 'discovery year']);
  const cells = await page.$$eval('rect[data-z]', (all) => all.length);
  assert.equal(records.length, cells);
  assert.ok(records.every((r) => r.length === titles.length));
  const rows = new Map(records.map((r) => [r[4], Object.fromEntries(titles.map((t, k) => [t, r[k]]))]));
  const row = (nuclide, fields) => {
    const got = rows.get(nuclide);
    assert.ok(got, nuclide);
    assert.deepEqual(Object.fromEntries(Object.keys(fields).map((t) => [t, got[t]])), fields, nuclide);
  };
  row('Sn-120', { 'legend text': 'stable', 'chart text': 'stable', 'half-life': 'stable',
                  'half-life (s)': '', 'half-life value': '', 'half-life estimated': '',
                  'mass excess (keV)': '-91097.7', 'mass excess uncertainty (keV)': '0.9',
                  'mass excess estimated': '0', 'abundance (%)': '32.58',
                  'abundance uncertainty (%)': '0.09', 'discovery year': '1926' });
  row('Sn-120m', { state: '1', 'chart text': '11.8 µs', 'half-life': '11.8 ± 0.5 µs',
                   'half-life (s)': '0.0000118', 'half-life value': '11.8',
                   'half-life uncertainty': '0.5', 'half-life unit': 'µs', 'half-life limit': '',
                   'half-life estimated': '0', 'spin and parity': '7-', 'decay modes': 'IT=100',
                   'excitation energy (keV)': '2481.63', 'excitation energy uncertainty (keV)': '0.06',
                   'excitation energy estimated': '0', 'abundance (%)': '' });
  row('U-238', { 'half-life (s)': '140838560738000000', 'half-life value': '4.463',
                 'half-life uncertainty': '0.003', 'half-life unit': 'Gy',
                 'decay modes': 'A=100;SF=5.44e-5 7;2B-=2.2e-10 3', 'mass excess (keV)': '47307.7',
                 'abundance (%)': '99.2742', 'abundance uncertainty (%)': '0.001' });
  row('Li-3', { 'half-life': 'particle-unstable', 'half-life (s)': '', 'spin and parity': '3/2-',
                'spin and parity estimated': '1', 'mass excess (keV)': '28670',
                'mass excess uncertainty (keV)': '2000', 'mass excess estimated': '1' });
  // The quantities of the masses of a ground state as numbers, an estimate
  // marked; none for an isomer.
  const masses = (values) => Object.fromEntries(Object.entries(values).flatMap(([q, v]) => [
    [q + ' (keV)', v[0]], [q + ' uncertainty (keV)', v[1]], [q + ' estimated', v[2]]]));
  row('Sn-120', masses({ 'B/A': ['8504.488', '0.008', '0'], 'S(n)': ['9104', '1.1', '0'],
                         'S(p)': ['10688', '7', '0'], 'S(2n)': ['15587.5', '1', '0'],
                         'S(2p)': ['18974', '20', '0'], 'Q(alpha)': ['-4810.1', '0.9', '0'],
                         'Q(beta-)': ['-2681', '7', '0'], 'Q(EC)': ['-5368', '40', '0'],
                         'Q(beta+)': ['-6390', '40', '0'] }));
  row('Sn-120m', masses({ 'B/A': ['', '', ''], 'S(n)': ['', '', ''], 'Q(beta+)': ['', '', ''] }));
  row('U-238', masses({ 'B/A': ['7570.126', '0.006', '0'], 'S(n)': ['6153.7', '1.9', '0'],
                        'S(p)': ['7509', '13', '0'], 'S(2n)': ['11279.5', '1.9', '0'],
                        'S(2p)': ['13525', '14', '0'], 'Q(alpha)': ['4270', '3', '0'],
                        'Q(beta-)': ['-146.9', '1.9', '0'], 'Q(EC)': ['-3586', '16', '0'],
                        'Q(beta+)': ['-4608', '16', '0'] }));
  row('O-24', masses({ 'Q(EC)': ['-28440', '431', '1'], 'Q(beta+)': ['-29462', '431', '1'] }));
  // Texts that a spreadsheet would take for formulas are written as texts.
  row('H-3', { 'chart text': "'=1+1", 'half-life (s)': '388781328.32' });
  row('Li-8', { 'chart text': "'@SUM(A1)" });
  row('Be-10', { 'chart text': "'-12 keV" });
  for (const r of records) {
    for (const f of r) {
      assert.ok(!/^[=+@\t\r]/.test(f) && (!f.startsWith('-') || /^-\d+(\.\d+)?(e-?\d+)?$/.test(f)),
        `${r[4]}: ${JSON.stringify(f)}`);
    }
  }
  // Every number of every state is the nuclide table's.
  const table = tableStates();
  const number = (text) => (text === '' ? '' : Number(text));
  const shownUnit = { us: 'µs', m: 'min' };
  let checked = 0;
  for (const r of rows.values()) {
    const t = table.get([r.Z, r.N, r.state].join(' '));
    if (!t) continue;
    const has = !['', 'stbl', 'p-unst'].includes(t.half_life);
    const seconds = ['', 'inf'].includes(t.half_life_s) || !has ? '' : Number(t.half_life_s);
    const got = number(r['half-life (s)']);
    assert.ok(got === seconds || Math.abs(got / seconds - 1) < 1e-11, `${r.name}: ${got} s, not ${seconds}`);
    const unc = t.half_life_unc.replace('#', '');
    const fields = {
      'half-life value': has ? Number(t.half_life.replace(/^[<>~]/, '')) : '',
      'half-life limit': has && /^[<>~]/.test(t.half_life) ? t.half_life[0] : '',
      'half-life uncertainty': has && /^[\d.]+$/.test(unc) ? Number(unc) : '',
      'half-life unit': has ? shownUnit[t.half_life_unit] || t.half_life_unit : '',
      'half-life estimated': has ? Number(t.half_life_estimated) : '',
      'mass excess (keV)': number(t.mass_excess_keV),
      'mass excess uncertainty (keV)': number(t.mass_excess_unc_keV),
      'mass excess estimated': Number(t.mass_excess_estimated),
      'excitation energy (keV)': t.state === '0' ? '' : number(t.excitation_keV),
      'excitation energy uncertainty (keV)': t.state === '0' ? '' : number(t.excitation_unc_keV),
      'excitation energy estimated': t.state === '0' || t.excitation_keV === '' ? '' :
        Number(t.excitation_estimated),
      'abundance (%)': number(t.abundance),
      'abundance uncertainty (%)': t.abundance_unc === '' ? '' :
        Number(t.abundance_unc) / 10 ** (t.abundance.split('.')[1] || '').length,
      'discovery year': number(t.discovery),
      'decay modes': t.decay_modes,
      'spin and parity': t.jpi.replace(/[#*]/g, '').trim(),
    };
    for (const [title, expected] of Object.entries(fields)) {
      const value = typeof expected === 'number' ? number(r[title]) : r[title];
      const close = typeof expected === 'number' && Math.abs(value - expected) <= 1e-12 * Math.abs(expected);
      assert.ok(value === expected || close, `${r.name}, ${title}: ${r[title]}, not ${expected}`);
    }
    ++checked;
  }
  assert.equal(checked, cells);
});

test('nothing was fetched and no script failed on the way', async () => {
  assert.deepEqual(requests.filter((u) => !u.startsWith('blob:') && !u.startsWith('data:')), [url]);
  assert.deepEqual(errors, []);
});

test('on paper: the whole chart on the first sheet, uncut, then the legend and the panel',
  async () => {
    await find('Sn-120');
    const zoomed = (await viewBox()).join(' ');
    const whole = await page.evaluate(() => {
      const layout = JSON.parse(document.getElementById('chart-data').textContent).layout;
      return [0, 0, layout.width, layout.height].join(' ');
    });
    assert.notEqual(zoomed, whole);
    // The pointer on another cell: the paper shows the selected one.
    await page.mouse.move(...(await cornerOf(50, 74)));
    assert.match(await info(), /^Sn-124/);
    await page.emulateMediaType('print');
    try {
      await page.waitForFunction((w) => document.getElementById('chart').getAttribute('viewBox') === w,
        {}, whole);
      const shown = await page.evaluate(() => Object.fromEntries(
        ['header', '#chart', '#legend-panel', '#info', '#axis-n', '#chart .labels'].map((s) => {
          const el = document.querySelector(s);
          const r = el.getBoundingClientRect();
          return [s, getComputedStyle(el).display !== 'none' && r.width > 0 && r.height > 0];
        })));
      assert.deepEqual(shown, { 'header': false, '#chart': true, '#legend-panel': true,
                                '#info': true, '#axis-n': false, '#chart .labels': false });
      // The drawing at the top of the sheet, within it, and the rest on the next.
      const sheet = await page.evaluate(() => {
        const r = document.getElementById('chart').getBoundingClientRect();
        return { top: r.top, right: r.right, bottom: r.bottom, width: innerWidth, height: innerHeight,
                 breakAfter: getComputedStyle(document.getElementById('view')).breakAfter };
      });
      assert.ok(sheet.top < 1 && sheet.right <= sheet.width + 0.5 && sheet.bottom <= sheet.height + 0.5,
        JSON.stringify(sheet));
      assert.equal(sheet.breakAfter, 'page');
      assert.match(await info(), /^Sn-120/);
      // Printed for real: the whole drawing while the browser prints, two sheets at least.
      await page.evaluate(() => addEventListener('beforeprint', () => {
        window.printedViewBox = document.getElementById('chart').getAttribute('viewBox');
      }, { once: true }));
      const pdf = Buffer.from(await page.pdf({ format: 'A4' }));
      assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
      assert.ok(pdf.toString('latin1').match(/\/Type\s*\/Page\b/g).length >= 2);
      assert.equal(await page.evaluate(() => window.printedViewBox), whole);
    } finally {
      await page.emulateMediaType(null);
    }
    // Back on screen, the view as it was.
    await page.waitForFunction((z) => document.getElementById('chart').getAttribute('viewBox') === z,
      {}, zoomed);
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
    // Every control of the toolbar on the screen, none beside it, and
    // nothing to scroll sideways to.
    const outside = await phone.$$eval('header input, header select, header button', (all) => {
      const width = document.documentElement.clientWidth;
      return all.filter((el) => !el.hidden).map((el) => [el.id, el.getBoundingClientRect()])
        .filter(([, r]) => r.left < 0 || r.right > width).map(([id, r]) => `${id} ${r.left}-${r.right}`);
    });
    assert.deepEqual(outside, []);
    assert.equal(await phone.evaluate(() => document.documentElement.scrollWidth), 390);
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
  await inTab(async (tab) => {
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
      ['filter', async () => {
        await tab.$eval('#filters', (d) => { d.open = true; });
        await tab.type('#filter [name="ZFrom"]', '50');
      }, () => tab.$$eval('rect.nuclide.out', (all) => all.length)],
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
  });
});

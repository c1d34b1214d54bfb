// Drives chartview's HTML page in the system's headless chromium through
// the DevTools protocol (puppeteer-core): hover, click, search in every
// accepted form, fragment, arrow keys, legend highlight, zoom; and that the
// page fetches nothing.
//
//   node page_test.mjs PAGE.html [SCREENSHOT.png]
//
// PAGE is the page of the example data (personal\decay.html). Exits 0 when
// every check passes, 1 with the failed checks listed otherwise.
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, screenshot] = process.argv.slice(2);
const url = pathToFileURL(pagePath).href;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

const failures = [];
async function check(what, body) {
  try {
    await body();
    console.log('ok   ' + what);
  } catch (error) {
    failures.push(what);
    console.log('FAIL ' + what + '\n     ' + String(error.message).split('\n').join('\n     '));
  }
}

const browser = await puppeteer.launch({
  executablePath: browserPath,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));

  const selected = () =>
    page.evaluate(() => {
      const all = [...document.querySelectorAll('.selected')];
      return all.map((el) => [el.dataset.z, el.dataset.n, el.dataset.state].join(' '));
    });
  const info = () => page.$eval('#info', (el) => el.textContent);
  const viewBox = () =>
    page.$eval('#chart', (el) => el.getAttribute('viewBox').split(' ').map(Number));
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
  async function find(text) {
    await page.mouse.move(1399, 5);  // off the chart, where no hover describes a cell
    await page.$eval('#search', (el) => { el.value = ''; });
    await page.type('#search', text);
    await page.keyboard.press('Enter');
  }

  await page.goto(url + '#Sn-120');

  await check('opens from disk without fetching anything or a script error', async () => {
    assert.deepEqual(requests, [url + '#Sn-120'].map((u) => u.replace(/#.*/, '')));
    assert.deepEqual(errors, []);
  });

  await check('every drawn state is a cell with data-z, data-n, data-state and a title', async () => {
    const counts = await page.evaluate(() => {
      const cells = [...document.querySelectorAll('rect[data-z]')];
      return {
        cells: cells.length,
        complete: cells.filter((el) => el.dataset.n !== undefined &&
          el.dataset.state !== undefined && el.querySelector('title')).length,
        isomers: cells.filter((el) => el.dataset.state === '1').length,
      };
    });
    assert.ok(counts.cells > 3000, `${counts.cells} cells`);
    assert.equal(counts.complete, counts.cells);
    assert.ok(counts.isomers > 100, `${counts.isomers} isomers`);
    const title = await page.$eval('rect[data-z="50"][data-n="70"][data-state="0"] title',
      (el) => el.textContent);
    assert.match(title, /^Sn-120 \(tin\), Z = 50, N = 70, ground state; legend: stable/);
  });

  await check('the fragment selects its nuclide at once', async () => {
    assert.deepEqual(await selected(), ['50 70 0']);
    const text = await info();
    for (const part of ['Sn-120', 'tin', 'A120', 'Z50', 'N70', 'ground state', 'stable']) {
      assert.ok(text.replace(/\s+/g, '').includes(part.replace(/\s+/g, '')), `info lacks ${part}: ${text}`);
    }
  });

  await check('hovering a cell describes it, leaving the chart shows the selection again', async () => {
    const [x, y] = await centreOf(50, 74);
    await page.mouse.move(x, y);
    assert.match(await info(), /Sn-124/);
    assert.deepEqual(await selected(), ['50 70 0']);
    await page.mouse.move(1399, 5);
    assert.match(await info(), /Sn-120/);
  });

  await check('clicking a cell selects it and puts it into the fragment', async () => {
    await page.click('#zoom-reset');
    const [x, y] = await cornerOf(82, 126);
    await page.mouse.click(x, y);
    assert.deepEqual(await selected(), ['82 126 0']);
    assert.equal(new URL(page.url()).hash, '#Pb-208');
    assert.match(await info(), /Pb-208[\s\S]*lead[\s\S]*A208[\s\S]*Z82[\s\S]*N126/);
  });

  await check('an isomer is its own cell and is found as Sn-121m', async () => {
    await find('Sn-121m');
    assert.deepEqual(await selected(), ['50 71 1']);
    assert.match(await info(), /isomer/);
    assert.equal(new URL(page.url()).hash, '#Sn-121m');
  });

  for (const text of ['Sn-120', '120Sn', 'sn120', 'Z=50 N=70', ' SN 120 ', 'n=70 z=50', '120-sn']) {
    await check(`search finds and centres "${text}"`, async () => {
      await page.click('#zoom-reset');
      await page.mouse.click(...(await cornerOf(1, 0)));  // H-1
      assert.deepEqual(await selected(), ['1 0 0']);
      await find(text);
      assert.deepEqual(await selected(), ['50 70 0']);
      assert.equal(new URL(page.url()).hash, '#Sn-120');
      // Centred in the view, and large enough to see.
      const [x, y] = await centreOf(50, 70);
      const view = await page.$eval('#view', (el) => el.getBoundingClientRect().toJSON());
      assert.ok(Math.abs(x - (view.x + view.width / 2)) < 20, `x ${x}`);
      assert.ok(Math.abs(y - (view.y + view.height / 2)) < 20, `y ${y}`);
      const box = await (await cell(50, 70)).boundingBox();
      assert.ok(box.width >= 40, `cell ${box.width} px wide`);
      // Large enough to read its mass number and symbol.
      const labels = await page.evaluate(({ x, y, width, height }) =>
        [...document.querySelectorAll('#chart text')].filter((t) => {
          const r = t.getBoundingClientRect();
          return r.width > 0 && r.left >= x && r.right <= x + width && r.top >= y - 2 &&
            r.bottom <= y + height + 2;
        }).map((t) => t.textContent), box);
      assert.deepEqual(labels, ['120', 'Sn']);
    });
  }

  await check('N and n: nitrogen, and the neutron only for A = 1', async () => {
    for (const [text, expected] of [['N-14', '7 7 0'], ['n14', '7 7 0'], ['n-1', '0 1 0'],
                                    ['NB93', '41 52 0']]) {
      await find(text);
      assert.deepEqual(await selected(), [expected], text);
    }
  });

  await check('a nuclide not in the chart is said so and the selection stays', async () => {
    await find('Sn-120');
    await find('Sn-300');
    assert.deepEqual(await selected(), ['50 70 0']);
    assert.match(await info(), /No nuclide "Sn-300"/);
    assert.equal(await page.$eval('#search', (el) => el.classList.contains('notfound')), true);
    await find('Xx-12');
    assert.match(await info(), /No nuclide/);
  });

  await check('arrow keys move the selection along N and Z', async () => {
    await find('Sn-120');
    await page.focus('#view');
    await page.evaluate(() => document.activeElement.blur());
    const steps = [['ArrowRight', '50 71 0', '#Sn-121'], ['ArrowUp', '51 71 0', '#Sb-122'],
                   ['ArrowLeft', '51 70 0', '#Sb-121'], ['ArrowDown', '50 70 0', '#Sn-120']];
    for (const [key, expected, hash] of steps) {
      await page.keyboard.press(key);
      assert.deepEqual(await selected(), [expected], key);
      assert.equal(new URL(page.url()).hash, hash, key);
    }
  });

  await check('a new fragment selects its nuclide', async () => {
    await page.evaluate(() => { location.hash = 'Fe-56'; });
    await page.waitForFunction(() => document.querySelector('.selected')?.dataset.z === '26');
    assert.deepEqual(await selected(), ['26 30 0']);
  });

  await check('clicking a legend entry highlights its nuclides, clicking again ends it', async () => {
    await page.click('#zoom-reset');
    const opacity = (z, n) => page.$eval(`rect[data-z="${z}"][data-n="${n}"][data-state="0"]`,
      (el) => getComputedStyle(el).opacity);
    const entry = await page.$('.legend-entry[data-entry="1"] rect');
    const box = await entry.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await opacity(50, 70), '1');       // Sn-120, stable
    assert.ok(Number(await opacity(50, 74 - 1)) < 0.5);  // Sn-123, beta-
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await opacity(50, 73), '1');
  });

  await check('zoom with the buttons, the keys + and -, and the wheel; drag pans', async () => {
    await page.click('#zoom-reset');
    const [, , w0] = await viewBox();
    await page.click('#zoom-in');
    const [, , w1] = await viewBox();
    assert.ok(w1 < w0, `${w1} < ${w0}`);
    await page.click('#zoom-out');
    assert.ok(Math.abs((await viewBox())[2] - w0) < 1e-6);
    await page.evaluate(() => document.activeElement.blur());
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

  await check('zoomed out, the cells carry no labels', async () => {
    await page.click('#zoom-reset');
    const shown = await page.$$eval('#chart .labels text',
      (all) => all.filter((t) => t.getBoundingClientRect().width > 0).length);
    assert.equal(shown, 0);
  });

  await check('cells stay crisp: the drawing is vector with crisp edges', async () => {
    assert.equal(await page.$eval('#chart', (el) => el.getAttribute('shape-rendering')),
      'crispEdges');
  });

  if (screenshot) {
    await page.goto(url + '#Sn-120');
    await page.mouse.move(1399, 5);
    await page.screenshot({ path: screenshot });
  }
} finally {
  await browser.close();
}
if (failures.length > 0) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}

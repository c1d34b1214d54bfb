// Loads chart pages in the system's headless chromium, each in a fresh tab
// of one browser, the pages taking turns, and prints for each its size, its
// DOMContentLoaded time (ms from the start of the navigation, the Navigation
// Timing figure), the time its first frame was drawn (the page's mark
// "chartview-ready", once the view is set and laid out), and the processor
// time of the page's main thread until then (from a trace of the load: the
// thread time of its outermost parse, script, style, layout and paint
// events), which other work on a shared machine changes far less than the
// clock: min / median / max over the loads. Then, in the loaded page, the
// time from choosing another colouring in the Colours menu to the second
// frame drawn after it (the slowest of S(n), spin and parity, and back to
// the chart's own legend).
//
//   node page_load.mjs ROUNDS PAGE.html [PAGE.html ...]
//
// puppeteer-core comes from tests/chartview/browser/node_modules
// (scripts/install-deps). Every browser it starts is closed, also on failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/chartview/browser/package.json'));
const puppeteer = require('puppeteer-core');

const [roundsText, ...pages] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!(rounds > 0) || pages.length === 0) {
  console.error('usage: node page_load.mjs ROUNDS PAGE.html [PAGE.html ...]');
  process.exit(2);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chartview-bench-'));
const args = ['--disable-gpu', '--no-first-run', '--disable-extensions',
              '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  userDataDir: profile, args: args,
});
const times = pages.map(() => []);
const readies = pages.map(() => []);
const cpus = pages.map(() => []);
const recolours = pages.map(() => []);

// The thread time (ms) of the outermost timeline events of the thread that
// parsed the page: each counted once, whatever runs inside it.
function mainThreadTime(events) {
  const kinds = new Set(['ParseHTML', 'EvaluateScript', 'FunctionCall', 'UpdateLayoutTree', 'Layout',
                         'PrePaint', 'Paint', 'Layerize', 'TimerFire', 'FireAnimationFrame']);
  const parse = events.find((e) => e.name === 'ParseHTML');
  if (!parse) return NaN;
  const mine = events.filter((e) => e.ph === 'X' && e.tid === parse.tid && e.pid === parse.pid &&
    kinds.has(e.name) && e.tdur !== undefined).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  let total = 0;
  let end = -Infinity;
  for (const e of mine) {
    if (e.ts >= end) {
      total += e.tdur;
      end = e.ts + e.dur;
    }
  }
  return total / 1000;
}
try {
  // One load of each first, not counted: the browser's own start-up.
  for (let round = -1; round < rounds; ++round) {
    for (let k = 0; k < pages.length; ++k) {
      const tab = await browser.newPage();
      await tab.setViewport({ width: 1400, height: 900 });
      const errors = [];
      tab.on('pageerror', (error) => errors.push(error.message));
      const tracePath = path.join(profile, 'trace.json');
      await tab.tracing.start({ path: tracePath, categories: ['devtools.timeline'] });
      await tab.goto(pathToFileURL(pages[k]).href + '#Sn-120', { waitUntil: 'load' });
      await tab.waitForFunction(() => performance.getEntriesByName('chartview-ready').length > 0 ||
        !document.getElementById('chart-data'));
      await tab.evaluate(() =>
        new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await tab.tracing.stop();
      const cpu = mainThreadTime(JSON.parse(fs.readFileSync(tracePath, 'utf8')).traceEvents);
      const [dcl, ready] = await tab.evaluate(() => [
        performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
        (performance.getEntriesByName('chartview-ready')[0] || { startTime: NaN }).startTime]);
      const cells = await tab.$$eval('rect[data-z]', (all) => all.length);
      const recolour = await tab.evaluate(async () => {
        const page = typeof ChartPage === 'object' && ChartPage.page;
        if (!page || !page.colouring || !page.chart.colourings.length) return NaN;
        await page.chart.extra;
        const frames = () =>
          new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        let slowest = 0;
        for (const name of ['s-n', 'spin-parity', '']) {
          const start = performance.now();
          document.getElementById('colouring').value = name;
          await page.colouring.show(name);
          await frames();
          slowest = Math.max(slowest, performance.now() - start);
        }
        return slowest;
      });
      await tab.close();
      if (errors.length) throw new Error(pages[k] + ': ' + errors.join('; '));
      if (cells < 1) throw new Error(pages[k] + ': no cells');
      if (round >= 0) {
        times[k].push(dcl);
        readies[k].push(ready);
        cpus[k].push(cpu);
        recolours[k].push(recolour);
      }
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const figures = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.some((v) => typeof v !== 'number' || Number.isNaN(v))) return 'not marked';
  return `min ${sorted[0].toFixed(0)} median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ` +
    `max ${sorted.at(-1).toFixed(0)}`;
};
for (let k = 0; k < pages.length; ++k) {
  const bytes = fs.statSync(pages[k]).size;
  console.log(`${pages[k]}: ${bytes} bytes (${(bytes / 1e6).toFixed(2)} MB); over ` +
    `${times[k].length} loads, ms: DOMContentLoaded ${figures(times[k])}; ` +
    `first frame drawn ${figures(readies[k])}; main thread's processor time ${figures(cpus[k])}; ` +
    `recolouring ${figures(recolours[k])}`);
}

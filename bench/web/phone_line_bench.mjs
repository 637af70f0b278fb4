// The browser page on a phone's line: headless chromium with a fresh profile per run, CDP's
// network throttling (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency, as Lighthouse's mobile
// preset), the page served by host/web/serve.mjs on 127.0.0.1. Prints, per run, the first
// frame (the launch picture), the bytes before it, the title's first frame and when the
// activities were in; then, in the last profile and without throttling, a second visit's
// bytes and first frame.
//   node bench/web/phone_line_bench.mjs [PAGE_DIR] [RUNS]
// (puppeteer-core from tests/web: `cd tests/web && npm ci` first; PLUMORA_CHROMIUM as there.)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const {default: puppeteer} = await import(pathToFileURL(require.resolve('puppeteer-core')).href);
const {serve} = await import(pathToFileURL(path.join(repo, 'host/web/serve.mjs')).href);

const pageDir = path.resolve(process.argv[2] || path.join(repo, 'build/web/page'));
const runs = Number(process.argv[3] || 3);
const LINE = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
              uploadThroughput: 750e3 / 8};
const chromium = process.env.PLUMORA_CHROMIUM ||
                 execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--disable-background-networking', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');

const times = (tab) => tab.evaluate(() => {
  const first = Module.plumoraTimes.firstFrame;
  const entries = [...performance.getEntriesByType('navigation'),
                   ...performance.getEntriesByType('resource')];
  const sum = (list) => list.reduce((total, entry) => total + entry.transferSize, 0);
  return {first, title: Module.plumoraTimes.title, late: Module.plumoraTimes.lateContent,
          all: sum(entries),
          before: sum(entries.filter((entry) => entry.responseEnd <= first))};
});

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
for (let run = 1; run <= runs; run++) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plumora-bench-'));
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: profile,
                                          defaultViewport: {width: 390, height: 844,
                                                            deviceScaleFactor: 3, hasTouch: true,
                                                            isMobile: true}});
  try {
    const tab = await browser.newPage();
    const cdp = await tab.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', LINE);
    await tab.goto(url, {timeout: 0});
    await tab.waitForFunction(() => window.Module?.plumoraTimes?.lateContent,
                              {timeout: 0, polling: 200});
    const first = await times(tab);
    console.log(`run ${run}: first frame ${(first.first / 1000).toFixed(1)} s ` +
                `(${(first.before / 1e6).toFixed(2)} MB before it), title ` +
                `${(first.title / 1000).toFixed(1)} s, activities in ` +
                `${(first.late / 1000).toFixed(1)} s (${(first.all / 1e6).toFixed(2)} MB)`);
    if (run === runs) {
      // The worker takes the page and keeps the activities; then a second visit, unthrottled.
      await tab.waitForFunction(async () => navigator.serviceWorker.controller &&
        (await (await caches.open('plumora-activities')).keys()).length === 2,
        {timeout: 0, polling: 200});
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      const again = await browser.newPage();
      await again.goto(url);
      await again.waitForFunction(() => window.Module?.plumoraTimes?.title, {timeout: 0});
      const second = await times(again);
      console.log(`second visit: ${second.all} bytes, first frame ` +
                  `${(second.first / 1000).toFixed(2)} s, title ${(second.title / 1000).toFixed(2)} s`);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  }
}
server.close();

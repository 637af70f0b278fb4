// Lighthouse against the built page, served by host/web/serve.mjs on a free port of 127.0.0.1:
// the current version (performance, accessibility, best practices) and 11.7, the last with the
// PWA category, both on their mobile preset with simulated throttling. scripts/lighthouse runs
// it; `node run.mjs PAGE_DIR REPORT_DIR`.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../../host/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageDir, reportDir] = process.argv.slice(2);
if (!pageDir || !reportDir) {
  console.error('usage: node run.mjs PAGE_DIR REPORT_DIR');
  process.exit(2);
}
fs.mkdirSync(reportDir, {recursive: true});
const chrome = process.env.PLUMORA_CHROMIUM ||
               execFileSync('sh', ['-c', 'command -v chromium || command -v google-chrome'],
                            {encoding: 'utf8'}).trim();
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--disable-background-networking', '--no-first-run'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');

const RUNS = [
  {name: 'current', cli: 'lighthouse/cli/index.js',
   categories: 'performance,accessibility,best-practices'},
  {name: 'pwa', cli: 'lighthouse-pwa/cli/index.js', categories: 'pwa'},
];

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
let failed = false;
try {
  for (const run of RUNS) {
    const report = path.join(reportDir, `${run.name}.json`);
    // Not spawnSync: the server runs in this process.
    const status = await new Promise((resolve) => spawn(process.execPath, [
      path.join(here, 'node_modules', run.cli), url, '--quiet', '--output=json',
      `--output-path=${report}`, `--only-categories=${run.categories}`,
      `--chrome-flags=${flags.join(' ')}`,
    ], {stdio: 'inherit', env: {...process.env, CHROME_PATH: chrome}}).on('exit', resolve));
    if (status !== 0) {
      console.error(`lighthouse (${run.name}) failed`);
      failed = true;
      continue;
    }
    const json = JSON.parse(fs.readFileSync(report, 'utf8'));
    console.log(`Lighthouse ${json.lighthouseVersion} (${run.name}), ${json.fetchTime}`);
    for (const category of Object.values(json.categories))
      console.log(`  ${category.title}: ${category.score}`);
    const failing = Object.values(json.audits)
      .filter((audit) => audit.scoreDisplayMode === 'binary' && audit.score === 0)
      .map((audit) => audit.id);
    if (failing.length) console.log(`  failing: ${failing.join(', ')}`);
    for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                      'speed-index', 'total-byte-weight'])
      if (json.audits[id]) console.log(`  ${id}: ${json.audits[id].displayValue}`);
  }
} finally {
  server.close();
}
process.exit(failed ? 1 : 0);

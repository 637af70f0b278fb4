// Makes the servable page out of the build's pieces, into a folder of its own:
//   node host/web/finish-page.mjs --from BUILD --source host/web --to PAGE
// - the code and the content packages under names that carry their content's hash (served
//   immutable: a new build never reuses a name), listed for the page in index.html, which also
//   asks for the start-up downloads in its head, so that they start at once;
// - index.html, the web app manifest and the icons under their own names (revalidated);
// - sw.js, the service worker (workbox): it precaches the page, the code and the start's, the
//   menus' and the screens' packages, and caches the activities when they first arrive, so that
//   the whole game plays offline;
// - a brotli (.br) and a gzip (.gz) copy of every file that compresses, for the server to send.
import crypto from 'node:crypto';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import util from 'node:util';
import {parseArgs} from 'node:util';
import zlib from 'node:zlib';

const {values: args} = parseArgs({options: {from: {type: 'string'}, source: {type: 'string'},
                                           to: {type: 'string'}, tools: {type: 'string'}}});
for (const name of ['from', 'source', 'to', 'tools'])
  if (!args[name]) {
    console.error('usage: finish-page.mjs --from BUILD --source host/web --to PAGE --tools NODE_MODULES_DIR');
    process.exit(2);
  }

// Hashed: what the page loads by name through FILES (the later packages after the title).
const HASHED = ['plumora.js', 'plumora.wasm', 'pack-start.js', 'pack-start.data',
                'pack-menus.js', 'pack-menus.data',
                'pack-screens.js', 'pack-screens.data', 'pack-activities.js',
                'pack-activities.data'];
const AS_IS = ['manifest.webmanifest', 'web-icon-192.png', 'web-icon-512.png',
               'web-icon-maskable-512.png', 'web-apple-touch-icon.png'];
// Asked for in the page's head, in the order the page runs them.
const START_UP = [['pack-start.js', 'script'], ['plumora.js', 'script'],
                  ['plumora.wasm', 'fetch'], ['pack-start.data', 'fetch']];
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);
// The hash in a name: twelve hexadecimal digits before the extension (serve.mjs knows it too).
const HASH_LENGTH = 12;

const page = path.resolve(args.to);
fs.rmSync(page, {recursive: true, force: true});
fs.mkdirSync(page, {recursive: true});

const files = {};
const sizes = {};  // the packages' data, for the page's progress
for (const name of HASHED) {
  const body = fs.readFileSync(path.join(args.from, name));
  if (name.endsWith('.data')) sizes[name] = body.length;
  const hash = crypto.createHash('sha256').update(body).digest('hex').slice(0, HASH_LENGTH);
  const extension = path.extname(name);
  files[name] = `${path.basename(name, extension)}.${hash}${extension}`;
  fs.writeFileSync(path.join(page, files[name]), body);
}
for (const name of AS_IS) fs.copyFileSync(path.join(args.from, name), path.join(page, name));

const preloads = START_UP.map(([name, kind]) => kind === 'script'
  ? `<link rel="preload" href="${files[name]}" as="script">`
  : `<link rel="preload" href="${files[name]}" as="fetch" crossorigin>`).join('\n');
let html = fs.readFileSync(path.join(args.source, 'index.html'), 'utf8');
for (const [token, value] of [['<!-- PLUMORA_PRELOADS -->', preloads],
                              ['PLUMORA_FILES', JSON.stringify(files)],
                              ['PLUMORA_SIZES', JSON.stringify(sizes)]]) {
  if (!html.includes(token)) throw new Error(`index.html lacks ${token}`);
  html = html.replace(token, value);
}
fs.writeFileSync(path.join(page, 'index.html'), html);

const require = createRequire(path.join(path.resolve(args.tools), 'package.json'));
const {generateSW} = require('workbox-build');
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const activities = new RegExp(`/(${escape(files['pack-activities.js'])}|` +
                              `${escape(files['pack-activities.data'])})$`);
const {count, size, warnings} = await generateSW({
  swDest: path.join(page, 'sw.js'),
  globDirectory: page,
  globPatterns: ['index.html', files['plumora.js'], files['plumora.wasm'], files['pack-start.js'],
                 files['pack-start.data'], files['pack-menus.js'], files['pack-menus.data'],
                 files['pack-screens.js'], files['pack-screens.data'], ...AS_IS],
  // The packages' pictures are stored uncompressed in them (stage-pack.py): tens of megabytes.
  maximumFileSizeToCacheInBytes: 128 * 1024 * 1024,
  // Hashed names are their own version.
  dontCacheBustURLsMatching: new RegExp(`\\.[0-9a-f]{${HASH_LENGTH}}\\.`),
  cleanupOutdatedCaches: true,
  // The activities when the page first asks for them; only this build's stay.
  runtimeCaching: [{
    urlPattern: activities,
    handler: 'CacheFirst',
    options: {cacheName: 'plumora-activities', expiration: {maxEntries: 2}},
  }],
  // The page tells the player an update is ready; the new worker takes over when asked.
  skipWaiting: false,
  clientsClaim: true,
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: 'production',
});
// A warning is a file left out of the offline copy: the page would not play offline.
if (warnings.length) {
  for (const warning of warnings) console.error(`finish-page: ${warning}`);
  process.exit(1);
}

// Brotli's best, with the largest window a browser decodes (16 MB): the packages' pictures
// repeat each other across files (stage-pack.py). The files are compressed side by side.
const brotli = util.promisify(zlib.brotliCompress);
const gzip = util.promisify(zlib.gzip);
await Promise.all(fs.readdirSync(page).filter((name) => COMPRESSED.has(path.extname(name)))
  .map(async (name) => {
    const body = fs.readFileSync(path.join(page, name));
    const [br, gz] = await Promise.all([
      brotli(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                             [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
                             [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length}}),
      gzip(body, {level: 9})]);
    fs.writeFileSync(path.join(page, `${name}.br`), br);
    fs.writeFileSync(path.join(page, `${name}.gz`), gz);
  }));
console.log(`finish-page: ${page}, ${count} files (${(size / 1e6).toFixed(2)} MB) precached`);

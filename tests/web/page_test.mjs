// The browser build in a real headless chromium: the page as a phone shows it, played with real
// touch, mouse and key events, read through the page's dump (Module.plumoraDump(), the headless
// host's JSON). `node --test tests/web/page_test.mjs`; PLUMORA_WEB_DIR is the built page
// (default build/web/page), PLUMORA_CHROMIUM the browser (default: chromium on PATH),
// PLUMORA_WEB_SHOTS a folder for the screenshots (default build/web-test), PLUMORA_NATIVE_ASSETS
// the native content pack the page was made of (default: the one its build's cache names).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serve} from '../../host/web/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(repo, process.env.PLUMORA_WEB_DIR || 'build/web/page');
const shots = path.resolve(repo, process.env.PLUMORA_WEB_SHOTS || 'build/web-test');
const PHONE = {width: 390, height: 844, hasTouch: true};
const WAIT = {timeout: 30000, polling: 100};

let server, browser, page, address;
const profiles = new Map();  // browser -> its profile folder
const problems = [];  // page errors and console errors, checked last
const lines = [];     // every console line

function chromium() {
  if (process.env.PLUMORA_CHROMIUM) return process.env.PLUMORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set PLUMORA_CHROMIUM)');
}

// Design space (768 x 1024, y up) to the page's CSS pixels: the game fills the canvas.
async function pagePoint(x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  return {x: rect.left + (x / 768) * rect.width, y: rect.top + (1 - y / 1024) * rect.height};
}

function centre(box) {
  return [box[0] + box[2] / 2, box[1] + box[3] / 2];
}

// True once check() is, polled for up to WAIT.timeout; false if it never is.
async function eventually(check) {
  for (const end = Date.now() + WAIT.timeout; Date.now() < end;) {
    if (check()) return true;
    await new Promise((resolve) => setTimeout(resolve, WAIT.polling));
  }
  return check();
}

function findNode(node, match) {
  if (!node) return null;
  if (match(node)) return node;
  for (const child of node.children || []) {
    const found = findNode(child, match);
    if (found) return found;
  }
  return null;
}

const dump = () => page.evaluate(() => Module.plumoraDump());
const hostState = () => page.evaluate(() => Module.plumoraHost());
// The screen on show, its transition over and its back key taken.
const screenIs = (name) => page.waitForFunction((n) => {
  const state = Module.plumoraDump();
  return state.screen?.class === n && !state.outgoing && state.screen.keypadEnabled;
}, WAIT, name);

// The title takes touches once its intro has run.
async function titleReady() {
  await page.waitForFunction(() => {
    const state = Module.plumoraDump();
    const screen = state.screen;
    return screen?.class === 'Main_screen' && !state.outgoing && screen.touchEnabled &&
           !screen.languagePopup;
  }, WAIT);
}

async function spriteCentre(file) {
  const node = findNode((await dump()).scene, (n) => n.file === file && n.visible);
  assert.ok(node, `${file} is on screen`);
  return pagePoint(...centre(node.box));
}

// The page loaded and the title on show (the game's first frame is its launch picture).
async function load() {
  await page.goto(address, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module?.plumoraTimes?.title, WAIT);
}

// A screenshot of the page that shows a picture, not one colour: its distinct colours, counted
// on a grid by the browser's own PNG decoder.
async function screenshotColours(name) {
  const png = await page.screenshot({encoding: 'base64'});
  fs.writeFileSync(path.join(shots, name), Buffer.from(png, 'base64'));
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let y = 0; y < image.height; y += 7)
      for (let x = 0; x < image.width; x += 7) {
        const i = 4 * (y * image.width + x);
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
    return colours.size;
  }, png);
}

before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  server = await serve(pageDir);
  address = `http://127.0.0.1:${server.address().port}/index.html`;
  browser = await launch();
  page = watched(await browser.newPage());
});

// Headless chromium with a fresh profile (see close()), WebGL through SwiftShader and no
// background networking.
async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plumora-chromium-'));
  const args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', ...extra,
  ];
  // Chromium will not start as root with its sandbox; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const launched = await puppeteer.launch({executablePath: chromium(), headless: true, args,
                                           userDataDir: profile, defaultViewport: PHONE});
  profiles.set(launched, profile);
  return launched;
}

// Closes a browser of launch() and removes its profile (chromium may still be writing there for
// a moment after it disconnected).
async function close(launched) {
  await launched.close();
  fs.rmSync(profiles.get(launched), {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
}

// A page whose errors count against the last test.
function watched(tab) {
  tab.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  tab.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  return tab;
}

after(async () => {
  if (browser) await close(browser);
  server?.close();
});

test('the title comes up as a phone shows it', async () => {
  await load();
  const times = await page.evaluate(() => {
    const {firstFrame, title} = Module.plumoraTimes;
    const entries = [...performance.getEntriesByType('navigation'),
                     ...performance.getEntriesByType('resource')];
    const before = (time) => entries.filter((entry) => entry.responseEnd <= time)
                                    .reduce((sum, entry) => sum + entry.transferSize, 0);
    return {first: firstFrame, title, bytes: before(firstFrame), titleBytes: before(title)};
  });
  console.log(`first frame ${Math.round(times.first)} ms after navigation, ` +
              `${(times.bytes / 1e6).toFixed(2)} MB transferred before it; the title ` +
              `${Math.round(times.title)} ms, ${(times.titleBytes / 1e6).toFixed(2)} MB`);
  // What a phone on a slow line waits for before it sees anything (the page, the game, the
  // launch picture and the title's music, compressed as served; 1.3 MB), and before the title
  // (its package, 0.5 MB more): the other screens and the activities come later.
  assert.ok(times.bytes <= 1.5e6, `${times.bytes} bytes before the first frame`);
  assert.ok(times.titleBytes <= 2.2e6, `${times.titleBytes} bytes before the title`);
  const state = await dump();
  assert.equal(state.screen.class, 'Main_screen');
  assert.equal(state.state.isIphone5, true, 'a phone-shaped page gets the tall-phone layout');
  await titleReady();
  assert.deepEqual((await dump()).missing, [], 'the title has all it reads before the first frame');
  assert.ok(await screenshotColours('web-title.png') > 50, 'the screenshot shows the title');
});

// The content pack the page's packages were made of: the web build's PLUMORA_NATIVE_ASSETS_DIR.
function nativeAssets() {
  if (process.env.PLUMORA_NATIVE_ASSETS) return process.env.PLUMORA_NATIVE_ASSETS;
  const cache = fs.readFileSync(path.join(pageDir, '..', 'CMakeCache.txt'), 'utf8');
  return /^PLUMORA_NATIVE_ASSETS_DIR:PATH=(.*)$/m.exec(cache)[1];
}

// The packages' pictures in a page against the native pack's files, decoded alike: each is
// quantised to a palette for the page (stage-pack.py), so its pixels differ from the native
// ones by a fine dither, never by more than a few levels on average.
const QUANTISED = {mostPerChannel: 64, meanPerChannel: 1};
async function closePixels(tab) {
  // The launch picture (the start), a background (the screens), a small picture of an activity
  // (stored uncompressed) and a large one (left compressed).
  const pictures = ['Default.png', 'LS_bgi5.png', 'HS_Lips_Back.png', 'HS_hairanimation1.png'];
  for (const name of pictures) {
    const native = fs.readFileSync(path.join(nativeAssets(), name));
    const result = await tab.evaluate(async (file, nativeBase64) => {
      const packed = Module.plumoraFile('/pack/' + file);
      const original = Uint8Array.from(atob(nativeBase64), (c) => c.charCodeAt(0));
      // The browser's own PNG decoder, not libpng: straight alpha, no colour conversion.
      const pixels = async (bytes) => {
        const bitmap = await createImageBitmap(new Blob([bytes]), {
          premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return {width: bitmap.width, height: bitmap.height,
                data: context.getImageData(0, 0, bitmap.width, bitmap.height).data};
      };
      const [a, b] = await Promise.all([pixels(packed), pixels(original)]);
      // What is drawn: the colours weighted by their alpha (a transparent pixel's colour is
      // never seen), and the alpha itself.
      let most = 0, total = 0;
      for (let i = 0; i < a.data.length; i += 4) {
        for (let c = 0; c < 4; c++) {
          const weight = (data) => c === 3 ? data[i + 3] : data[i + c] * data[i + 3] / 255;
          const difference = Math.abs(weight(a.data) - weight(b.data));
          most = Math.max(most, difference);
          total += difference;
        }
      }
      return {size: [a.width, a.height], nativeSize: [b.width, b.height], most,
              mean: total / a.data.length, packedBytes: packed.length,
              nativeBytes: original.length};
    }, name, native.toString('base64'));
    assert.deepEqual(result.size, result.nativeSize, name);
    assert.ok(result.most <= QUANTISED.mostPerChannel && result.mean <= QUANTISED.meanPerChannel,
              `${name}: at most ${result.most.toFixed(1)}, on average ${result.mean.toFixed(3)} ` +
              `levels from the native pixels (${result.packedBytes} bytes, ` +
              `${result.nativeBytes} native)`);
  }
}

test('the packages\' pictures decode close to the native pack\'s pixels', async () => {
  // A browser of its own: the page's worker, once it has everything, would take the other
  // tests' page.
  const own = await launch();
  try {
    const tab = watched(await own.newPage());
    await tab.goto(address);
    await tab.waitForFunction(() => window.Module?.plumoraLateContent, WAIT);
    await closePixels(tab);
  } finally {
    await close(own);
  }
});

test('the page can be installed, with its icons and colours', async () => {
  const session = await page.createCDPSession();
  try {
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await session.detach();
  }
  const head = await page.evaluate(async () => {
    const href = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
    const manifest = await (await fetch(href('manifest'))).json();
    const icons = [...manifest.icons.map((icon) => new URL(icon.src, href('manifest')).href),
                   href('apple-touch-icon')];
    const statuses = await Promise.all(icons.map(async (url) => (await fetch(url)).status));
    return {manifest, statuses,
            theme: document.querySelector('meta[name="theme-color"]')?.content};
  });
  assert.deepEqual(head.statuses, [200, 200, 200, 200]);
  assert.equal(head.manifest.display, 'standalone');
  assert.equal(head.manifest.orientation, 'portrait');
  assert.equal(head.theme, head.manifest.theme_color);
  assert.ok(head.manifest.icons.some((icon) => icon.purpose === 'maskable'));
});

// Runs fn with `page` a fresh watched tab of `viewport`, closed after.
async function inTab(viewport, fn) {
  const tab = watched(await browser.newPage());
  await tab.setViewport(viewport);
  const previous = page;
  page = tab;
  try {
    await fn();
  } finally {
    page = previous;
    await tab.close();
  }
}

// The canvas on the page: its backing store and its box in CSS pixels.
const canvasBox = () => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const r = canvas.getBoundingClientRect();
  return {pixels: [canvas.width, canvas.height], left: r.left, top: r.top, width: r.width,
          height: r.height, page: [innerWidth, innerHeight]};
});

// The canvas fills the page along one side, centred, in its own shape.
function assertLetterboxed(box) {
  assert.ok(Math.abs(box.width / box.height - box.pixels[0] / box.pixels[1]) < 0.01,
            `the canvas keeps its shape: ${JSON.stringify(box)}`);
  const fills = Math.abs(box.width - box.page[0]) < 1 || Math.abs(box.height - box.page[1]) < 1;
  assert.ok(fills, `the canvas fills one side of the page: ${JSON.stringify(box)}`);
  assert.ok(Math.abs(box.left * 2 + box.width - box.page[0]) < 1 &&
            Math.abs(box.top * 2 + box.height - box.page[1]) < 1, 'the canvas is centred');
}

// The game's window is a screen of its device classes, with at least the glass's pixels; a round
// button is as round as the art for that screen draws it (a tall phone stretches the design space
// 0.75 : 1); turning the device re-fits the canvas, and touches land where the finger is.
const SCREENS = [
  {name: 'a tall phone at ratio 3', pixels: [1242, 2208], tallPhone: true, gear: 0.75,
   viewport: {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true}},
  {name: 'a tablet in landscape at ratio 2', pixels: [1536, 2048], tallPhone: false, gear: 1,
   viewport: {width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true}},
];
for (const screen of SCREENS) {
  test(`the game gets a crisp screen of its own on ${screen.name}, turned too`, async () => {
    await inTab(screen.viewport, async () => {
      await load();
      const box = await canvasBox();
      assert.deepEqual(box.pixels, screen.pixels);
      assertLetterboxed(box);
      const ratio = screen.viewport.deviceScaleFactor;
      assert.ok(box.width * ratio <= box.pixels[0] + 1, 'no fewer pixels than the glass shows');
      const state = (await dump()).state;
      assert.equal(state.isIphone5, screen.tallPhone);
      assert.equal(state.I5_Height, screen.tallPhone ? 44 : 0);
      assert.equal(state.isIphone, false);

      await titleReady();
      const gear = findNode((await dump()).scene, (n) => n.file === 'Setting_setting.png');
      const onPage = [gear.box[2] / 768 * box.width, gear.box[3] / 1024 * box.height];
      assert.ok(Math.abs(onPage[0] / onPage[1] - screen.gear) < 0.02,
                `the gear is drawn ${onPage.map(Math.round).join(' x ')} CSS pixels`);
      assert.ok(await screenshotColours(`web-${screen.pixels.join('x')}.png`) > 50);

      const {width, height} = screen.viewport;
      await page.setViewport({...screen.viewport, width: height, height: width});
      await page.waitForFunction((w) => innerWidth === w, WAIT, height);
      const turned = await canvasBox();
      assert.deepEqual(turned.pixels, screen.pixels, 'the game keeps its screen');
      assertLetterboxed(turned);
      const play = await spriteCentre('MS_play.png');
      await page.touchscreen.tap(play.x, play.y);
      await screenIs('Level_Screen');
    });
  });
}

test('a tap on play opens the activity selection, and sound starts with it', async () => {
  // Headless chromium lets sound start without a gesture; a suspended context stands for a
  // browser that does not, and the tap must resume it. (The page in front again after the tabs
  // of the tests before, and its sound resumed as it showed.)
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible' &&
                                   Module.SDL2.audioContext.state === 'running', WAIT);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
  const play = await spriteCentre('MS_play.png');
  await page.touchscreen.tap(play.x, play.y);
  await screenIs('Level_Screen');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', WAIT);
  assert.ok(await screenshotColours('web-activities.png') > 50);
});

test('Escape and the back gesture are the back key', async () => {
  await page.keyboard.press('Escape');
  await titleReady();
  const play = await spriteCentre('MS_play.png');
  await page.mouse.click(play.x, play.y);
  await screenIs('Level_Screen');
  await page.evaluate(() => history.back());
  await titleReady();
});

test('at the title the back button leaves the page, and Escape stays in the game', async () => {
  await inTab(PHONE, async () => {
    await page.goto('about:blank');
    await load();
    await titleReady();
    await page.keyboard.press('Escape');
    const frame = (await dump()).frame;
    await page.waitForFunction((f) => Module.plumoraDump().frame > f + 30, WAIT, frame);
    assert.equal(page.url(), address);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => location.href === 'about:blank', WAIT);
  });
});

test('the language picked survives a reload', async () => {
  const globe = await spriteCentre('MS_multi.png');
  await page.mouse.click(globe.x, globe.y);
  await page.waitForFunction(() => Module.plumoraDump().screen?.languagePopup?.rows > 0, WAIT);
  // The faces of the other scripts come with the background package.
  await page.waitForFunction(() => Module.plumoraHost().late_content, WAIT);
  assert.ok(await screenshotColours('web-languages.png') > 50);
  const row = findNode((await dump()).scene, (n) => n.text === 'Afrikaans');
  assert.ok(row, 'the popup lists Afrikaans');
  const saved = await page.evaluate(() => Module.plumoraPersists);
  const at = await pagePoint(...centre(row.box));
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction(() => Module.plumoraDump().settings.MyMultiLanguageID === 1, WAIT);
  // Written back to the browser's storage after the settings were.
  await page.waitForFunction((n) => Module.plumoraPersists > n, WAIT, saved);

  await load();
  await titleReady();
  const state = await dump();
  assert.equal(state.settings.MyMultiLanguageID, 1);
  assert.equal(state.state.LanguageID, 1);
  assert.deepEqual(state.missing, [], 'the title in another language has its files');
});

// The grown-up check over the game: open, its question, and a tap on one of its keys.
const gate = {
  open: () => page.$eval('#grown-up', (box) => box.classList.contains('open')),
  answer: () => page.$eval('#grown-up .question', (q) => {
    const [a, b] = q.textContent.match(/\d+/g).map(Number);
    return String(a * b);
  }),
  async tap(key) {
    const button = await page.$(key === 'close' ? '#grown-up .close'
                                                : `#grown-up [data-digit="${key}"]`);
    await button.tap();
  },
};

test('the share asks a grown-up first, then offers the picture as a download', async () => {
  await titleReady();
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'plumora-downloads-'));
  const browserSession = await browser.target().createCDPSession();
  await browserSession.send('Browser.setDownloadBehavior',
                            {behavior: 'allow', downloadPath: downloads});
  const shared = () => lines.filter((line) => line.includes('Sharing Done')).length;
  try {
    // The panel open and its share button still (it ignores taps while it wobbles).
    const shareReady = () => page.waitForFunction(() => {
      const state = Module.plumoraDump();
      return state.screen.settingPanel?.isPanelOpen === 1 &&
             !state.scene.children.some(function busy(node) {
               return (node.file === 'Setting_share.png' && node.actions > 0) ||
                      node.children.some(busy);
             });
    }, WAIT);
    const gear = await spriteCentre('Setting_setting.png');
    await page.mouse.click(gear.x, gear.y);
    await shareReady();
    const share = await spriteCentre('Setting_share.png');
    const picture = path.join(downloads, 'Image_Save.png');

    // Cancelled: back in the game as it was, which hears that the share is over.
    await page.mouse.click(share.x, share.y);
    assert.ok(await eventually(() => lines.some((line) => line.includes('SaveImageAndroidJNI(Image_Save.png)'))));
    await page.waitForFunction(() => document.querySelector('#grown-up.open'), WAIT);
    await gate.tap('close');
    assert.equal(await gate.open(), false);
    assert.ok(await eventually(() => shared() === 1), 'the game heard back');
    assert.equal((await dump()).screen.settingPanel.isPanelOpen, 1, 'the game is where it was');

    // A child tapping away: the same keys over and over, and the share button's spot.
    await shareReady();
    await page.mouse.click(share.x, share.y);
    await page.waitForFunction(() => document.querySelector('#grown-up.open'), WAIT);
    await page.screenshot({path: path.join(shots, 'web-grown-up.png')});
    for (let i = 0; i < 6; i++) await page.touchscreen.tap(share.x, share.y);
    for (const key of ['1', '1', '1', '1', '5', '5', '5', '5']) {
      const right = await gate.answer();
      if (right === key + key) continue;  // the one question this tap-through would pass
      await gate.tap(key);
    }
    assert.equal(await gate.open(), true, 'taps do not get through');
    assert.equal(fs.existsSync(picture), false);

    for (const digit of await gate.answer()) await gate.tap(digit);
    assert.ok(await eventually(() => fs.existsSync(picture)), 'Image_Save.png was downloaded');
    assert.deepEqual([...fs.readFileSync(picture).subarray(1, 4)], [0x50, 0x4e, 0x47]);  // PNG
    assert.ok(await eventually(() => shared() === 2), 'the game heard back');
  } finally {
    await browserSession.detach();
    fs.rmSync(downloads, {recursive: true, force: true});
  }
});

test('a hidden tab is the background: fingers down are cancelled, sound suspended, and input works after', async () => {
  await titleReady();
  const session = await page.createCDPSession();
  const finger = (type, points) => session.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  // Two fingers at once, held while the tab is hidden.
  await finger('touchStart', [{x: 100, y: 300, id: 1}, {x: 250, y: 400, id: 2}]);
  await page.waitForFunction(() => Module.plumoraHost().fingers === 2, WAIT);

  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', WAIT);
  let host = await hostState();
  assert.equal(host.background, true);
  assert.equal(host.fingers, 0);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', WAIT);

  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => !Module.plumoraHost().background, WAIT);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', WAIT);
  await finger('touchEnd', []);
  host = await hostState();
  assert.equal(host.fingers, 0, 'no finger stays down');

  await titleReady();
  const play = await spriteCentre('MS_play.png');
  await page.touchscreen.tap(play.x, play.y);
  await screenIs('Level_Screen');
  await session.detach();
});

test('without browser storage the game still starts, with a warning (tablet-sized)', async () => {
  const other = await browser.newPage();
  await other.setViewport({width: 768, height: 1024, hasTouch: true});
  const warnings = [];
  const errors = [];
  other.on('console', (message) => {
    if (message.type() === 'warn') warnings.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  other.on('pageerror', (error) => errors.push(error.message));
  // A browser that refuses IndexedDB, as some private windows do.
  await other.evaluateOnNewDocument(() => {
    const refuse = () => { throw new DOMException('refused', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', {get: () => ({open: refuse})});
  });
  await other.goto(address, {waitUntil: 'load'});
  await other.waitForFunction(() => window.Module?.plumoraTimes?.title, WAIT);
  const state = await other.evaluate(() => Module.plumoraDump());
  assert.equal(state.screen.class, 'Main_screen');
  assert.equal(state.state.isIphone, false, 'a tablet-sized page gets the tablet layout');
  assert.ok(warnings.some((text) => text.startsWith('plumora: the saved settings could not be read')),
            warnings.join(' / '));
  assert.deepEqual(errors, []);
  await other.close();
});

// The page's package NAME held back on its way (no worker, no cache for the tab): gives what
// returns the held request once the page has asked for it.
async function holdPackage(name) {
  await page.setBypassServiceWorker(true);
  await page.setCacheEnabled(false);
  let held = null;
  const data = new RegExp(`/${name}\\.[0-9a-f]+\\.data$`);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (data.test(request.url())) held = request;
    else request.continue();
  });
  return () => held;
}

test('the launch picture stays, taking nothing, until the title\'s files are in', async () => {
  await inTab(PHONE, async () => {
    const held = await holdPackage('pack-menus');
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module?.plumoraTimes?.firstFrame, WAIT);
    assert.ok(held(), 'the title\'s package was asked for after the first frame');
    assert.equal((await dump()).screen.class, 'SplashActivity');
    assert.equal((await hostState()).title_content, false);
    assert.ok(await screenshotColours('web-launch.png') > 50, 'the launch picture shows');
    // The game's clock stands still, and a tap there is dropped, not kept for the title.
    const frame = (await dump()).frame;
    const middle = await pagePoint(384, 512);
    await page.touchscreen.tap(middle.x, middle.y);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await dump()).frame, frame);
    await held().continue();
    await titleReady();
    assert.deepEqual((await dump()).missing, []);
  });
});

test('a tap on play before the selection\'s files are in opens it once they are', async () => {
  await inTab(PHONE, async () => {
    const held = await holdPackage('pack-screens');
    await load();
    await titleReady();
    assert.ok(held(), 'the package was asked for');
    assert.equal((await hostState()).holds_touches, true);
    const play = await spriteCentre('MS_play.png');
    await page.touchscreen.tap(play.x, play.y);
    const frame = (await dump()).frame;
    await page.waitForFunction((f) => Module.plumoraDump().frame > f + 30, WAIT, frame);
    assert.equal((await dump()).screen.class, 'Main_screen', 'the tap waits');
    assert.equal((await hostState()).held_tap, true);
    await held().continue();
    await screenIs('Level_Screen');
    assert.deepEqual((await dump()).missing, []);
  });
});

test('a tile tapped while the activities load on a slow line opens its activity once they are in', async () => {
  // A line slow enough that the activities (about 13 MB) are still on their way when the tile
  // is tapped; the page's own requests, not its service worker's or its cache's.
  await inTab(PHONE, async () => {
    await page.setBypassServiceWorker(true);
    await page.setCacheEnabled(false);
    await page.emulateNetworkConditions({download: 500e3, upload: 100e3, latency: 150});
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module?.plumoraTimes?.firstFrame, {...WAIT, timeout: 60000});
    await titleReady();
    const play = await spriteCentre('MS_play.png');
    await page.touchscreen.tap(play.x, play.y);
    await screenIs('Level_Screen');
    assert.equal((await hostState()).holds_touches, true, 'the activities are still loading');
    assert.equal(await page.$eval('#loading', (bar) => getComputedStyle(bar).display), 'block');

    const salon = await spriteCentre('LS_HS_Bg.png');
    await page.touchscreen.tap(salon.x, salon.y);
    const frame = (await dump()).frame;
    await page.waitForFunction((f) => Module.plumoraDump().frame > f + 30, WAIT, frame);
    assert.equal((await dump()).screen.class, 'Level_Screen', 'the tap waits');
    assert.equal((await hostState()).held_tap, true);
    await page.waitForFunction(() => parseFloat(document.querySelector('#loading .fill').style.width) > 0, WAIT);

    // No second tap.
    await page.waitForFunction(() => Module.plumoraDump().screen?.class === 'HairSalon',
                               {...WAIT, timeout: 90000});
    assert.equal(await page.$eval('#loading', (bar) => getComputedStyle(bar).display), 'none');
    await page.waitForFunction(() => !Module.plumoraDump().outgoing, WAIT);
    assert.deepEqual((await dump()).missing, []);
    assert.ok(await screenshotColours('web-salon.png') > 50);
  });
});

// A plain request to the test's server: status, headers and the body's length.
function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      let length = 0;
      response.on('data', (chunk) => { length += chunk.length; });
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, length}));
    }).on('error', reject);
  });
}

test('the server sends hashed names immutable, revalidates the rest, brotli where accepted', async () => {
  const base = address.replace(/index\.html$/, '');
  const wasm = fs.readdirSync(pageDir).find((name) => /^plumora\.[0-9a-f]{12}\.wasm$/.test(name));
  assert.ok(wasm, 'the code has a hashed name');
  const brotli = await request(base + wasm, {'accept-encoding': 'gzip, deflate, br'});
  assert.equal(brotli.headers['content-encoding'], 'br');
  assert.match(brotli.headers['cache-control'], /immutable/);
  assert.ok(brotli.length < fs.statSync(path.join(pageDir, wasm)).size * 0.5);
  assert.equal((await request(base + wasm, {'accept-encoding': 'gzip'})).headers['content-encoding'],
               'gzip');
  for (const name of ['index.html', 'sw.js']) {
    const first = await request(base + name, {'accept-encoding': 'br'});
    assert.equal(first.headers['cache-control'], 'no-cache');
    assert.ok(first.headers.etag);
    const again = await request(base + name, {'accept-encoding': 'br',
                                              'if-none-match': first.headers.etag});
    assert.deepEqual([again.status, again.length], [304, 0], name);
  }
});

// The transfer sizes of a tab's page and everything it loaded, in bytes.
const transferred = (tab) => tab.evaluate(() =>
  [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .reduce((sum, entry) => sum + entry.transferSize, 0));

test('after one full visit: a second visit downloads little, an update is offered, and the game plays offline', async () => {
  // A copy of the page on a server of its own (stopped below), in a fresh profile.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'plumora-page-'));
  fs.cpSync(pageDir, folder, {recursive: true});
  let own = await serve(folder);
  const port = own.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const fresh = await launch();
  const previous = page;
  try {
    page = watched(await fresh.newPage());
    await page.goto(url);
    await page.waitForFunction(() => Module.plumoraHost()?.late_content, WAIT);
    // The worker controls the page and keeps the activities.
    await page.waitForFunction(async () => navigator.serviceWorker.controller &&
      (await (await caches.open('plumora-activities')).keys()).length === 2, WAIT);

    const second = watched(await fresh.newPage());
    await second.goto(url);
    await second.waitForFunction(() => window.Module?.plumoraTimes?.title, WAIT);
    const bytes = await transferred(second);
    console.log(`second visit: ${bytes} bytes transferred, the title ` +
                `${Math.round(await second.evaluate(() => Module.plumoraTimes.title))} ms`);
    assert.ok(bytes < 100e3, `${bytes} bytes on a second visit`);
    await second.close();

    // A new build (its worker differs): the page says so, and takes it when asked.
    fs.appendFileSync(path.join(folder, 'sw.js'), '\n// the next build\n');
    for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(folder, 'sw.js' + suffix));
    await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
    await page.waitForSelector('#update.ready', WAIT);
    await Promise.all([page.waitForNavigation(), page.click('#update button')]);
    await page.waitForFunction(() => window.Module?.plumoraTimes?.firstFrame, WAIT);

    // The server gone: a reload plays the title, the selection and an activity.
    own.close();
    own.closeAllConnections();
    own = null;
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => window.Module?.plumoraTimes?.firstFrame, WAIT);
    await titleReady();
    const play = await spriteCentre('MS_play.png');
    await page.touchscreen.tap(play.x, play.y);
    await screenIs('Level_Screen');
    await page.waitForFunction(() => Module.plumoraHost().late_content, WAIT);
    const salon = await spriteCentre('LS_HS_Bg.png');
    await page.touchscreen.tap(salon.x, salon.y);
    await screenIs('HairSalon');
    assert.deepEqual((await dump()).missing, []);
    assert.ok(await screenshotColours('web-offline-salon.png') > 50);
  } finally {
    page = previous;
    own?.close();
    await close(fresh);
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

test('without WebGL the page says so and the game starts nothing', async () => {
  const bare = await launch(['--disable-webgl']);
  try {
    const tab = await bare.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    await tab.goto(address, {waitUntil: 'load'});
    await tab.waitForFunction(() => getComputedStyle(document.getElementById('message')).display ===
                                    'block', WAIT);
    assert.match(await tab.$eval('#message', (box) => box.textContent), /needs WebGL/);
    // The game finds it out with its renderer: it draws nothing and loads nothing more.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal(await tab.evaluate(() => Module.plumoraTimes.firstFrame), undefined,
                 'no frame drawn');
    const requested = await tab.evaluate(() => performance.getEntriesByType('resource')
                                                 .map((entry) => entry.name));
    assert.ok(!requested.some((name) => /pack-(menus|screens|activities)/.test(name)),
              `no later package: ${requested}`);
    assert.deepEqual(errors, []);
  } finally {
    await close(bare);
  }
});

test('no page error and no console error', () => {
  assert.deepEqual(problems, []);
});

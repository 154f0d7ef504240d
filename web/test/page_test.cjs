// The page in headless Chromium: every key case equals the native build's picture pixel for
// pixel, the keys that must not reach the browser do not, a refused entry sounds the bell,
// N ends and Enter starts again, nothing but the blink runs at an entry, screenshots are
// exact at several device pixel ratios, and a phone types through its on-screen keyboard.
//   page_test.cjs WEB_DIR GOLDEN_DIR KEY_CASES (LUMENOHM_NODE_MODULES: puppeteer-core)
'use strict';
const fs = require('fs');
const path = require('path');
const web = require('./browser.cjs');

const [webDir, goldenDir, casesFile] = process.argv.slice(2);
const cases = fs.readFileSync(casesFile, 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#'))
  .map((line) => { const [name, keys = ''] = line.split('\t'); return { name, keys }; });
const keysOf = (name) => cases.find((c) => c.name === name).keys;
const golden = (name) => web.readPicture(path.join(goldenDir, `${name}.picture`));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Counts, in the page, what runs and what the page does with keys.
function instrument() {
  const probe = { frames: 0, timeouts: [], intervals: 0, oscillators: 0, keys: [] };
  window.__probe = probe;
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) { probe.frames += 1; return raf.call(window, callback); };
  const timeout = window.setTimeout;
  window.setTimeout = function (callback, ms, ...rest) {
    probe.timeouts.push(ms);
    return timeout.call(window, callback, ms, ...rest);
  };
  const interval = window.setInterval;
  window.setInterval = function (...args) { probe.intervals += 1; return interval.apply(window, args); };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    probe.oscillators += 1;
    return start.apply(this, args);
  };
  window.addEventListener('keydown', (e) => probe.keys.push({ key: e.key, prevented: e.defaultPrevented }));
}

let browser, server, base;
const failures = [];

async function open(viewport = { width: 1000, height: 700, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(instrument);
  if (viewport.isMobile) await page.emulate({ viewport, userAgent:
    'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36' });
  else await page.setViewport(viewport);
  await page.goto(base);
  await web.settle(page);
  return page;
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// The canvas equals the golden picture, with the cursor as the canvas says it is lit.
async function expectCanvas(page, name) {
  const picture = golden(name);
  const got = await web.readCanvas(page);
  assert(got.width === picture.width && got.height === picture.height,
         `${name}: canvas ${got.width}x${got.height}, picture ${picture.width}x${picture.height}`);
  const diff = web.compare(got.rgba, web.expectedRgba(picture, got.lit), picture.width);
  assert(diff.count === 0, `${name}: ${diff.count} pixels differ, first at ${JSON.stringify(diff.first)}`);
  return got.lit;
}

// Where the page must put the picture in device pixels, worked out here on its own.
function placement(width, height, ratio, pictureHeight) {
  const dw = Math.round(width * ratio), dh = Math.round(height * ratio);
  const k = Math.max(1, Math.floor(Math.min(dw / 640, dh / pictureHeight)));
  return { dw, dh, k, left: Math.floor((dw - 640 * k) / 2), top: Math.floor((dh - pictureHeight * k) / 2) };
}

// A screenshot in device pixels: black around the picture at its whole factor, exact. A
// screenshot is one frame, so the cursor in it is either lit or dark: it must be one of them.
async function expectScreenshot(page, name, viewport) {
  const picture = golden(name);
  const at = placement(viewport.width, viewport.height, viewport.deviceScaleFactor, picture.height);
  const shot = web.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  assert(shot.width === at.dw && shot.height === at.dh,
         `${name} at ${viewport.deviceScaleFactor}: screenshot ${shot.width}x${shot.height}, want ${at.dw}x${at.dh}`);
  let best = null;
  for (const lit of [false, true]) {
    const rgba = web.expectedRgba(picture, lit);
    const want = Buffer.alloc(at.dw * at.dh * 4);
    for (let i = 3; i < want.length; i += 4) want[i] = 255;
    for (let y = 0; y < picture.height * at.k; ++y)
      for (let x = 0; x < 640 * at.k; ++x) {
        const dx = at.left + x, dy = at.top + y;
        if (dx < 0 || dy < 0 || dx >= at.dw || dy >= at.dh) continue;
        const from = 4 * (Math.floor(y / at.k) * 640 + Math.floor(x / at.k));
        rgba.copy(want, 4 * (dy * at.dw + dx), from, from + 4);
      }
    const diff = web.compare(shot.rgba, want, at.dw);
    if (!best || diff.count < best.count) best = diff;
  }
  assert(best.count === 0, `${name} at ${viewport.deviceScaleFactor}: ${best.count} device pixels ` +
         `differ, first at ${JSON.stringify(best.first)} (factor ${at.k})`);
  return at;
}

const tests = [
  ['every key case equals the native picture', async () => {
    const page = await open();
    for (const c of cases) {
      await page.goto(base);
      await web.settle(page);
      await web.typeKeys(page, c.keys, { repeat: c.name === 'repeat' });
      await expectCanvas(page, c.name);
    }
    await page.close();
  }],
  ['the cursor blinks in both phases exactly, about twice a second', async () => {
    const page = await open();
    await web.typeKeys(page, '{Enter}12');
    const seen = new Set();
    const start = Date.now();
    while (seen.size < 2 && Date.now() - start < 5000) {
      seen.add(await expectCanvas(page, 'cursor_12'));
      await sleep(60);
    }
    assert(seen.size === 2, 'the cursor did not blink');
    await page.close();
  }],
  ['Backspace, Tab and the arrows never reach the browser', async () => {
    const page = await open();
    await web.typeKeys(page, '{Enter}');
    for (const key of ['Backspace', 'Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'])
      await page.keyboard.press(key);
    await web.settle(page);
    const keys = await page.evaluate(() => window.__probe.keys);
    const passed = keys.filter((k) => !k.prevented).map((k) => k.key);
    assert(passed.length === 0, `reached the browser: ${passed.join(', ')}`);
    assert(await page.evaluate(() => document.activeElement === document.body ||
                                     document.activeElement.id === 'keys'), 'Tab moved the focus');
    await page.close();
  }],
  ['a refused entry sounds the bell', async () => {
    const page = await open();
    await web.typeKeys(page, keysOf('refused'));
    const probe = await page.evaluate(() => [window.__probe.oscillators, window.lumenohm.bells]);
    assert(probe[1] === 1, `${probe[1]} bells`);
    assert(probe[0] === 1, `${probe[0]} oscillators started`);
    await page.close();
  }],
  ['N or Q ends on a plain screen, and Enter starts again', async () => {
    const page = await open();
    await web.typeKeys(page, keysOf('result') + 'n');
    const ended = await page.evaluate(() => [window.lumenohm.ended,
      document.getElementById('screen').hidden, document.getElementById('message').textContent]);
    assert(ended[0] && ended[1] && /ended/.test(ended[2]), `ended: ${JSON.stringify(ended)}`);
    await web.typeKeys(page, 'x');  // any other key leaves it ended
    assert(await page.evaluate(() => window.lumenohm.ended), 'a key other than Enter restarted');
    await web.typeKeys(page, '{Enter}');
    assert(!(await page.evaluate(() => window.lumenohm.ended)), 'Enter did not start again');
    await expectCanvas(page, 'title');
    await web.typeKeys(page, keysOf('form'));
    await expectCanvas(page, 'form');
    await page.reload();
    await web.settle(page);
    await web.typeKeys(page, '{Enter}q{Enter}');  // Q at the form ends it too
    assert(await page.evaluate(() => window.lumenohm.ended), 'Q did not end the program');
    await page.close();
  }],
  ['at an entry only the blink runs: no animation frame, no other timer', async () => {
    const page = await open();
    await web.typeKeys(page, '{Enter}');
    await page.evaluate(() => { window.__probe.frames = 0; window.__probe.timeouts = [];
                                window.__probe.intervals = 0; window.__frames0 = window.lumenohm.frames; });
    await sleep(2000);
    const got = await page.evaluate(() => ({ ...window.__probe, drawn: window.lumenohm.frames - window.__frames0 }));
    assert(got.frames === 0, `${got.frames} animation frames`);
    assert(got.intervals === 0, `${got.intervals} intervals`);
    assert(got.timeouts.every((ms) => ms > 0 && ms <= 250), `timeouts of ${got.timeouts.join(', ')} ms`);
    assert(got.timeouts.length >= 2 && got.timeouts.length <= 10, `${got.timeouts.length} timeouts in 2 s`);
    assert(got.drawn >= 2 && got.drawn <= 10, `${got.drawn} frames drawn in 2 s`);
    await page.close();
  }],
  ['once loaded it runs with no network', async () => {
    const page = await open();
    await page.setOfflineMode(true);
    await web.typeKeys(page, keysOf('result'));
    await expectCanvas(page, 'result');
    await web.typeKeys(page, 'n{Enter}');
    await expectCanvas(page, 'title');
    await page.close();
  }],
  ['F11 and Alt+Enter toggle full screen', async () => {
    const page = await open();
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    assert(!(await full()), 'still full screen');
    await web.settle(page);
    await expectCanvas(page, 'title');  // Alt+Enter is no Enter to the program
    await page.close();
  }],
  ['screenshots are exact in every device pixel at 1, 1.25, 1.5 and 2', async () => {
    for (const ratio of [1, 1.25, 1.5, 2]) {
      const viewport = { width: 1000, height: 700, deviceScaleFactor: ratio };
      const page = await open(viewport);
      await expectScreenshot(page, 'title', viewport);
      await web.typeKeys(page, keysOf('result'));
      await expectScreenshot(page, 'result', viewport);
      await page.close();
    }
  }],
  ['a phone: a tap brings up the keyboard, the calculation typed through it, exact', async () => {
    const viewport = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const page = await open(viewport);
    await page.touchscreen.tap(400, 200);
    assert(await page.evaluate(() => document.activeElement.id === 'keys'), 'the tap did not focus the input');
    // An on-screen keyboard: its text as input to the focused field, Enter as a key.
    // 13, then the keyboard's Backspace (no key event, only the field's input), then 2.
    const typed = keysOf('result').replace('12', '13{Backspace}2');
    for (const part of typed.match(/\{[A-Za-z]+\}|[^{]/g)) {
      if (part === '{Enter}') await page.keyboard.press('Enter');
      else if (part === '{Backspace}')
        await page.evaluate(() => document.getElementById('keys').dispatchEvent(
          new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true, bubbles: true })));
      else await page.keyboard.sendCharacter(part);
      await web.settle(page);
    }
    await expectCanvas(page, 'result');
    const at = await expectScreenshot(page, 'result', viewport);
    assert(at.k === 2, `factor ${at.k} in landscape`);
    const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await page.emulate({ viewport: portrait, userAgent: await browser.userAgent() });
    await web.settle(page);
    const p = await expectScreenshot(page, 'result', portrait);
    assert(p.k === 1, `factor ${p.k} in portrait`);
    await page.close();
  }],
];

(async () => {
  server = await web.serve(path.resolve(webDir));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await web.launch();
  let failed = 0;
  try {
    for (const [name, run] of tests) {
      const before = failures.length;
      try {
        await run();
      } catch (error) {
        failures.push(error.message);
      }
      const ok = failures.length === before;
      if (!ok) ++failed;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}`);
      for (const f of failures.slice(before)) console.log(`       ${f}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failed ? `${failed} of ${tests.length} failed` : `all ${tests.length} passed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => { console.error(error); process.exit(1); });

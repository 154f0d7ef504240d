// The page in headless Chromium: every key case equals the native build's picture pixel for
// pixel, the keys that must not reach the browser do not, a refused entry sounds the bell,
// N ends and Enter starts again, nothing but the blink runs at an entry, screenshots are
// exact at several device pixel ratios and page sizes (whole factors, and fitted sizes with
// every line kept), and a phone types through its on-screen keyboard.
//   page_test.cjs WEB_DIR GOLDEN_DIR KEY_CASES SCALED_PICTURE
//   (LUMENOHM_NODE_MODULES: puppeteer-core)
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const { execFileSync } = require('child_process');
const web = require('./browser.cjs');

const [webDir, goldenDir, casesFile, scaledTool] = process.argv.slice(2);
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
  // Oscillators alive: made and not yet ended, the most at any one time.
  probe.alive = 0;
  probe.mostAlive = 0;
  const create = BaseAudioContext.prototype.createOscillator;
  BaseAudioContext.prototype.createOscillator = function (...args) {
    const tone = create.apply(this, args);
    probe.mostAlive = Math.max(probe.mostAlive, ++probe.alive);
    tone.addEventListener('ended', () => { probe.alive -= 1; });
    return tone;
  };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    probe.oscillators += 1;
    return start.apply(this, args);
  };
  window.addEventListener('keydown', (e) => probe.keys.push({ key: e.key, prevented: e.defaultPrevented }));
}

let browser, server, base;

// axe-core's report on the page as it is now: the violations, by rule and element.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined')))
    await page.addScriptTag({ path: path.resolve(process.env.LUMENOHM_NODE_MODULES, 'axe-core', 'axe.min.js') });
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  return violations;
}

// Every name and value in the accessibility tree, as one text.
async function accessibleText(page) {
  const texts = [];
  const walk = (node) => {
    for (const key of ['name', 'value', 'description']) if (node[key]) texts.push(String(node[key]));
    for (const child of node.children || []) walk(child);
  };
  walk(await page.accessibility.snapshot());
  return texts.join('\n');
}

// The page put together in `out` from these sources, as `make web` does.
function assemble(sources, out) {
  execFileSync(process.env.LUMENOHM_CMAKE, [`-DSOURCE_DIR=${sources}`,
    `-DWASM_DIR=${process.env.LUMENOHM_WEB_WASM}`, `-DICON_DIR=${process.env.LUMENOHM_WEB_ICONS}`,
    `-DOUT_DIR=${out}`, '-P', process.env.LUMENOHM_WEB_ASSEMBLE]);
}

// A server of its own, for a test that stops it: the origin is new, so is what it keeps.
async function ownServer(dir) {
  const own = await web.serve(dir);
  return { url: `http://127.0.0.1:${own.address().port}/`,
           stop: () => { own.closeAllConnections(); own.close(); } };
}

// Waits until the service worker has kept this build's files and controls the page.
async function kept(page) {
  const done = await page.evaluate(() => Promise.race([
    new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
    (async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      return true;
    })()]));
  assert(done, 'no service worker took the page within 10 s');
}

// Waits until the canvas is drawn for the page's size as it is now.
async function drawnFor(page, viewport, name) {
  await web.settle(page);
  const want = placement(viewport.width, viewport.height, viewport.deviceScaleFactor,
                         golden(name).height);
  await page.waitForFunction((w, h) => window.lumenohm.placed && window.lumenohm.placed.width === w &&
                                      window.lumenohm.placed.height === h, { timeout: 5000 }, want.w, want.h);
}
const failures = [];

// By default a desktop page that both pictures fill at factor 2: the canvas holds the picture
// at its own size, compared with the golden directly.
async function open(viewport = { width: 1280, height: 1000, deviceScaleFactor: 1 }) {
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

// The golden picture as RGBA at its own size, or at a fitted size as the native build scales
// it.
function wantedRgba(name, lit, width, height) {
  const picture = golden(name);
  if (width === picture.width && height === picture.height) return web.expectedRgba(picture, lit);
  const indices = execFileSync(scaledTool, [path.join(goldenDir, `${name}.picture`),
                                            String(width), String(height), lit ? '1' : '0'],
                               { maxBuffer: 64 << 20 });
  assert(indices.length === width * height, `${name}: no ${width}x${height} picture`);
  return web.expectedRgba({ ...picture, width, height, indices, cursor: null }, false);
}

// The canvas equals the golden picture, with the cursor as the canvas says it is lit: at its
// own size, or at the fitted size the canvas has.
async function expectCanvas(page, name) {
  const picture = golden(name);
  const got = await web.readCanvas(page);
  if (got.width === picture.width)
    assert(got.height === picture.height,
           `${name}: canvas ${got.width}x${got.height}, picture ${picture.width}x${picture.height}`);
  else assert(got.height === Math.round(got.width * picture.height / picture.width),
              `${name}: a fitted canvas of ${got.width}x${got.height} lost the picture's shape`);
  const diff = web.compare(got.rgba, wantedRgba(name, got.lit, got.width, got.height), got.width);
  assert(diff.count === 0, `${name}: ${diff.count} pixels differ, first at ${JSON.stringify(diff.first)}`);
  return got.lit;
}

// Where the page must put the picture in device pixels, worked out here on its own: the
// largest whole factor where it fills 85 % of the binding side, else the fitted size.
function placement(width, height, ratio, pictureHeight) {
  const dw = Math.round(width * ratio), dh = Math.round(height * ratio);
  const fit = Math.min(dw / 640, dh / pictureHeight);
  const k = Math.floor(fit);
  let w = 640 * k, h = pictureHeight * k;
  const fitted = !(k >= 1 && k >= 0.85 * fit);
  if (fitted) {
    w = Math.floor(640 * fit);
    h = Math.round(w * pictureHeight / 640);
    if (h > dh) { h = dh; w = Math.floor(h * 640 / pictureHeight); }
  }
  return { dw, dh, k: fitted ? null : k, w, h, left: Math.floor((dw - w) / 2),
           top: Math.floor((dh - h) / 2) };
}

// A screenshot in device pixels: black around the picture at its whole factor, exact. A
// screenshot is one frame, so the cursor in it is either lit or dark: it must be one of them.
async function expectScreenshot(page, name, viewport) {
  const picture = golden(name);
  const at = placement(viewport.width, viewport.height, viewport.deviceScaleFactor, picture.height);
  // The picture alone: the touch screen's hint to tap is not part of it.
  await page.evaluate(() => { document.getElementById('hint').hidden = true; });
  const shot = web.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  assert(shot.width === at.dw && shot.height === at.dh,
         `${name} at ${viewport.deviceScaleFactor}: screenshot ${shot.width}x${shot.height}, want ${at.dw}x${at.dh}`);
  let best = null;
  for (const lit of [false, true]) {
    const rgba = at.k ? web.expectedRgba(picture, lit) : wantedRgba(name, lit, at.w, at.h);
    const want = Buffer.alloc(at.dw * at.dh * 4);
    for (let i = 3; i < want.length; i += 4) want[i] = 255;
    for (let y = 0; y < at.h; ++y)
      for (let x = 0; x < at.w; ++x) {
        const dx = at.left + x, dy = at.top + y;
        if (dx < 0 || dy < 0 || dx >= at.dw || dy >= at.dh) continue;
        const from = at.k ? 4 * (Math.floor(y / at.k) * 640 + Math.floor(x / at.k)) : 4 * (y * at.w + x);
        rgba.copy(want, 4 * (dy * at.dw + dx), from, from + 4);
      }
    const diff = web.compare(shot.rgba, want, at.dw);
    if (!best || diff.count < best.count) best = diff;
  }
  assert(best.count === 0, `${name} at ${viewport.deviceScaleFactor}: ${best.count} device pixels ` +
         `differ, first at ${JSON.stringify(best.first)} (factor ${at.k || 'fitted'})`);
  return { ...at, shot };
}

// Every one-pixel line of the picture (a run of at least 12 pixels of one colour, other
// colours on both sides along all of it, and not the commonest colour of its 8x16 cells: a
// stroke, not the ground between two) is in the screenshot where it belongs, and all of
// them are drawn in one width: measured across each line at a few points along it.
function expectOneWidthLines(name, at) {
  const picture = golden(name);
  const { width, height, indices, palette } = picture;
  const p = (x, y) => indices[y * width + x];
  const ground = [];
  for (let cy = 0; cy < height; cy += 16)
    for (let cx = 0; cx < width; cx += 8) {
      const count = new Array(16).fill(0);
      for (let y = cy; y < cy + 16; ++y) for (let x = cx; x < cx + 8; ++x) ++count[p(x, y)];
      ground.push(count.indexOf(Math.max(...count)));
    }
  const groundAt = (x, y) => ground[Math.floor(y / 16) * (width / 8) + Math.floor(x / 8)];
  const lines = [];
  for (const horizontal of [true, false]) {
    const [along, across] = horizontal ? [width, height] : [height, width];
    const get = horizontal ? (a, b) => p(a, b) : (a, b) => p(b, a);
    const groundOf = horizontal ? (a, b) => groundAt(a, b) : (a, b) => groundAt(b, a);
    for (let b = 1; b < across - 1; ++b) {
      let start = 0;
      for (let a = 0; a <= along; ++a) {
        const stroke = (x) => get(x, b) !== get(x, b - 1) && get(x, b) !== get(x, b + 1) &&
                              get(x, b) !== groundOf(x, b);
        const thin = a < along && stroke(a) && a > start && get(a, b) === get(start, b);
        if (a < along && (a === start || thin)) continue;
        if (a - start >= 12) lines.push({ horizontal, b, from: start, to: a, colour: get(start, b) });
        start = a;
        if (a < along && !stroke(a)) start = a + 1;
      }
    }
  }
  assert(lines.length > 10, `${name}: only ${lines.length} one-pixel lines found`);
  const sx = at.w / width, sy = at.h / height;
  const widths = new Map();
  const shot = at.shot;
  const is = (x, y, c) => {
    const i = 4 * (y * at.dw + x);
    return shot.rgba[i] === palette[3 * c] && shot.rgba[i + 1] === palette[3 * c + 1] &&
           shot.rgba[i + 2] === palette[3 * c + 2];
  };
  for (const line of lines) {
    const [scaleAlong, scaleAcross] = line.horizontal ? [sx, sy] : [sy, sx];
    for (const f of [0.25, 0.4, 0.5, 0.6, 0.75]) {
      const a = Math.floor((line.from + f * (line.to - line.from)) * scaleAlong);
      const at2 = (t) => line.horizontal ? [at.left + a, at.top + t] : [at.left + t, at.top + a];
      const cell = line.horizontal ? 16 : 8;
      const c0 = line.b - (line.b % cell);
      // Enlarged, the line lies on its own span. Shrunk, the scaler chooses which pixels of
      // each cell to merge, so the line may move within its cell: the run nearest its place.
      const [first, last] = scaleAcross < 1
        ? [Math.floor(c0 * scaleAcross), Math.ceil((c0 + cell) * scaleAcross)]
        : [Math.floor(line.b * scaleAcross), Math.ceil((line.b + 1) * scaleAcross)];
      let t = -1, end = -1;
      for (let u = first; u < last; ++u) {
        if (!is(...at2(u), line.colour) || (u > first && is(...at2(u - 1), line.colour))) continue;
        let s = u, e = u;
        while (s > 0 && is(...at2(s - 1), line.colour)) --s;
        while (is(...at2(e), line.colour)) ++e;
        const place = (line.b + 0.5) * scaleAcross;
        if (t < 0 || Math.abs((s + e) / 2 - place) < Math.abs((t + end) / 2 - place)) [t, end] = [s, e];
      }
      assert(t >= 0, `${name}: the ${line.horizontal ? 'row' : 'column'} ${line.b} line from ` +
             `${line.from} to ${line.to} is lost at a fitted scale`);
      // As many lines of this colour across the cell as the picture has there: none has run
      // into another.
      const source = Math.floor((line.from + f * (line.to - line.from)));
      const inPicture = lines.filter((l) => l.horizontal === line.horizontal && l.colour === line.colour &&
                                            l.b >= c0 && l.b < c0 + cell && l.from <= source && source < l.to).length;
      let inShot = 0;
      for (let u = Math.floor(c0 * scaleAcross); u < Math.ceil((c0 + cell) * scaleAcross); ++u)
        if (is(...at2(u), line.colour) && (u === Math.floor(c0 * scaleAcross) || !is(...at2(u - 1), line.colour))) ++inShot;
      assert(inShot >= inPicture, `${name}: ${inPicture} ${line.horizontal ? 'rows' : 'columns'} of lines ` +
             `in the cell at ${c0}, ${inShot} at a fitted scale`);
      const w = end - t;
      if (!widths.has(w)) widths.set(w, []);
      widths.get(w).push(`${line.horizontal ? 'row' : 'column'} ${line.b} (${line.from}-${line.to})`);
    }
  }
  assert(widths.size === 1, `${name} at ${at.w}x${at.h}: one-pixel lines drawn in widths ` +
         [...widths].map(([w, where]) => `${w} (${where.length}: ${where.slice(0, 3).join(', ')})`).join(', '));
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
  ['the cursor blinks in both phases exactly, about twice a second, whole and fitted', async () => {
    for (const viewport of [undefined, { width: 1000, height: 700, deviceScaleFactor: 1 }]) {
      const page = await open(viewport);
      await web.typeKeys(page, '{Enter}12');
      const seen = new Set();
      const start = Date.now();
      while (seen.size < 2 && Date.now() - start < 5000) {
        seen.add(await expectCanvas(page, 'cursor_12'));
        await sleep(60);
      }
      assert(seen.size === 2, `the cursor did not blink at ${JSON.stringify(viewport || 'the default size')}`);
      const fitted = await page.evaluate(() => window.lumenohm.fitted);
      assert(fitted === (viewport !== undefined), `fitted: ${fitted} at ${JSON.stringify(viewport)}`);
      await page.close();
    }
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
  ['a paste of 5,000 characters rings one tone and keeps one waiting, no more', async () => {
    const page = await open();
    await web.typeKeys(page, '{Enter}');  // a key: the page may sound now
    await page.evaluate(() => document.getElementById('keys').focus());
    await page.keyboard.sendCharacter('1'.repeat(5000));
    await web.settle(page);
    await sleep(700);  // the two tones played out
    const probe = await page.evaluate(() => ({ ...window.__probe, bells: window.lumenohm.bells }));
    assert(probe.bells === 5000 - 255, `${probe.bells} bells for the characters past 255`);
    assert(probe.oscillators >= 1, 'no tone at all');
    assert(probe.mostAlive <= 2, `${probe.mostAlive} oscillators alive at once`);
    assert(probe.alive === 0, `${probe.alive} oscillators still alive`);
    await page.close();
  }],
  ['the screens as text: title, field, refusal and result, said politely; axe finds nothing', async () => {
    const page = await open();
    const live = () => page.evaluate(() => [...document.querySelectorAll('[aria-live="polite"]')]
      .map((e) => e.textContent).join('\n'));
    const field = () => page.evaluate(() => { const f = document.getElementById('keys');
      return { label: f.getAttribute('aria-label'), typed: document.getElementById(f.getAttribute('aria-describedby')).textContent }; });
    let text = await accessibleText(page);
    for (const line of ['VARNOK', 'LUMENOHM', 'This program computes the resistor', 'Press <ENTER> to continue.'])
      assert(text.includes(line), `the title's "${line}" is not in the accessibility tree`);
    let violations = await axeViolations(page);
    assert(violations.length === 0, `axe on the title: ${violations.join('; ')}`);

    await web.typeKeys(page, '{Enter}');
    assert((await live()).includes('LED voltage drop(in volts)='), `the first field was not said: ${await live()}`);
    await web.typeKeys(page, '3');
    await web.typeKeys(page, '0');
    let f = await field();
    assert(f.label === 'LED voltage drop(in volts)= <ENTER> and computer defaults to 1.8',
           `the field is named "${f.label}"`);
    assert(f.typed === '30', `the field holds "${f.typed}"`);
    violations = await axeViolations(page);
    assert(violations.length === 0, `axe on the form: ${violations.join('; ')}`);

    await web.typeKeys(page, '{Enter}');
    const said = await live();
    assert(said.includes('To high for an LED.') && said.includes('Press <ENTER> to try agian.'),
           `the refusal is not in the live region: ${said}`);
    f = await field();
    assert(f.label.startsWith('Press <ENTER> to try agian.'), `the prompt is named "${f.label}"`);

    await web.typeKeys(page, '{Enter}' + keysOf('result').slice('{Enter}'.length));
    text = await accessibleText(page);
    for (const value of ['560', '18', '12 Volts', 'Do you wish to do another Y/N', 'a resistor', 'an LED'])
      assert(text.includes(value), `"${value}" is not in the accessibility tree after the calculation`);
    assert((await live()).includes('R 560'), `the result was not said: ${await live()}`);
    violations = await axeViolations(page);
    assert(violations.length === 0, `axe on the result: ${violations.join('; ')}`);
    await page.close();
  }],
  ['each finished calculation as a line to copy under the screen, as the program prints it', async () => {
    const page = await open();
    await web.typeKeys(page, keysOf('result') + 'y{Enter}9{Enter}{Enter}{Enter}');
    const native = (...args) => execFileSync(process.env.LUMENOHM_PROGRAM, args).toString().trim();
    const want = [native('--supply', '12', '--tolerance', '5'), native('--supply', '9')];
    const got = await page.evaluate(() => {
      const list = document.getElementById('result-lines');
      const range = document.createRange();
      range.selectNodeContents(list);
      const selection = getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      return { lines: [...list.children].map((item) => item.textContent),
               selected: selection.toString(), shown: !document.getElementById('results').hidden,
               select: getComputedStyle(list).userSelect };
    });
    assert(got.shown, 'the calculations are hidden');
    assert(JSON.stringify(got.lines) === JSON.stringify(want),
           `the lines under the screen: ${JSON.stringify(got.lines)}, the program's: ${JSON.stringify(want)}`);
    assert(got.select === 'text' && want.every((line) => got.selected.includes(line)),
           `the lines cannot be selected (${got.select}): ${JSON.stringify(got.selected)}`);
    const violations = await axeViolations(page);
    assert(violations.length === 0, `axe with the calculations: ${violations.join('; ')}`);
    await page.close();
  }],
  ['installable: a manifest with its fields, icons of 192 and 512, a favicon, zoom allowed', async () => {
    const page = await open();
    const got = await page.evaluate(async () => {
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
      const manifestUrl = new URL(link('manifest').href);
      const manifest = await (await fetch(manifestUrl)).json();
      const size = async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight];
      };
      const icons = [];
      for (const icon of manifest.icons || [])
        icons.push({ ...icon, got: await size(new URL(icon.src, manifestUrl)) });
      return { manifest, icons, favicon: await size(link('icon').href),
               viewport: document.querySelector('meta[name="viewport"]').content };
    });
    const m = got.manifest;
    assert(m.name === 'lumenohm' && m.start_url && ['standalone', 'fullscreen'].includes(m.display) &&
           /^#[0-9a-f]{6}$/i.test(m.background_color) && /^#[0-9a-f]{6}$/i.test(m.theme_color),
           `manifest: ${JSON.stringify(m)}`);
    for (const n of [192, 512])
      assert(got.icons.some((i) => i.sizes === `${n}x${n}` && i.got[0] === n && i.got[1] === n),
             `no ${n}px icon: ${JSON.stringify(got.icons)}`);
    assert(got.favicon[0] > 0 && got.favicon[0] === got.favicon[1], `favicon ${got.favicon}`);
    assert(!/user-scalable\s*=\s*no|maximum-scale/.test(got.viewport), `zoom stopped: ${got.viewport}`);
    // And Chromium's own verdict: the manifest read without errors, the page installable.
    await kept(page);
    const session = await page.createCDPSession();
    const read = await session.send('Page.getAppManifest');
    const verdict = await session.send('Page.getInstallabilityErrors');
    await session.detach();
    assert(read.errors.length === 0, `the manifest's errors: ${JSON.stringify(read.errors)}`);
    assert(verdict.installabilityErrors.length === 0,
           `not installable: ${JSON.stringify(verdict.installabilityErrors)}`);
    await page.close();
  }],
  ['after one visit it starts in a new tab with no network and calculates', async () => {
    const own = await ownServer(path.resolve(webDir));
    const first = await browser.newPage();
    await first.goto(own.url);
    await web.settle(first);
    await kept(first);
    await first.close();
    own.stop();
    const page = await browser.newPage();
    page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
    await page.setOfflineMode(true);
    await page.setViewport({ width: 1300, height: 1000, deviceScaleFactor: 1 });
    await page.goto(own.url);
    await web.settle(page);
    await expectCanvas(page, 'title');
    await web.typeKeys(page, keysOf('result'));
    await expectCanvas(page, 'result');
    await page.close();
  }],
  ['a new build is served whole after one reload', async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenohm-update-'));
    try {
      const served = path.join(scratch, 'page');
      const sources = process.env.LUMENOHM_WEB_SOURCES;
      assemble(sources, served);
      const own = await ownServer(served);
      const page = await browser.newPage();
      page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
      await page.goto(own.url);
      await web.settle(page);
      await kept(page);
      const loaded = () => page.evaluate(() => ({ build: window.lumenohmBuild || 1,
        files: [...performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)),
                ...[...document.querySelectorAll('script[src], link[href]')].map((e) => e.getAttribute('src') || e.getAttribute('href'))] }));
      assert((await loaded()).build === 1, 'the first build is not the one shown');
      // The second build: the page's script changed.
      const changed = path.join(scratch, 'sources');
      fs.mkdirSync(changed);
      for (const name of fs.readdirSync(sources).filter((n) => fs.statSync(path.join(sources, n)).isFile()))
        fs.copyFileSync(path.join(sources, name), path.join(changed, name));
      fs.appendFileSync(path.join(changed, 'lumenohm-page.js'), '\nwindow.lumenohmBuild = 2;\n');
      assemble(changed, served);
      const second = fs.readdirSync(served);
      await page.reload();
      await web.settle(page);
      const now = await loaded();
      assert(now.build === 2, 'the second build was not served after one reload');
      const strays = now.files.filter((f) => f && !second.includes(f) && f !== '');
      assert(strays.length === 0, `files of the first build in the second: ${strays.join(', ')}`);
      await expectCanvas(page, 'title');
      await page.close();
      own.stop();
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  }],
  ['a touch screen: "Tap to type" until typing starts; the on-screen keyboard hides no field', async () => {
    const desk = await open();
    assert(await desk.evaluate(() => document.getElementById('hint').hidden), 'a hint to tap on a desktop');
    await desk.close();
    const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const page = await open(viewport);
    const hint = () => page.evaluate(() => { const h = document.getElementById('hint');
      return h.hidden ? null : h.textContent; });
    assert((await hint()) === 'Tap to type', `the hint: ${await hint()}`);
    await page.touchscreen.tap(200, 400);
    await page.keyboard.sendCharacter('x');
    await web.settle(page);
    assert((await hint()) === null, 'the hint stays after typing');
    // The keyboard takes the lower 60 % of the page: the picture moves into what is left.
    await page.evaluate(() => {
      const view = window.visualViewport;
      Object.defineProperty(view, 'height', { get: () => window.innerHeight * 0.4, configurable: true });
      view.dispatchEvent(new Event('resize'));
    });
    await page.waitForFunction(() => { const p = window.lumenohm.placed;
      return p.top + p.height <= Math.round(innerHeight * 0.4 * devicePixelRatio); }, { timeout: 5000 });
    const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
    assert(box.top >= 0 && box.bottom <= 844 * 0.4 + 0.01 && box.width > 0,
           `the picture under the keyboard: ${JSON.stringify(box)}`);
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
    assert(at.h >= 0.9 * at.dh, `${at.h} of ${at.dh} device pixels high in landscape`);
    expectOneWidthLines('result', at);
    const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await page.emulate({ viewport: portrait, userAgent: await browser.userAgent() });
    await drawnFor(page, portrait, 'result');
    const p = await expectScreenshot(page, 'result', portrait);
    assert(p.w >= 0.9 * p.dw, `${p.w} of ${p.dw} device pixels wide in portrait`);
    expectOneWidthLines('result', p);
    await page.close();
  }],
  ['every page size shows the whole screen, exact, lines kept where fitted', async () => {
    for (const viewport of [{ width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
                            { width: 320, height: 568, deviceScaleFactor: 1 },
                            { width: 360, height: 640, deviceScaleFactor: 1 },
                            { width: 400, height: 300, deviceScaleFactor: 1 },
                            { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }]) {
      const page = await open(viewport);
      for (const name of ['title', 'result']) {
        if (name === 'result') await web.typeKeys(page, keysOf('result'));
        await drawnFor(page, viewport, name);
        const at = await expectScreenshot(page, name, viewport);
        const inside = await page.evaluate(() => {
          const r = document.getElementById('screen').getBoundingClientRect();
          return r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 1e-3 && r.bottom <= innerHeight + 1e-3;
        });
        assert(inside && at.left >= 0 && at.top >= 0 && at.left + at.w <= at.dw && at.top + at.h <= at.dh,
               `${name} at ${JSON.stringify(viewport)}: the screen is not all inside the page`);
        if (!at.k) expectOneWidthLines(name, at);
      }
      await page.close();
    }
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

// What the page's tests and benchmark share: the page served from 127.0.0.1, the system's
// Chromium driven by puppeteer-core, the golden pictures, keys typed as a person would, and
// the canvas and screenshots read back.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const modules = process.env.LUMENOHM_NODE_MODULES;
if (!modules) throw new Error('LUMENOHM_NODE_MODULES must name the npm ci folder');
const puppeteer = require(path.resolve(modules, 'puppeteer-core'));  // relative to where it runs

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A static server of one folder on 127.0.0.1, on a port the system picks.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.LUMENOHM_CHROMIUM) return process.env.LUMENOHM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (error) { /* next */ }
  }
  throw new Error('no Chromium on PATH (make deps installs it; LUMENOHM_CHROMIUM names another)');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenohm-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true,
                                           userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// NAME.picture as golden_pictures wrote it.
function readPicture(file) {
  const data = fs.readFileSync(file);
  let at = 0;
  const line = () => {
    const end = data.indexOf(10, at);
    const text = data.subarray(at, end).toString();
    at = end + 1;
    return text;
  };
  const [, width, height] = line().split(' ');
  const palette = line().trim().split(' ').map(Number);
  const cursor = line().split(' ');
  return {
    width: Number(width), height: Number(height), palette,
    cursor: cursor[1] === 'none' ? null : cursor.slice(1).map(Number),
    indices: data.subarray(at),
  };
}

// The picture as RGBA, with the cursor drawn when `lit`.
function expectedRgba(picture, lit) {
  const { width, height, palette, indices, cursor } = picture;
  const out = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const c = indices[i];
    out[4 * i] = palette[3 * c];
    out[4 * i + 1] = palette[3 * c + 1];
    out[4 * i + 2] = palette[3 * c + 2];
    out[4 * i + 3] = 255;
  }
  if (lit && cursor) {
    const [x, y, w, h, colour] = cursor;
    for (let yy = y; yy < y + h; ++yy)
      for (let xx = x; xx < x + w; ++xx) {
        const i = 4 * (yy * width + xx);
        out[i] = palette[3 * colour];
        out[i + 1] = palette[3 * colour + 1];
        out[i + 2] = palette[3 * colour + 2];
      }
  }
  return out;
}

// Waits until the program waits for a key with every key taken.
async function settle(page) {
  await page.waitForFunction(() => window.lumenohm && window.lumenohm.settled(),
                             { polling: 20, timeout: 10000 });
}

// Types a key script: text, and {Name} for a named key. Characters that the US layout of
// puppeteer lacks are sent as the key events a keyboard of another layout sends.
async function typeKeys(page, script, { repeat = false } = {}) {
  const session = await page.createCDPSession();
  const parts = script.match(/\{[A-Za-z]+\}|[^{]/gu) || [];
  let previous = null;
  for (const part of parts) {
    if (part.startsWith('{')) {
      await page.keyboard.press(part.slice(1, -1));
      previous = null;
    } else if (repeat && part === previous) {
      await session.send('Input.dispatchKeyEvent',
                         { type: 'keyDown', key: part, text: part, autoRepeat: true });
    } else {
      if (previous !== null && repeat)
        await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: previous });
      await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: part, text: part });
      if (!repeat) await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: part });
      previous = part;
    }
  }
  if (repeat && previous !== null)
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: previous });
  await session.detach();
  await settle(page);
}

// The canvas as it is now, and whether the cursor is lit in it: read in one go, so the two
// agree.
async function readCanvas(page) {
  const got = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, lit: window.lumenohm.cursorLit,
             rgba: btoa(text) };
  });
  return { ...got, rgba: Buffer.from(got.rgba, 'base64') };
}

// The number of pixels that differ, and the first of them.
function compare(got, want, width) {
  let count = 0, first = null;
  const n = Math.min(got.length, want.length);
  for (let i = 0; i < n; i += 4) {
    if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
        got[i + 3] !== want[i + 3]) {
      if (first === null) first = { x: (i / 4) % width, y: Math.floor(i / 4 / width) };
      ++count;
    }
  }
  if (got.length !== want.length) count += Math.abs(got.length - want.length) / 4;
  return { count, first };
}

// A PNG as Chromium's screenshots are (8-bit RGB or RGBA, not interlaced) to RGBA.
function decodePng(png) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const kind = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0)
        throw new Error('an unexpected PNG form');
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[4 * i] = rows[i * channels];
    rgba[4 * i + 1] = rows[i * channels + 1];
    rgba[4 * i + 2] = rows[i * channels + 2];
    rgba[4 * i + 3] = 255;
  }
  return { width, height, rgba };
}

module.exports = { serve, launch, readPicture, expectedRgba, settle, typeKeys, readCanvas,
                   compare, decodePng };

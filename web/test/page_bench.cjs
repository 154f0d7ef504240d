// The page's size and speed in headless Chromium: its bytes raw and gzipped, the first
// complete frame after navigation, and the time from a key to its frame: on a desktop page
// (a whole factor), and on a phone held upright (a fitted size the program scales to).
//   page_bench.cjs WEB_DIR [RUNS] (LUMENOHM_NODE_MODULES: puppeteer-core)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const web = require('./browser.cjs');

const webDir = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 20);
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

(async () => {
  let raw = 0, gzipped = 0;
  for (const name of fs.readdirSync(webDir).sort()) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`${name}: ${bytes.length} bytes, ${packed} gzipped`);
  }
  console.log(`page: ${raw} bytes, ${gzipped} gzipped`);

  const server = await web.serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await web.launch();
  const views = [['desktop 1280x960', { width: 1280, height: 960, deviceScaleFactor: 1 }],
                 ['phone 390x844 at 3', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                          hasTouch: true }]];
  for (const [label, viewport] of views) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    for (const cached of [false, true]) {
      await page.setCacheEnabled(cached);
      await page.goto(base);
      const first = [];
      for (let i = 0; i < runs; ++i) {
        await page.goto(base);
        await page.waitForFunction(() => window.lumenohm && window.lumenohm.firstFrameMs !== null,
                                   { polling: 10 });
        first.push(await page.evaluate(() => window.lumenohm.firstFrameMs));
      }
      console.log(`${label}: first complete frame after navigation (${cached ? 'cached' : 'no cache'}), ` +
                  `median of ${runs}: ${median(first).toFixed(1)} ms (min ${Math.min(...first).toFixed(1)}, ` +
                  `max ${Math.max(...first).toFixed(1)})`);
    }
    await web.settle(page);
    await web.typeKeys(page, '{Enter}');
    const drawn = [], painted = [];
    for (let i = 0; i < 4 * runs; ++i) {
      const key = i % 2 ? 'Backspace' : '1';
      const [toDraw, toPaint] = await page.evaluate((k) => new Promise((resolve) => {
        const start = performance.now();
        window.lumenohm.onFrame = () => {
          window.lumenohm.onFrame = null;
          const draw = performance.now() - start;
          requestAnimationFrame(() => resolve([draw, performance.now() - start]));
        };
        document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
      }), key);
      drawn.push(toDraw);
      painted.push(toPaint);
      await web.settle(page);
    }
    const how = await page.evaluate(() => (window.lumenohm.fitted ? 'fitted' : 'whole factor') +
                                          ` ${window.lumenohm.placed.width}x${window.lumenohm.placed.height}`);
    console.log(`${label} (${how}): key to its frame on the canvas, median of ${drawn.length}: ` +
                `${median(drawn).toFixed(2)} ms; to the next animation frame: ${median(painted).toFixed(2)} ms`);
    await page.close();
  }
  await browser.close();
  server.close();
})().catch((error) => { console.error(error); process.exit(1); });

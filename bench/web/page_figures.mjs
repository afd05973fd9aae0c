// Figures of the web build's page in headless Chromium with software WebGL (SwiftShader):
//   load      time from navigation to the first drawn frame, over several cold starts
//   size      the page's files gzipped (-9), as a server that compresses them would send them
//   frames    the Sandbox battle's frame time at its default graphics level (2) at 1280x720 (as
//             bench/render's render_bench draws it) and on the phone's 1688x780 canvas: each
//             animation frame's work, the World's step and its drawing, until WebGL has
//             finished it (a pixel read back, as render_bench's glFinish)
// Usage: node bench/web/page_figures.mjs [--frames N] [--loads N]   (after scripts/build-web)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';

import {
  chromiumPath, GamePage, pageFolder, phoneLandscape, servePage,
} from '../../tests/web/support/page_session.mjs';

const { chromium } = await import(
  new URL('../../web/node_modules/playwright-core/index.mjs', import.meta.url));

const { values: options } = parseArgs({
  options: { frames: { type: 'string', default: '600' }, loads: { type: 'string', default: '5' } },
});

function pageFiles(folder) {
  return fs.readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

function sizes() {
  let raw = 0;
  let gzipped = 0;
  const rows = [];
  // The .gz copies beside the files are what a compressing server sends in their place.
  for (const file of pageFiles(pageFolder).filter((name) => !name.endsWith('.gz'))) {
    const body = fs.readFileSync(file);
    const packed = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gzipped += packed;
    rows.push([path.relative(pageFolder, file), body.length, packed]);
  }
  rows.sort((a, b) => b[2] - a[2]);
  for (const [name, size, packed] of rows) {
    console.log(`size  ${name.padEnd(28)} ${String(size).padStart(9)} B  gzip ${packed} B`);
  }
  console.log(`size  all files: ${(raw / 1e6).toFixed(2)} MB, gzipped ${(gzipped / 1e6).toFixed(2)} MB`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(share * (sorted.length - 1))];
}

async function loads(browser, url, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const context = await browser.newContext(phoneLandscape);
    const game = await GamePage.open(context, url);
    await game.waitForLine(/^broadside: first frame drawn/);
    times.push(await game.page.evaluate(
      () => performance.getEntriesByName('broadside-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`load  navigation to first frame: median ${median(times).toFixed(0)} ms ` +
              `(${times.map((t) => t.toFixed(0)).join(', ')})`);
}

// The work of each of the page's animation frames once the battle has settled.
async function frameTimes(browser, url, size, frames) {
  const context = await browser.newContext(size);
  // Every animation frame timed from its start until WebGL has done its work.
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    const pixel = new Uint8Array(4);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      // Chromium's gl.finish only flushes; reading a pixel back waits for the frame's drawing.
      window.Module?.ctx?.readPixels(0, 0, 1, 1, 0x1908, 0x1401, pixel);
      window.broadsideFrameMs?.push(performance.now() - start);
    });
  });
  const game = await GamePage.open(context, url);
  const drawn = await game.waitForLine(/^broadside: first frame drawn/);
  await game.frames(180);
  const intervals = await game.page.evaluate((count) => new Promise((resolve) => {
    window.broadsideFrameMs = [];
    const check = () => {
      if (window.broadsideFrameMs.length >= count) resolve(window.broadsideFrameMs.slice(0, count));
      else setTimeout(check, 50);
    };
    check();
  }), frames);
  await context.close();
  const at = drawn.slice(drawn.lastIndexOf(' ') + 1);
  console.log(`frame ${at}: median ${median(intervals).toFixed(1)} ms, ` +
              `p99 ${percentile(intervals, 0.99).toFixed(1)} ms over ${frames} frames`);
}

sizes();
const server = await servePage();
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  await loads(browser, server.url, Number(options.loads));
  const desktopSize = { ...phoneLandscape, viewport: { width: 640, height: 360 },
                        screen: { width: 640, height: 360 }, deviceScaleFactor: 2 };
  for (const size of [desktopSize, phoneLandscape, desktopSize, phoneLandscape]) {
    await frameTimes(browser, server.url, size, Number(options.frames));
  }
} finally {
  await browser.close();
  await server.close();
}

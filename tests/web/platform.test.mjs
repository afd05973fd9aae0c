// The page's web requests and device: fetch answers reach the game between frames, addresses
// open in a new tab, vibrating asks the browser.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, runWebTool, servePage } from './support/page_session.mjs';

let server;
let browser;

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function platformTool(args, context = null) {
  const own = context ?? await browser.newContext();
  const lines = await runWebTool(own, server.tools, 'broadside_web_platform_tool', args, /^done$/);
  if (!context) await own.close();
  return lines;
}

test('a web request brings every HTTP answer, or the reason there was none', async () => {
  const origin = new URL(server.url).origin;
  const cases = [
    [`${origin}/tools/run.html`, '4096', /^status 200 bytes \d+ type text\/html; charset=utf-8 body <!doctype html>$/],
    [`${origin}/nothing-here`, '4096', /^status 404 bytes 0 type  body $/],
    [`${origin}/index.html`, '100', /^error answer too large: /],
    ['ftp://127.0.0.1/file', '4096', /^error bad request: /],
    // Another port of this machine where nothing listens: the browser tells no more than that.
    ['http://127.0.0.1:1/', '4096', /^error cannot connect: /],
  ];
  for (const [url, limit, expected] of cases) {
    const lines = await platformTool(['fetch', url, limit]);
    assert.match(lines[0], expected, `${url}: ${lines.join(' | ')}`);
    assert.equal(lines.at(-1), 'done');
  }
});

test('the device opens a web address in a new tab and refuses any other', async () => {
  const context = await browser.newContext();
  const opened = [];
  context.on('page', (page) => opened.push(page));
  const target = new URL(server.url).origin + '/tools/run.html?opened';
  const lines = await platformTool(['open', target], context);
  assert.equal(lines[0], 'open address: ' + target);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const tabs = opened.filter((page) => page.url() !== server.tools);
  assert.equal(tabs.length, 1);
  assert.equal(tabs[0].url(), target);

  const refused = await platformTool(['open', 'javascript:alert(1)'], context);
  assert.deepEqual(refused, ['open address: javascript:alert(1)',
                             'warning: open address refused, not an http or https address',
                             'done']);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(opened.filter((page) => page.url() !== server.tools).length, 1);
  await context.close();
});

test('vibrating asks the browser for a short buzz', async () => {
  const context = await browser.newContext({ hasTouch: true, isMobile: true });
  // The browser's vibrator, recorded where the test can read it after the tool's page is gone.
  await context.addInitScript(() => {
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true,
      value: (ms) => {
        localStorage.setItem('vibrations', (localStorage.getItem('vibrations') ?? '') + ms + ';');
        return true;
      },
    });
  });
  const lines = await platformTool(['vibrate'], context);
  assert.deepEqual(lines, ['vibrate', 'done']);
  const page = await context.newPage();
  await page.goto(server.tools);
  assert.equal(await page.evaluate(() => localStorage.getItem('vibrations')), '400;');
  await context.close();
});

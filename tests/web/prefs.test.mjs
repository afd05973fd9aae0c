// The page's preferences: kept in the browser across reloads, in the desktop's own format, so
// progress scrambled by the desktop game reads the same in the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  GamePage, launchBrowser, phoneLandscape, runWebTool, servePage,
} from './support/page_session.mjs';
import { readStoredFiles, storeFile, waitForStoredFile } from './support/page_storage.mjs';

const prefsTool = process.env.BROADSIDE_WEB_PREFS_TOOL;

let server;
let browser;
let scratch;

before(async () => {
  assert.ok(prefsTool, 'BROADSIDE_WEB_PREFS_TOOL names the native preference tool');
  server = await servePage();
  browser = await launchBrowser();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'broadside-web-prefs-'));
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

function desktop(...args) {
  return execFileSync(prefsTool, args, { encoding: 'utf8' });
}

// The ship the player sails is the first gun line the Sandbox prints; the AI ships' follow.
function playerShip(game) {
  const first = game.linesMatching(/^LongRangeGun /)[0];
  return first?.slice('LongRangeGun '.length);
}

test('progress the desktop scrambled for this browser reads the same in the page after a reload',
     async () => {
  const context = await browser.newContext(phoneLandscape);
  const game = await GamePage.open(context, server.url + '?scene=Sandbox');
  await game.waitForLine(/^broadside: first frame drawn/);
  // The page's device identity, made on its first start and kept in IndexedDB.
  const device = (await waitForStoredFile(game.page, '/prefs/device_id')).trim();
  assert.match(device, /^[0-9a-f]{32}$/);
  assert.equal(playerShip(game), 'Etruscan');

  // The desktop game's own code writes the player's ship and gold, scrambled for that device.
  const folder = path.join(scratch, 'desktop');
  desktop('write', folder, device, 'TrenutniBrod=greek_scout', 'ZLATO=4321');
  const written = fs.readFileSync(path.join(folder, 'preferences.json'), 'utf8');
  await storeFile(game.page, '/prefs/preferences.json', written);

  await game.reload();
  await game.waitForLine(/^broadside: first frame drawn/);
  assert.equal(playerShip(game), 'greek_scout', game.lines.join('\n'));
  assert.deepEqual(game.linesMatching(/SecurePrefs|preferences:/), []);

  // The page kept the same identity and the desktop's bytes.
  const stored = await readStoredFiles(game.page);
  assert.equal(stored['/prefs/device_id'].trim(), device);
  assert.equal(stored['/prefs/preferences.json'], written);
  await context.close();
});

test('a second page start keeps the device identity the first one made', async () => {
  const context = await browser.newContext(phoneLandscape);
  const first = await GamePage.open(context, server.url);
  await first.waitForLine(/^broadside: first frame drawn/);
  const device = await waitForStoredFile(first.page, '/prefs/device_id');
  await first.page.close();

  const second = await GamePage.open(context, server.url);
  await second.waitForLine(/^broadside: first frame drawn/);
  await second.frames(10);
  assert.equal((await readStoredFiles(second.page))['/prefs/device_id'], device);
  await context.close();
});

// The same game code scrambles on both ciphers: the page's stored form of every text is the
// desktop's byte for byte, and each reads the other's back.
test('the page scrambles preference values byte for byte as the desktop does', async () => {
  const device = '0123456789abcdef0123456789abcdef';
  const texts = ['Etruscan', '4321', '-17', '6.5', 'ZLATO', 'ŠAJKAČA', 'a'.repeat(40)];
  const desktopLines = desktop('scramble', device, ...texts).trimEnd().split('\n');
  const context = await browser.newContext(phoneLandscape);
  const pageLines = await runWebTool(context, server.tools, 'broadside_web_prefs_tool',
                                     ['scramble', device, ...texts]);
  await context.close();
  assert.deepEqual(pageLines, desktopLines);
  assert.equal(desktopLines.length, texts.length);
  for (const [i, line] of desktopLines.entries()) {
    assert.match(line, new RegExp(`^\\S+ md5=[0-9A-F]{32} stored=[A-Za-z0-9+/]+=* back=`));
    assert.ok(line.endsWith(' back=' + texts[i]), line);
  }
});

// The page served by broadside-backend itself: the browser gets the game's files compressed
// with their content types, and the game's web requests reach the backend of its own origin.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { GamePage, launchBrowser, pageFolder, phoneLandscape } from './support/page_session.mjs';
import { startBackend } from './support/programs.mjs';

let folder;
let backend;
let browser;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'broadside-served-'));
  backend = await startBackend(folder, ['--web-root', pageFolder]);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  backend?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('the page from broadside-backend loads compressed and asks the backend for the version',
     async () => {
  const context = await browser.newContext(phoneLandscape);
  const page = await context.newPage();
  const answers = new Map();
  page.on('response', (response) => {
    answers.set(new URL(response.url()).pathname, response);
  });
  const game = new GamePage(page);
  await page.goto(`${backend.url}/?backend=${encodeURIComponent(backend.url)}`);
  await game.waitForLine(/^broadside: first frame drawn at \d+x\d+$/);
  for (const [file, type] of [['/', 'text/html; charset=utf-8'],
    ['/broadside.js', 'text/javascript; charset=utf-8'], ['/broadside.wasm', 'application/wasm'],
    ['/broadside.data', 'application/octet-stream']]) {
    const answer = answers.get(file);
    assert.ok(answer, `${file} was fetched: ${[...answers.keys()].join(' ')}`);
    assert.equal(answer.status(), 200, file);
    const headers = await answer.allHeaders();
    assert.equal(headers['content-type'], type, file);
    assert.equal(headers['content-encoding'], 'gzip', file);
  }
  for (let attempt = 0; attempt < 50 && !answers.has('/version.txt'); ++attempt) {
    await game.frames(10);
  }
  assert.equal(answers.get('/version.txt')?.status(), 200, [...answers.keys()].join(' '));
  assert.deepEqual(game.errors, []);
  await context.close();
});

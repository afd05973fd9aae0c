// Online play in the page: a free-for-all against the real broadside-rooms on loopback, with a
// desktop captain (the headless client) in the same room; each sees the other's ship.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { GamePage, launchBrowser, phoneLandscape, servePage } from './support/page_session.mjs';
import { startDesktopClient, startRooms } from './support/programs.mjs';

let server;
let browser;
let rooms;
let desktop;

before(async () => {
  rooms = await startRooms();
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  desktop?.stop();
  await browser?.close();
  await server?.close();
  rooms?.stop();
});

// The captains' names on a "match over" line's scoreboard: players sail as GUEST_ and a number,
// AI ships under names of their own.
function captainsOnTheBoard(line) {
  const board = line.slice(line.indexOf('scoreboard: ') + 'scoreboard: '.length);
  return board.split(' | ').map((entry) => entry.split(' ')[0])
    .filter((name) => name.startsWith('GUEST_')).sort();
}

test('a free-for-all in the page meets a desktop captain in one room and each sees the other',
     async () => {
  // The desktop captain makes the room and is its master: its match clock ends the first match.
  desktop = startDesktopClient(['--scene', 'BattleMap', '--seconds', '600', '--autopilot'], {
    BROADSIDE_ROOMS_URL: rooms.url,
    BROADSIDE_MATCH_SECONDS: '30',
    BROADSIDE_PAUSE_SECONDS: '5',
  });
  const made = await desktop.waitForLine(/battle: joined room "[^"]+" as player \d+/);
  const [, room, desktopActor] = /room "([^"]+)" as player (\d+)/.exec(made);

  const context = await browser.newContext(phoneLandscape);
  const game = await GamePage.open(context,
    `${server.url}?scene=BattleMap&autopilot&rooms=${encodeURIComponent(rooms.url)}`);
  const joined = await game.waitForLine(/battle: joined room "[^"]+" as player \d+/, 60000);
  assert.match(joined, new RegExp(`room "${room}" as player \\d+ with 2 players; ` +
    `master: player ${desktopActor}`));
  const pageActor = /as player (\d+)/.exec(joined)[1];
  await desktop.waitForLine(new RegExp(`battle: player ${pageActor} joined`));

  // The match's end lists every ship in the battle on both sides: the two captains' among them.
  const [pageBoard, desktopBoard] = await Promise.all([
    game.waitForLine(/battle: match over/, 90000),
    desktop.waitForLine(/battle: match over/, 90000),
  ]);
  const captains = captainsOnTheBoard(desktopBoard);
  assert.equal(captains.length, 2, desktopBoard);
  assert.deepEqual(captainsOnTheBoard(pageBoard), captains, pageBoard);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a wrong rooms address in the page\'s query stops the page with a status that says so',
     async () => {
  const context = await browser.newContext(phoneLandscape);
  for (const [query, status] of [
    ['rooms=ftp%3A%2F%2F127.0.0.1%2F', 'WRONG ROOMS ADDRESS: ftp://127.0.0.1/'],
    ['rooms=not+an+address', 'WRONG ROOMS ADDRESS: not an address'],
    ['backend=ws%3A%2F%2F127.0.0.1%3A8480', 'WRONG BACKEND ADDRESS: ws://127.0.0.1:8480'],
    ['scene=BattleMap&rooms-allow-plain=yes', 'WRONG ROOMS-ALLOW-PLAIN: yes'],
  ]) {
    const game = await GamePage.open(context, `${server.url}?${query}`);
    await game.waitForLine(/^broadside: WRONG /, 10000);
    assert.equal(await game.page.textContent('#status'), status, query);
    assert.equal(game.linesMatching(/first frame drawn/).length, 0, query);
    await game.page.close();
  }
  await context.close();
});

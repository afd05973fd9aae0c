// The offline game in the page: the tutorial and the campaign's first level start from the main
// menu by taps, and the level's enemy ship chases the player and opens fire, path finding and
// all, as in the desktop game.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { GamePage, phoneLandscape, servedPageAndBrowser } from './support/page_session.mjs';
import { sceneOf, tapWidget, textOf, waitForScene, waitForWidget } from './support/game_probe.mjs';

const session = servedPageAndBrowser({ before, after });

// A first start of the game on this phone: no preferences, the main menu.
async function openMenu() {
  const context = await session.browser.newContext(phoneLandscape);
  const game = await GamePage.open(context, session.server.url);
  await game.waitForLine(/^broadside: first frame drawn at \d+x\d+$/);
  assert.equal(await sceneOf(game), 'MainMenu');
  return { context, game };
}

test('a first-time player\'s BATTLE starts the tutorial, whose first lesson takes a tap on the sea',
     async () => {
  const { context, game } = await openMenu();
  await waitForWidget(game, 'ClickBattle');
  await tapWidget(game, 'ClickBattle');
  await waitForScene(game, 'Tutorial');
  // Waits for the lesson, doing what is asked between looks.
  const lesson = async (text, between = async () => {}) => {
    for (let attempt = 0; attempt < 100; ++attempt) {
      if (await textOf(game, 'StepText') === text) return;
      await between(attempt);
      await game.frames(10);
    }
    assert.fail(`the lesson is "${await textOf(game, 'StepText')}", not "${text}"`);
  };
  await lesson('TUTORIAL\nTAP THE WATER TO SET SHIP\'S DIRECTION.');
  // The open sea ahead of the ship, below the horizon; tapped again now and then, as a player
  // would when a busy phone lets a tap slip between two frames.
  const { width, height } = phoneLandscape.viewport;
  await lesson('TUTORIAL\nCONTINUE FORWARD', async (attempt) => {
    if (attempt % 30 === 0) await game.page.touchscreen.tap(width * 0.5, height * 2 / 3);
  });
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the campaign\'s first level starts from the menu and its enemy ship chases the player and '
     + 'opens fire', async () => {
  const { context, game } = await openMenu();
  for (const widget of ['ChooseMode', 'ClickCampaign', 'Level 1']) {
    await waitForWidget(game, widget);
    await tapWidget(game, widget);
  }
  await waitForScene(game, 'BattleMap 1');
  assert.equal(game.linesMatching(/navigation: /).length, 0, game.lines.join('\n'));
  // Full ahead, toward the enemy line.
  await waitForWidget(game, 'speedHolder');
  await tapWidget(game, 'speedHolder', 0.97);

  const place = (line) => line.match(/ at (-?\d+), (-?\d+) /).slice(1).map(Number);
  const chase = await game.waitForLine(/^AI_\S+ at \S+ \S+ gives chase to the player \d+ m away$/,
                                       120000);
  const fire = await game.waitForLine(
    /^AI_\S+ at \S+ \S+ stops and opens fire on the player \d+ m away$/, 120000);
  const [fromX, fromZ] = place(chase);
  const [toX, toZ] = place(fire);
  assert.ok(Math.hypot(toX - fromX, toZ - fromZ) > 5, `the enemy sailed: ${chase} / ${fire}`);
  await game.waitForLine(/^AI_\S+ fires its deck gun at /, 30000);
  assert.deepEqual(game.errors, []);
  await context.close();
});

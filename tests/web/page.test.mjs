// The game's page on a phone: it loads, draws the Sandbox battle and takes the player's taps.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { sceneOf, tapWidget, widgetArea } from './support/game_probe.mjs';
import { areaColours } from './support/picture.mjs';
import { launchBrowser, openBattle, phoneLandscape, servePage } from './support/page_session.mjs';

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

async function openSandbox() {
  return openBattle(browser, server.url + '?scene=Sandbox');
}

test('the page draws the Sandbox battle: sky above, sea below, the battle buttons over them',
     async () => {
  const { context, game } = await openSandbox();
  assert.ok(game.lines.includes('Sandbox ready: 3 rocks, sea on layer Water'), game.lines.join('\n'));
  const drawn = game.linesMatching(/^broadside: first frame drawn at/)[0];
  // Twice the CSS pixels of the 844x390 screen, the most the page asks of a phone's GPU.
  assert.equal(drawn, 'broadside: first frame drawn at 1688x780');

  const png = await game.page.screenshot();
  const [sky, sea, rightGuns, turnLeft] = await areaColours(game.page, png, [
    [0.2, 0.12, 0.3, 0.22],    // open sky to the left of the health bar
    [0.25, 0.62, 0.4, 0.75],   // open water ahead of the ship, left of its sail
    await widgetArea(game, 'ShortRangeRightBtn'),
    await widgetArea(game, 'gotoLeft'),
  ]);
  const [skyR, skyG, skyB] = sky.mean;
  assert.ok(skyB > 180 && skyB > skyR + 30 && skyG > skyR, `sky is light blue: ${sky.mean}`);
  const [seaR, seaG, seaB] = sea.mean;
  assert.ok(seaB < 150 && seaB > seaR + 25 && seaB > seaG, `sea is deep blue: ${sea.mean}`);
  assert.ok(seaB < skyB - 40, `the sea is darker than the sky: ${sea.mean} ${sky.mean}`);
  for (const [name, button] of [['right broadside', rightGuns], ['turn left', turnLeft]]) {
    assert.ok(button.white > 0.01, `${name} shows its white label: ${JSON.stringify(button)}`);
    assert.ok(button.buttonBlue > 0.3, `${name} is a dark blue button: ${JSON.stringify(button)}`);
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('tapping the leave button and then yes leaves the battle for the main menu', async () => {
  const { context, game } = await openSandbox();
  // The menu's orange BATTLE button, where the battle shows the sky.
  const menuShown = async () => {
    if (await sceneOf(game) !== 'MainMenu') return false;
    const [button] = await areaColours(game.page, await game.page.screenshot(),
                                       [await widgetArea(game, 'ClickBattle')]);
    const [r, g, b] = button.mean;
    return r > 180 && b < 100 && r > g + 40;
  };
  // The X in the top right corner opens the leave dialog, and its YES leaves.
  await tapWidget(game, 'ClickLeaveTheGame');
  await game.frames(10);
  await tapWidget(game, 'ClickLeaveTheGameYes');
  // The cover stays 0.7 s of game time: a few frames, as a busy machine may draw at 10 a second.
  await game.frames(3);
  assert.equal(await menuShown(), false, 'the menu loads only after the cover');
  let shown = false;
  for (let attempt = 0; attempt < 30 && !shown; ++attempt) {
    await game.frames(30);
    shown = await menuShown();
  }
  assert.ok(shown, 'the main menu with its BATTLE button:\n' + game.lines.slice(-20).join('\n'));
  assert.deepEqual(game.linesMatching(/^error: /), []);
  await context.close();
});

test('the page going hidden sends the game to the background and back', async () => {
  const { context, game } = await openSandbox();
  const setHidden = (hidden) => game.page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState',
                          { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await game.waitForLine(/^the page is hidden: the game goes to the background$/);
  assert.equal(game.linesMatching(/the game comes back/).length, 0);
  await setHidden(false);
  await game.waitForLine(/^the page is shown again: the game comes back$/);
  await context.close();
});

test('turning the phone upright redraws the battle on the upright canvas', async () => {
  const { context, game } = await openSandbox();
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.frames(20);
  assert.deepEqual(await game.page.evaluate(() => [canvas.width, canvas.height]), [780, 1688]);
  const [sky, sea] = await areaColours(game.page, await game.page.screenshot(), [
    [0.6, 0.05, 0.9, 0.15],  // sky above the horizon, now a third of the way down
    [0.6, 0.45, 0.9, 0.55],  // open water right of the ship
  ]);
  assert.ok(sky.mean[2] > 180 && sky.mean[2] > sky.mean[0] + 30, `sky: ${sky.mean}`);
  assert.ok(sea.mean[2] < 150 && sea.mean[2] > sea.mean[0] + 25, `sea: ${sea.mean}`);
  await context.close();
});

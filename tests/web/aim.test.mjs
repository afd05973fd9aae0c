// Aiming in the page on a phone: every finger is a touch of its own, and the finger that drags
// aims while another one holds a button.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { horizonAt } from './support/picture.mjs';
import { openBattle, pageAndBrowser, phoneLandscape } from './support/page_session.mjs';

const held = pageAndBrowser();

test('a finger held on a button leaves the aiming to another finger that drags the deck gun',
     async () => {
  const { context, game } = await openBattle(held.browser, held.server.url + '?scene=Sandbox');
  const { width, height } = phoneLandscape.viewport;
  // The browser's own touch input, several fingers at once, each event listing every finger down.
  const devtools = await context.newCDPSession(game.page);
  const fingers = (type, points) => devtools.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4 })),
  });
  // The horizon across the picture: the middle of five columns clear of the buttons, so that a
  // ship or a rock standing in one or two of them does not count.
  const horizon = async () => {
    const png = await game.page.screenshot();
    const found = [];
    for (const x of [0.22, 0.3, 0.6, 0.68, 0.78]) found.push(await horizonAt(game.page, png, x));
    return found.filter((y) => y !== null).sort((a, b) => a - b)[2] ?? null;
  };
  const before = await horizon();
  assert.ok(before !== null, 'the sky meets the sea');

  const button = [0, width * 0.884, height * 0.92];  // DECK GUN, held down all along
  const aim = [1, width * 0.3, height * 0.55];  // open water
  await fingers('touchStart', [button]);
  await game.frames(3);
  await fingers('touchStart', [button, aim]);
  await game.frames(3);
  const dragTo = async (dy) => {
    for (let step = 1; step <= 8; ++step) {
      await fingers('touchMove', [button, [aim[0], aim[1], aim[2] + (dy * step) / 8]]);
      await game.frames(2);
    }
    aim[2] += dy;
    await game.frames(5);
    return horizon();
  };
  const raised = await dragTo(-height * 0.2);
  const lowered = await dragTo(height * 0.4);
  await fingers('touchEnd', []);
  await game.frames(5);

  // The drag pitches the gun and the camera looking along it: a drag up raises the gun, so the
  // horizon sinks in the picture; a drag down lowers it again, while the finger on the button
  // never aimed.
  assert.ok(raised > before + 0.02, `a drag up sinks the horizon: ${before} ${raised}`);
  assert.ok(lowered < raised - 0.02, `a drag down lifts it: ${before} ${raised} ${lowered}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});

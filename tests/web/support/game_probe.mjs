// What the running game tells its page's tests (apps/broadside/page_test_probe.h): the scene,
// the labels' texts and where its widgets are, so that a test presses them as a finger would.

function ask(game, name, args = []) {
  return game.page.evaluate(({ name, args }) => window.Module.ccall(
    name, 'string', args.map(() => 'string'), args), { name, args });
}

export function sceneOf(game) {
  return ask(game, 'broadside_scene');
}

export function textOf(game, name) {
  return ask(game, 'broadside_widget_text', [name]);
}

// Where a press reaches the named widget, and its size, in the page's CSS pixels from the top
// left; null (with the game's reason in `why`) when it cannot be pressed.
export async function widgetOnPage(game, name) {
  const answer = await ask(game, 'broadside_widget_point', [name]);
  if (answer.startsWith('none: ')) return { why: answer.slice('none: '.length) };
  const [x, y, width, height] = answer.split(' ').map(Number);
  return game.page.evaluate(({ x, y, width, height }) => {
    const rect = canvas.getBoundingClientRect();
    const scaleX = canvas.width / rect.width;
    const scaleY = canvas.height / rect.height;
    return {
      x: rect.left + x / scaleX,
      y: rect.top + (canvas.height - y) / scaleY,
      width: width / scaleX,
      height: height / scaleY,
    };
  }, { x, y, width, height });
}

// Taps the named widget where a press reaches it, or `along` of its width from its left edge
// (a slider's track); fails when it cannot be pressed or lies off the screen.
export async function tapWidget(game, name, along = null) {
  const widget = await widgetOnPage(game, name);
  if (widget.why) throw new Error(`${name} cannot be pressed: ${widget.why}`);
  const x = along === null ? widget.x : widget.x + (along - 0.5) * widget.width;
  const { width, height } = game.page.viewportSize();
  if (!(x >= 0 && x < width && widget.y >= 0 && widget.y < height)) {
    throw new Error(`${name} is off the screen at ${x}, ${widget.y}`);
  }
  await game.page.touchscreen.tap(x, widget.y);
  await game.frames(3);
}

// Waits until the game runs the named scene, a frame at a time.
export async function waitForScene(game, scene, frames = 600) {
  let now = '';
  for (let frame = 0; frame < frames; frame += 10) {
    now = await sceneOf(game);
    if (now === scene) return;
    await game.frames(10);
  }
  throw new Error(`the game is still in ${now}, not ${scene}:\n` + game.lines.slice(-30).join('\n'));
}

// Waits until the named widget can be pressed (a panel that slides or fades in).
export async function waitForWidget(game, name, frames = 300) {
  let widget = {};
  for (let frame = 0; frame < frames; frame += 5) {
    widget = await widgetOnPage(game, name);
    if (!widget.why) return;
    await game.frames(5);
  }
  throw new Error(`${name} never became pressable: ${widget.why}`);
}

// The named widget's rectangle as fractions of the screen [left, top, right, bottom], for
// reading its colours off a screenshot.
export async function widgetArea(game, name) {
  const widget = await widgetOnPage(game, name);
  if (widget.why) throw new Error(`${name} is not on the screen: ${widget.why}`);
  const { width, height } = game.page.viewportSize();
  return [(widget.x - widget.width / 2) / width, (widget.y - widget.height / 2) / height,
          (widget.x + widget.width / 2) / width, (widget.y + widget.height / 2) / height];
}

// The page's WebSocket transport: the browser's own socket, opened only to addresses the game
// may use, telling the networking service what happened.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, runWebTool, servePage } from './support/page_session.mjs';
import { startRooms } from './support/programs.mjs';

let server;
let browser;
let rooms;

before(async () => {
  rooms = await startRooms();
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rooms?.stop();
});

async function connect(address, frameHex = '00') {
  const context = await browser.newContext();
  const lines = await runWebTool(context, server.tools, 'broadside_web_socket_tool',
                                 [address, frameHex, '10'], /^done$/);
  await context.close();
  return lines;
}

test('a room server on this machine opens, answers a frame and its close reaches the game',
     async () => {
  // A frame of an operation the server does not know: it answers why and closes.
  const lines = await connect(rooms.url, 'ff00ff00');
  assert.equal(lines[0], 'opened confidential=1', lines.join('\n'));
  assert.match(lines[1], /^frame \d+$/, lines.join('\n'));
  assert.match(lines[2], /^closed was_open=1 refused_insecure=0 bad_address=0 reason=the server closed the connection \(1008: .+\)$/);
  assert.equal(lines.at(-1), 'done');
});

test('addresses the game may not use are refused before any connection', async () => {
  const cases = [
    ['ws://rooms.example.invalid/', 'closed was_open=0 refused_insecure=1 bad_address=0'],
    ['http://127.0.0.1/', 'closed was_open=0 refused_insecure=0 bad_address=1'],
    ['ws://user@127.0.0.1/', 'closed was_open=0 refused_insecure=0 bad_address=1'],
    ['no address', 'closed was_open=0 refused_insecure=0 bad_address=1'],
  ];
  for (const [address, expected] of cases) {
    const lines = await connect(address);
    assert.ok(lines[0].startsWith(expected + ' reason='), `${address}: ${lines.join(' | ')}`);
  }
});

test('a port on this machine where nothing listens ends as a connection that never opened',
     async () => {
  const lines = await connect('ws://127.0.0.1:1/');
  assert.match(lines[0], /^closed was_open=0 refused_insecure=0 bad_address=0 reason=\S/);
});

test('a refused origin is refused: the page sees the close code and the reason naming it',
     async () => {
  const origin = new URL(server.url).origin;
  const guarded = await startRooms(['--allowed-origins', 'https://game.example']);
  const welcoming = await startRooms(['--allowed-origins', `https://game.example,${origin}`]);
  try {
    const refused = await connect(guarded.url, 'ff00ff00');
    assert.equal(refused[0], 'opened confidential=1', refused.join('\n'));
    assert.equal(refused[1], 'closed was_open=1 refused_insecure=0 bad_address=0 reason=the ' +
      `server closed the connection (1008: this page's origin is not allowed: ${origin})`);
    await guarded.waitForLine(new RegExp(`refused a browser page from origin ${origin}`));
    // The page's own origin on the list: the server reads the frame and answers it.
    const let_in = await connect(welcoming.url, 'ff00ff00');
    assert.match(let_in[1], /^frame \d+$/, let_in.join('\n'));
  } finally {
    guarded.stop();
    welcoming.stop();
  }
});

// The page's WebSocket transport: the browser's own socket, opened only to addresses the game
// may use, telling the networking service what happened.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, test } from 'node:test';

import { launchBrowser, runWebTool, servePage } from './support/page_session.mjs';

let server;
let browser;
let rooms;
let roomsPort;

before(async () => {
  assert.ok(process.env.BROADSIDE_ROOMS, 'BROADSIDE_ROOMS names the broadside-rooms program');
  rooms = spawn(process.env.BROADSIDE_ROOMS, ['--listen', '127.0.0.1:0'],
                { stdio: ['ignore', 'pipe', 'inherit'] });
  roomsPort = await new Promise((resolve, reject) => {
    let text = '';
    rooms.stdout.on('data', (chunk) => {
      text += chunk;
      const started = /listening on 127\.0\.0\.1 port (\d+)/.exec(text);
      if (started) resolve(Number(started[1]));
    });
    rooms.on('exit', (code) => reject(new Error(`broadside-rooms ended with ${code}`)));
  });
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rooms?.kill('SIGTERM');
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
  const lines = await connect(`ws://127.0.0.1:${roomsPort}/`, 'ff00ff00');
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

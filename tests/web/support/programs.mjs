// The native programs the browser tests meet the page with: a real broadside-rooms on loopback
// and the desktop client running headless, each with every line it prints kept.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';

import { LineWatch } from './line_watch.mjs';

// A program that is running and the lines it prints.
class Program extends LineWatch {
  constructor(child) {
    super();
    this.child = child;
    let partial = '';
    const take = (chunk) => {
      partial += chunk;
      const complete = partial.split('\n');
      partial = complete.pop();
      for (const line of complete) this.add(line);
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
  }

  stop() {
    this.child.kill('SIGTERM');
  }
}

function start(variable, args, environment = {}) {
  const binary = process.env[variable];
  assert.ok(binary, `${variable} names the program`);
  return new Program(spawn(binary, args, {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ...environment },
  }));
}

// A broadside-rooms on a free loopback port with these further options; it and its port.
export async function startRooms(options = []) {
  const rooms = start('BROADSIDE_ROOMS', ['--listen', '127.0.0.1:0', ...options]);
  const listening = await rooms.waitForLine(/listening on 127\.0\.0\.1 port \d+/, 10000);
  rooms.port = Number(/port (\d+)/.exec(listening)[1]);
  rooms.url = `ws://127.0.0.1:${rooms.port}/`;
  return rooms;
}

// The desktop client, headless, with these options and environment settings.
export function startDesktopClient(args, environment) {
  return start('BROADSIDE_CLIENT', ['--headless', ...args], environment);
}

// A broadside-backend on a free loopback port, with a database of its own in the folder and
// these further options; it and its address.
export async function startBackend(folder, options = []) {
  const backend = start('BROADSIDE_BACKEND', [
    '--listen', '127.0.0.1:0', '--db', `sqlite:${folder}/backend.db`,
    '--api-key', 'a'.repeat(64), '--api-secret', 'b'.repeat(64), ...options]);
  const listening = await backend.waitForLine(/listening on 127\.0\.0\.1:\d+/, 10000);
  backend.url = `http://127.0.0.1:${/:(\d+)/.exec(listening)[1]}`;
  return backend;
}

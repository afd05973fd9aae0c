// The page of the web build served from its folder on loopback and opened in headless Chromium
// as a phone in landscape: touch, 390x844 at three device pixels to one, software WebGL.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { after, before } from 'node:test';

import { LineWatch } from './line_watch.mjs';

const { chromium } = await import(
  new URL('../../../web/node_modules/playwright-core/index.mjs', import.meta.url));

export const pageFolder = process.env.BROADSIDE_WEB_PAGE ??
  new URL('../../../build/web/page', import.meta.url).pathname;
// The web build's tools beside the page (the preference tool built for the browser).
export const toolsFolder = process.env.BROADSIDE_WEB_TOOLS ??
  new URL('../../../build/web/tools', import.meta.url).pathname;

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static file server on 127.0.0.1 and a free port: the page folder at /, the tools folder at
// /tools/ with an empty page of its own to run them in.
export async function servePage(folder = pageFolder) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    if (name === '/') name = '/index.html';
    if (name === '/tools/run.html') {
      response.writeHead(200, { 'content-type': contentTypes['.html'] });
      response.end('<!doctype html><title>tools</title>');
      return;
    }
    let root = path.resolve(folder);
    if (name.startsWith('/tools/')) {
      root = path.resolve(toolsFolder);
      name = name.slice('/tools'.length);
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
      });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    url: `${origin}/index.html`,
    tools: `${origin}/tools/run.html`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
}

// A phone held sideways: the 390x844 screen of three device pixels to one, with touch.
export const phoneLandscape = {
  viewport: { width: 844, height: 390 },
  screen: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// One page of the game with every line it prints kept in order.
export class GamePage extends LineWatch {
  constructor(page) {
    super();
    this.page = page;
    this.errors = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  static async open(context, url) {
    const game = new GamePage(await context.newPage());
    await game.page.goto(url);
    return game;
  }

  // Loads the page again; what it prints from now on starts a new list.
  async reload() {
    this.lines = [];
    this.errors = [];
    await this.page.reload();
  }

  printedSoFar() {
    return super.printedSoFar() + '\n' + this.errors.join('\n');
  }

  // Lets the game run this many of its frames.
  async frames(count) {
    await this.page.evaluate((n) => new Promise((resolve) => {
      let left = n;
      const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }
}

// The page served and a browser for every test of the file: opened before the first test and
// closed after the last, in the object given back.
export function pageAndBrowser() {
  const held = {};
  before(async () => {
    held.server = await servePage();
    held.browser = await launchBrowser();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}

// The page at this address in a phone held sideways, once it has drawn its first frame and run
// long enough for the ships to be in place and the battle screen up.
export async function openBattle(browser, url) {
  const context = await browser.newContext(phoneLandscape);
  const game = await GamePage.open(context, url);
  await game.waitForLine(/^broadside: first frame drawn at \d+x\d+$/);
  await game.frames(30);
  return { context, game };
}

// Runs a tool of the web build in a page of its own, with the page's cipher and digest, and
// gives back what it printed: everything its main printed, or with `until` every line up to the
// first that matches (for a tool that goes on in the browser's frames).
export async function runWebTool(context, toolsUrl, tool, args, until = null) {
  const page = await context.newPage();
  await page.goto(toolsUrl);
  const lines = await page.evaluate(({ tool, args, until }) => new Promise((resolve, reject) => {
    Promise.all([import('/modules/ciphers/aes.js'), import('/modules/hashes/legacy.js')])
      .then(([{ cbc }, { md5 }]) => {
        globalThis.BroadsideCrypto = { cbc, md5 };
        const printed = [];
        window.Module = {
          print: (line) => {
            printed.push(line);
            if (until && new RegExp(until).test(line)) resolve(printed);
          },
          printErr: (line) => printed.push('error: ' + line),
          onRuntimeInitialized: () => {
            window.Module.callMain(args);
            if (!until) resolve(printed);
          },
          onAbort: (reason) => reject(new Error(String(reason))),
        };
        const script = document.createElement('script');
        script.src = tool + '.js';
        document.body.appendChild(script);
      }, reject);
  }), { tool, args, until: until?.source ?? null });
  await page.close();
  return lines;
}

// The page served and a browser launched before the file's tests and closed after them: the
// returned object's `server` and `browser` are set once the tests run.
export function servedPageAndBrowser(hooks) {
  const session = { server: null, browser: null };
  hooks.before(async () => {
    session.server = await servePage();
    session.browser = await launchBrowser();
  });
  hooks.after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

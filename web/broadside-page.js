// Starts the game in the page: hands the cipher and digest to the game's script, sizes the canvas
// to the screen, passes the address's query on as the game's options and settings and loads
// broadside.js.
import { cbc } from './modules/ciphers/aes.js';
import { md5 } from './modules/hashes/legacy.js';

globalThis.BroadsideCrypto = { cbc, md5 };

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');

// Drawing at more than twice the CSS pixels costs a phone's GPU more than it shows.
const largestPixelRatio = 2;

function canvasPixels() {
  const ratio = Math.min(window.devicePixelRatio || 1, largestPixelRatio);
  return [Math.max(1, Math.round(canvas.clientWidth * ratio)),
          Math.max(1, Math.round(canvas.clientHeight * ratio))];
}

// The address's settings, each the environment setting that the desktop client reads, checked
// here so that a wrong one stops the page with a status that says which.
const settings = {
  rooms: { name: 'BROADSIDE_ROOMS_URL', schemes: ['ws:', 'wss:'], wrong: 'WRONG ROOMS ADDRESS' },
  backend: {
    name: 'BROADSIDE_BACKEND_URL', schemes: ['http:', 'https:'], wrong: 'WRONG BACKEND ADDRESS',
  },
  'rooms-allow-plain': {
    name: 'BROADSIDE_ROOMS_ALLOW_PLAIN', values: ['0', '1'], wrong: 'WRONG ROOMS-ALLOW-PLAIN',
  },
  'log-turns': { name: 'BROADSIDE_LOG_TURNS', values: ['0', '1'], wrong: 'WRONG LOG-TURNS' },
};

// Whether the text is an address of one of the schemes, with nothing a setting has no use for.
function isAddress(text, schemes) {
  let url;
  try {
    url = new URL(text);
  } catch (error) {
    return false;
  }
  return schemes.includes(url.protocol) && url.hostname !== '' && !url.username &&
    !url.password && !url.hash;
}

// ?scene=Sandbox&seed=7&state-digest&rooms=ws://127.0.0.1:8470/ becomes the options --scene
// Sandbox --seed 7 --state-digest and the setting BROADSIDE_ROOMS_URL; the first wrong setting's
// status, if any.
function readQuery(query) {
  const options = [];
  const environment = {};
  for (const [name, value] of new URLSearchParams(query)) {
    const setting = settings[name];
    if (setting === undefined) {
      options.push('--' + name);
      if (value !== '') options.push(value);
      continue;
    }
    const fits = setting.schemes ? isAddress(value, setting.schemes) : setting.values.includes(value);
    if (!fits) return { wrong: `${setting.wrong}: ${value.slice(0, 120)}` };
    environment[setting.name] = value;
  }
  return { options, environment };
}

const query = readQuery(window.location.search);

// A phone's browser shows its bars until the page asks for the whole screen, which it may do only
// in answer to the player's touch: the first tap asks, held sideways where the browser allows.
function fillTheScreenOnFirstTap() {
  const ask = () => {
    const page = document.documentElement;
    if (document.fullscreenElement || !page.requestFullscreen) return;
    page.requestFullscreen({ navigationUI: 'hide' }).then(
      () => screen.orientation?.lock?.('landscape')?.catch(() => {}),
      (error) => console.log(`broadside: the browser keeps its bars (${error.message})`));
  };
  window.addEventListener('pointerup', ask, { once: true });
}

function start({ options, environment }) {
  [canvas.width, canvas.height] = canvasPixels();

  window.Module = {
    canvas,
    arguments: options,
    // Emscripten's environment, which the game's settings are read from, is filled before main.
    preRun: [() => Object.assign(ENV, environment)],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      status.textContent = text ? 'LOADING' : '';
    },
    onRuntimeInitialized: () => {
      status.textContent = '';
    },
  };

  window.addEventListener('resize', () => {
    if (window.Module.setCanvasSize) window.Module.setCanvasSize(...canvasPixels());
  });

  const script = document.createElement('script');
  script.src = 'broadside.js';
  script.async = true;
  document.body.appendChild(script);
}

if (query.wrong) {
  status.textContent = query.wrong;
  console.error('broadside: ' + query.wrong);
} else {
  fillTheScreenOnFirstTap();
  start(query);
}

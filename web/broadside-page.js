// Starts the game in the page: hands the cipher and digest to the game's script, sizes the canvas
// to the screen, passes the address's query on as the game's options and loads broadside.js.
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

// ?scene=Sandbox&seed=7&state-digest becomes --scene Sandbox --seed 7 --state-digest.
function optionsFromQuery(query) {
  const options = [];
  for (const [name, value] of new URLSearchParams(query)) {
    options.push('--' + name);
    if (value !== '') options.push(value);
  }
  return options;
}

[canvas.width, canvas.height] = canvasPixels();

window.Module = {
  canvas,
  arguments: optionsFromQuery(window.location.search),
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

// One load generator for both servers, so that the comparison measures the servers and not
// two different clients: simulated captains in rooms sending the battle traffic mix (heading
// every 2-5 s, a shot every 1-2 s, some hits with points, a chat line now and then) to the
// others of their room, and the delivery of every call. The rooms are shared out among WORKERS
// threads (one event loop each, so that the client keeps up with a fast server); a room lives in
// one thread, whose captains time its calls from sending to delivery. All threads start sending
// together once every captain is in.
// Usage: node node_loadgen.js broadside|colyseus URL ROOMS PLAYERS SECONDS [RATE_SCALE] [WORKERS]
const WebSocket = require("ws");
const { Worker, isMainThread, parentPort, workerData } = require("worker_threads");

const [kind, url, roomsArg, playersArg, secondsArg, scaleArg, workersArg] = isMainThread ? process.argv.slice(2) : workerData.argv;
const rooms = Number(roomsArg), players = Number(playersArg), seconds = Number(secondsArg);
const scale = Number(scaleArg || 1);
const workers = Math.max(1, Number(workersArg || 1));
const firstRoom = isMainThread ? 0 : workerData.firstRoom;
const lastRoom = isMainThread ? rooms : workerData.lastRoom;

let seed = 12345 + firstRoom;
function random() {  // xorshift32: the same traffic on every run
  seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}
const uniform = (lo, hi) => lo + (hi - lo) * random();
const now = () => Number(process.hrtime.bigint()) / 1e6;  // ms

let sent = 0, expected = 0, delivered = 0;
const latencies = [];
const captains = [];

// ---- broadside-rooms protocol --------------------------------------------------------------
class Writer {
  constructor() { this.buf = Buffer.alloc(512); this.n = 0; }
  need(k) { if (this.n + k > this.buf.length) { const b = Buffer.alloc((this.n + k) * 2); this.buf.copy(b); this.buf = b; } }
  u8(v) { this.need(1); this.buf.writeUInt8(v, this.n); this.n += 1; }
  u16(v) { this.need(2); this.buf.writeUInt16LE(v, this.n); this.n += 2; }
  u32(v) { this.need(4); this.buf.writeUInt32LE(v, this.n); this.n += 4; }
  i32(v) { this.need(4); this.buf.writeInt32LE(v, this.n); this.n += 4; }
  f32(v) { this.need(4); this.buf.writeFloatLE(v, this.n); this.n += 4; }
  f64(v) { this.need(8); this.buf.writeDoubleLE(v, this.n); this.n += 8; }
  str(s) { const b = Buffer.from(s, "utf8"); this.u32(b.length); this.need(b.length); b.copy(this.buf, this.n); this.n += b.length; }
  done() { return this.buf.subarray(0, this.n); }
}
function value(w, v) {
  if (typeof v === "string") { w.u8(5); w.str(v); }
  else if (v.vec) { w.u8(7); v.vec.forEach((x) => w.f32(x)); }
  else if (v.quat) { w.u8(8); v.quat.forEach((x) => w.f32(x)); }
  else if (v.f !== undefined) { w.u8(2); w.f32(v.f); }
  else { w.u8(1); w.i32(v.i); }
}
const enc = {
  hello(version, name) { const w = new Writer(); w.u8(1); w.u16(1); w.str(version); w.str(name); return w.done(); },
  joinRandom() { return Buffer.from([2]); },
  create(max) { const w = new Writer(); w.u8(3); w.str(""); w.i32(max); w.u8(1); w.u8(1); return w.done(); },
  ship(req) { const w = new Writer(); w.u8(7); w.u32(req); w.str("Etruscan"); [0, -100, 0, 0, 0, 0, 1].forEach((x) => w.f32(x)); w.i32(0); w.u8(0); w.u8(1); return w.done(); },
  call(view, method, args) {
    const w = new Writer(); w.u8(20); w.i32(view); w.str(method); w.u8(1); w.i32(0); w.u8(1);
    w.f64(0); w.i32(0); w.u32(args.length); args.forEach((a) => value(w, a)); return w.done();
  },
};

function broadsideCaptain(room, slot) {
  return new Promise((resolve) => {
    const c = { room, slot, sendTimes: [], received: new Map(), ready: false };
    const ws = new WebSocket(url, { perMessageDeflate: false });
    ws.binaryType = "nodebuffer";
    c.send = (method, view, args) => ws.send(enc.call(view, method, args));
    c.close = () => ws.close();
    ws.on("open", () => ws.send(enc.hello(`bench-${room.index}`, `captain ${slot}`)));
    ws.on("error", () => resolve(null));
    ws.on("message", (b) => {
      const type = b[0];
      if (type === 40) ws.send(enc.joinRandom());
      else if (type === 41) ws.send(enc.create(players));
      else if (type === 42) { c.actor = b.readInt32LE(1); room.byActor.set(c.actor, c); ws.send(enc.ship(slot + 1)); }
      else if (type === 47) {
        const view = b.readInt32LE(1);
        const nameLen = b.readUInt32LE(6);
        const creator = b.readInt32LE(10 + nameLen + 28 + 4 + 4);
        room.views.push(view);
        if (creator === c.actor && !c.ready) { c.view = view; c.ready = true; resolve(c); }
      } else if (type === 20) {
        const methodLen = b.readUInt32LE(5);
        const sender = b.readInt32LE(9 + methodLen + 1 + 4 + 1 + 8);
        received(c, room.byActor.get(sender), sender);
      }
    });
  });
}

// ---- Colyseus ---------------------------------------------------------------------------------
let colyseusClient = null;
async function colyseusCaptain(room, slot, index) {
  if (!colyseusClient) colyseusClient = new (require("colyseus.js").Client)(url);
  const c = { room, slot, sendTimes: [], received: new Map(), ready: false, actor: index };
  // The room's first captain creates it and the others join it by id, so that a room's captains
  // are all in one thread.
  const r = slot === 0 ? await colyseusClient.create("battle", { maxClients: players })
                       : await colyseusClient.joinById(room.colyseusId);
  room.colyseusId = r.roomId;
  room.byActor.set(index, c);
  c.view = 1000 + index;
  room.views.push(c.view);
  c.send = (method, view, args) => r.send(method, { v: view, s: index, a: args });
  c.close = () => r.leave();
  r.onMessage("*", (type, message) => received(c, room.byActor.get(message.s), message.s));
  c.ready = true;
  return c;
}

// ---- the traffic and its measurement ---------------------------------------------------------
function received(c, sender, key) {
  if (!sender) return;
  const k = c.received.get(key) || 0;
  c.received.set(key, k + 1);
  if (k < sender.sendTimes.length) { delivered++; latencies.push(now() - sender.sendTimes[k]); }
}

function send(c, method, view, args) {
  c.sendTimes.push(now());
  sent++;
  expected += c.room.members.filter((m) => m !== c && m.ready).length;
  c.send(method, view, args);
}

const v3 = () => ({ vec: [uniform(-500, 500), 0, uniform(-500, 500)] });
const q = () => ({ quat: [0, uniform(-1, 1), 0, 1] });
function act(c, stopAt, next) {
  const t = now();
  if (t >= stopAt) return;
  if (t >= next.heading) { send(c, "startShipRotation", c.view, [v3(), q(), v3(), v3()]); next.heading = t + uniform(2000, 5000) / scale; }
  if (t >= next.shot) {
    if (random() < 0.5) send(c, "ShootSR", c.view, [v3(), q(), { f: 12 }, { f: 60 }, { i: 25 }]);
    else send(c, "ShootLR", c.view, [v3(), v3(), { f: 200 }, { i: 40 }]);
    const enemies = c.room.views.filter((v) => v !== c.view);
    if (enemies.length && random() < 0.3) {
      send(c, "ApplyDamage", enemies[Math.floor(random() * enemies.length)], [{ i: 25 }, { i: c.view }]);
      send(c, "sincPoints", c.view, [{ i: 10 }]);
    }
    next.shot = t + uniform(1000, 2000) / scale;
  }
  if (t >= next.chat) { send(c, "sendChatMsg", 1, [`captain ${c.slot}`, "ahoy"]); next.chat = t + uniform(20000, 40000) / scale; }
  const wait = Math.max(0, Math.min(next.heading, next.shot, next.chat, stopAt) - now());
  setTimeout(() => act(c, stopAt, next), wait);
}

async function runRooms() {
  for (let r = firstRoom; r < lastRoom; r++) {
    const room = { index: r, members: [], byActor: new Map(), views: [] };
    for (let s = 0; s < players; s++) {
      const c = kind === "colyseus" ? await colyseusCaptain(room, s, r * players + s) : await broadsideCaptain(room, s);
      if (c) { room.members.push(c); captains.push(c); }
    }
  }
}

function traffic(start) {
  const stopAt = start + seconds * 1000;
  for (const c of captains) {
    const next = { heading: start + uniform(2000, 5000) / scale, shot: start + uniform(1000, 2000) / scale, chat: start + uniform(20000, 40000) / scale };
    setTimeout(() => act(c, stopAt, next), Math.max(0, Math.min(next.heading, next.shot, next.chat) - now()));
  }
  return stopAt;
}

function report(parts) {
  const all = [];
  let clients = 0, sentAll = 0, expectedAll = 0, deliveredAll = 0;
  for (const p of parts) {
    clients += p.clients; sentAll += p.sent; expectedAll += p.expected; deliveredAll += p.delivered;
    for (const l of p.latencies) all.push(l);
  }
  all.sort((a, b) => a - b);
  const at = (p) => (all.length ? all[Math.min(all.length - 1, Math.floor(p * all.length))] : 0);
  console.log(`rooms=${rooms} clients=${clients} sent=${sentAll} delivered=${deliveredAll} lost=${Math.max(0, expectedAll - deliveredAll)} ` +
    `p50_ms=${at(0.5).toFixed(2)} p99_ms=${at(0.99).toFixed(2)} msgs_per_s=${Math.round(deliveredAll / seconds)}`);
}

const part = () => ({ clients: captains.length, sent, expected, delivered, latencies: Float64Array.from(latencies) });

if (!isMainThread) {
  runRooms().then(() => parentPort.postMessage({ ready: true }));
  parentPort.on("message", (m) => {
    const stopAt = traffic(m.start);
    setTimeout(() => {
      parentPort.postMessage({ part: part() });
      captains.forEach((c) => c.close());
    }, stopAt - now() + 3000);
  });
} else {
  const threads = [];
  const parts = [];
  let ready = 0;
  const share = Math.ceil(rooms / workers);
  for (let w = 0; w * share < rooms; w++) {
    const t = new Worker(__filename, { workerData: { argv: process.argv.slice(2), firstRoom: w * share, lastRoom: Math.min(rooms, (w + 1) * share) } });
    threads.push(t);
    t.on("message", (m) => {
      if (m.ready && ++ready === threads.length) {
        const start = now() + 200;
        threads.forEach((x) => x.postMessage({ start }));
      } else if (m.part) {
        parts.push(m.part);
        if (parts.length === threads.length) { report(parts); setTimeout(() => process.exit(0), 500); }
      }
    });
    t.on("error", (e) => { console.error(`load worker failed: ${e}`); process.exit(1); });
  }
}

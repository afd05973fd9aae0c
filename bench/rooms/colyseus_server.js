// The comparison server: a Colyseus room that relays every message to the other clients of
// the room, as broadside-rooms relays calls sent to "others".
// Usage: node colyseus_server.js PORT
const { Server, Room } = require("@colyseus/core");
const { WebSocketTransport } = require("@colyseus/ws-transport");

class BattleRoom extends Room {
  onCreate(options) {
    this.maxClients = options.maxClients || 10;
    this.onMessage("*", (client, type, message) => {
      this.broadcast(type, message, { except: client });
    });
  }
}

const port = Number(process.argv[2] || 2567);
const server = new Server({ transport: new WebSocketTransport() });
server.define("battle", BattleRoom);
server.listen(port, "127.0.0.1").then(() => console.log(`colyseus listening on port ${port}`));
process.on("SIGTERM", () => server.gracefullyShutdown(true));

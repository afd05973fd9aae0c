// The browser's reading of a room server's address for platform/websocket/
// browser_websocket_transport.cpp: the page's own URL parser, so the transport judges the address
// exactly as the browser's WebSocket will use it.
mergeInto(LibraryManager.library, {
  // -1: not a ws:// or wss:// address; 0: plain to another machine; 1: plain to this machine
  // (loopback); 2: wss://.
  bs_websocket_address_kind: function (address) {
    let url;
    try {
      url = new URL(UTF8ToString(address));
    } catch (error) {
      return -1;
    }
    if (url.username || url.password || url.hash || !url.hostname) return -1;
    if (url.protocol === 'wss:') return 2;
    if (url.protocol !== 'ws:') return -1;
    const host = url.hostname;
    const loopback = host === 'localhost' || host === '[::1]' ||
      /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host);
    return loopback ? 1 : 0;
  },
});

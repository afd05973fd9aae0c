// The browser's side of platform/window/browser_touch.cpp. Touches on the canvas are taken on
// the way down to it (the window's capture phase), so Emscripten's GLFW, which would turn them
// into mouse clicks without a position, never sees them; the page does not scroll or zoom.
mergeInto(LibraryManager.library, {
  bs_touch_listen: function (report, target) {
    const canvas = Module['canvas'];
    const phases = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
    const listener = function (event) {
      if (event.target !== canvas) return;
      event.stopPropagation();
      event.preventDefault();
      const rect = canvas.getBoundingClientRect();
      const scaleX = canvas.width / rect.width;
      const scaleY = canvas.height / rect.height;
      for (const touch of event.changedTouches) {
        const x = (touch.clientX - rect.left) * scaleX;
        const y = canvas.height - (touch.clientY - rect.top) * scaleY;
        {{{ makeDynCall('viiiff', 'report') }}}(target, touch.identifier, phases[event.type], x, y);
      }
    };
    for (const type of Object.keys(phases)) {
      window.addEventListener(type, listener, { capture: true, passive: false });
    }
  },
});

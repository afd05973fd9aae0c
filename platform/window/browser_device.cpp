/*
 * Logs each request, then passes it to the page's JavaScript; an address must pass IsWebAddress
 * first.
 */
#include "platform/window/browser_device.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/device/web_address.h"
#include "engine/log/log.h"

namespace bs {
namespace {

// The length of a phone's short vibration, in milliseconds.
constexpr int kVibrationMs = 400;

EM_JS(void, bs_browser_open, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });

EM_JS(void, bs_browser_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

}  // namespace

void BrowserDevice::OpenUrl(std::string_view url) {
  log_.Info("open address: " + AddressForLog(url));
  if (!IsWebAddress(url)) {
    log_.Warn("open address refused, not an http or https address");
    return;
  }
  // A string_view need not end in a zero, which UTF8ToString relies on. The temporary copy lives
  // until the synchronous call returns.
  bs_browser_open(std::string(url).c_str());
}

void BrowserDevice::Vibrate() {
  log_.Info("vibrate");
  bs_browser_vibrate(kVibrationMs);
}

}  // namespace bs

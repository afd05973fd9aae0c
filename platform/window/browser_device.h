#pragma once

#include <string_view>

#include "engine/device/device_backend.h"

namespace bs {

class Log;

// What a phone does for the game outside the page, in a browser: an address opens in a new tab
// (window.open, with no link back to the game's page), and vibrating asks navigator.vibrate for a
// short buzz, which browsers without a motor or outside a tap quietly ignore. Both are logged.
class BrowserDevice : public DeviceBackend {
 public:
  explicit BrowserDevice(Log& log) : log_(log) {}

  void OpenUrl(std::string_view url) override;
  void Vibrate() override;

 private:
  Log& log_;
};

}  // namespace bs

#include "platform/window/desktop_device.h"

#include <string>

#include "engine/log/log.h"

namespace bs {

void DesktopDevice::OpenUrl(std::string_view url) {
  // Shown, not opened: an address from data must not start a program on the player's desktop.
  std::string shown;
  for (char c : url) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  log_.Info("open address: " + shown);
}

void DesktopDevice::Vibrate() {
  log_.Info("vibrate");
}

}  // namespace bs

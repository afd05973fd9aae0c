/*
 * Turns each device request into one info line; addresses pass through AddressForLog before they
 * are logged.
 */
#include "engine/device/log_device_backend.h"

#include "engine/device/web_address.h"
#include "engine/log/log.h"

namespace bs {

void LogDeviceBackend::OpenUrl(std::string_view address) {
  log_.Info("open address: " + AddressForLog(address));
}

void LogDeviceBackend::Vibrate() {
  log_.Info("vibrate");
}

}  // namespace bs

/*
 * Gives each World one Device system that passes browser and vibration requests to a replaceable
 * backend, after checking that an address is a web address.
 */
#include "engine/device/device.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/device/log_device_backend.h"
#include "engine/device/web_address.h"

namespace bs {

Device::Device(std::unique_ptr<DeviceBackend> backend) : backend_(std::move(backend)) {}

Device& Device::Of(World& world) {
  if (Device* device = world.FindSystem<Device>()) return *device;
  return world.AddSystem<Device>();
}

Device& Device::Install(World& world, std::unique_ptr<DeviceBackend> backend) {
  if (Device* device = world.FindSystem<Device>()) {
    // Swaps the backend inside the existing Device, so references from Of stay valid; null brings
    // back the logging one.
    device->backend_ =
        backend ? std::move(backend) : std::make_unique<LogDeviceBackend>(world.log());
    return *device;
  }
  return world.AddSystem<Device>(std::move(backend));
}

void Device::OnAttach() {
  // Done here, not in the constructor, because world() is set only when AddSystem attaches the
  // system.
  if (!backend_) backend_ = std::make_unique<LogDeviceBackend>(world().log());
}

bool Device::OpenUrl(std::string_view address) {
  if (!IsWebAddress(address)) {
    world().log().Warn("open address refused, not an http or https address: \"" +
                       AddressForLog(address) + "\"");
    return false;
  }
  backend_->OpenUrl(address);
  return true;
}

void Device::Vibrate() {
  backend_->Vibrate();
}

}  // namespace bs

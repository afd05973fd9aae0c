#pragma once

#include <memory>
#include <string_view>

#include "engine/core/world_system.h"
#include "engine/device/device_backend.h"

namespace bs {

// The phone's services outside the game's screen, one per World (Device::Of(world)): opening an
// address in the system browser and vibrating. Addresses come from the game's data, so the rule
// of which ones may open (IsWebAddress) is kept here, before any platform sees them.
class Device : public WorldSystem {
 public:
  // Without a backend the device only logs.
  explicit Device(std::unique_ptr<DeviceBackend> backend = nullptr);

  // The World's device. A World set up without one gets the logging device, so game code can
  // always call it (headless runs, tests).
  static Device& Of(World& world);
  // Makes the backend the World's device (adding the Device if the World has none yet).
  static Device& Install(World& world, std::unique_ptr<DeviceBackend> backend);

  void OnAttach() override;

  // Hands an http:// or https:// address to the platform; anything else is refused with a
  // warning line and nothing is opened. Returns whether the address was handed on.
  bool OpenUrl(std::string_view address);
  void Vibrate();
  int SystemMemorySize() { return backend_->SystemMemorySize(); }
  bool InternetReachable() { return backend_->InternetReachable(); }

  DeviceBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<DeviceBackend> backend_;
};

}  // namespace bs

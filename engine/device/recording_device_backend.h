#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/device.h"
#include "engine/device/device_backend.h"

namespace bs {

// A device for tests: remembers every address it was asked to open and every vibration.
class RecordingDeviceBackend : public DeviceBackend {
 public:
  // Makes it the World's device; the World's Device owns it.
  static RecordingDeviceBackend& Install(World& world) {
    auto backend = std::make_unique<RecordingDeviceBackend>();
    RecordingDeviceBackend& installed = *backend;
    Device::Install(world, std::move(backend));
    return installed;
  }

  void OpenUrl(std::string_view address) override { opened_.emplace_back(address); }
  void Vibrate() override { ++vibrations_; }
  int SystemMemorySize() override { return memory_megabytes; }
  bool InternetReachable() override { return reachable; }

  // What the device tells of itself: a well-equipped phone on a network unless a test says not.
  int memory_megabytes = 4096;
  bool reachable = true;

  const std::vector<std::string>& opened() const { return opened_; }
  int vibrations() const { return vibrations_; }

 private:
  std::vector<std::string> opened_;
  int vibrations_ = 0;
};

}  // namespace bs

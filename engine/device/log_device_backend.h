#pragma once

#include <string_view>

#include "engine/device/device_backend.h"

namespace bs {

class Log;

// The device of headless runs and tests: each request is one log line, nothing more.
class LogDeviceBackend : public DeviceBackend {
 public:
  explicit LogDeviceBackend(Log& log) : log_(log) {}

  void OpenUrl(std::string_view address) override;
  void Vibrate() override;

 private:
  Log& log_;
};

}  // namespace bs

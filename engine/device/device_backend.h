#pragma once

#include <string_view>

namespace bs {

// What one platform does when the game asks the device to open an address in the system
// browser or to vibrate. The World's Device checks addresses before they get here.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  virtual void OpenUrl(std::string_view address) = 0;
  virtual void Vibrate() = 0;
};

}  // namespace bs

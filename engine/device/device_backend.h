#pragma once

#include <string_view>

namespace bs {

// What one platform does when the game asks the device to open an address in the system
// browser or to vibrate, and what it tells of its memory and network. The World's Device checks
// addresses before they get here. Memory and network come from the system's own files unless a
// platform knows better.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  virtual void OpenUrl(std::string_view address) = 0;
  virtual void Vibrate() = 0;
  // Megabytes of memory the device has; 0 when it cannot tell.
  virtual int SystemMemorySize();
  // Whether a network is reachable through mobile data or a local network.
  virtual bool InternetReachable();
};

}  // namespace bs

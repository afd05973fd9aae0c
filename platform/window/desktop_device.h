#pragma once

#include <string_view>

namespace bs {

class Log;

// What a phone does for the game outside the window, on a desktop: opening an address and
// vibrating. A desktop has no vibration motor, and the window never launches programs named by
// the game's data, so both are written to the log.
class DesktopDevice {
 public:
  explicit DesktopDevice(Log& log) : log_(log) {}

  void OpenUrl(std::string_view url);
  void Vibrate();

 private:
  Log& log_;
};

}  // namespace bs

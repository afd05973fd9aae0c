#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device_backend.h"

namespace bs {

class Log;

struct DesktopDeviceOptions {
  // Open addresses in the system browser (broadside --open-urls). Off, they are only logged, so
  // that test, CI and screenshot runs never start a browser.
  bool open_urls = false;
  // The program, found on PATH, that hands an address to the desktop's browser.
  std::string opener = "xdg-open";
};

// What a phone does for the game outside the window, on a desktop. A desktop has no vibration
// motor, so vibrating is a log line. Every address asked for is logged; it is opened only when
// the options allow it and the address is an http:// or https:// one, by starting the opener
// directly with the address as its one argument (no shell that could read it as commands).
class DesktopDevice : public DeviceBackend {
 public:
  explicit DesktopDevice(Log& log, DesktopDeviceOptions options = {});
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  void OpenUrl(std::string_view url) override;
  void Vibrate() override;

  // Waits until every opener this device started has ended (tests read what it did).
  void WaitForOpeners();

 private:
  // Collects openers that have ended, without waiting for the others.
  void ReapOpeners();

  Log& log_;
  DesktopDeviceOptions options_;
  std::vector<pid_t> openers_;
};

}  // namespace bs

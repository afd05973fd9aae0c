/*
 * Starts the opener as a child process for each accepted address and keeps its pid in openers_
 * until waitpid has collected it. Ended children are collected on the next OpenUrl and in the
 * destructor, which leaves running ones alone; only WaitForOpeners blocks.
 */
#include "platform/window/desktop_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/device/web_address.h"
#include "engine/log/log.h"

extern char** environ;

namespace bs {

DesktopDevice::DesktopDevice(Log& log, DesktopDeviceOptions options)
    : log_(log), options_(std::move(options)) {}

DesktopDevice::~DesktopDevice() {
  ReapOpeners();
}

void DesktopDevice::OpenUrl(std::string_view url) {
  log_.Info("open address: " + AddressForLog(url));
  ReapOpeners();
  if (!options_.open_urls) return;
  if (!IsWebAddress(url)) {
    log_.Warn("open address refused, not an http or https address");
    return;
  }
  // The argument array needs writable, zero-terminated strings, hence the local copies.
  std::string program = options_.opener;
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log_.Error("open address: could not start " + AddressForLog(program) + ": " +
               std::strerror(error));
    return;
  }
  openers_.push_back(pid);
}

void DesktopDevice::Vibrate() {
  log_.Info("vibrate");
}

void DesktopDevice::WaitForOpeners() {
  for (pid_t pid : openers_) {
    // A signal can interrupt the wait, so it is repeated; any other error gives up on that pid.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  openers_.clear();
}

void DesktopDevice::ReapOpeners() {
  // With WNOHANG, 0 means still running and the pid is kept; an ended child or an error removes
  // it.
  std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace bs

/*
 * Default memory and network answers, read from the system's files, for platforms that override
 * neither.
 */
#include "engine/device/device_backend.h"

#include "engine/device/native_device_info.h"

namespace bs {

int DeviceBackend::SystemMemorySize() {
  return native_device_info::SystemMemoryMegabytes();
}

bool DeviceBackend::InternetReachable() {
  return native_device_info::NetworkReachable();
}

}  // namespace bs

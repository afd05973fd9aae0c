/*
 * Reads memory size and network routes out of text tables; the parsers take any stream, and the
 * functions without arguments only open the system's files for them.
 */
#include "engine/device/native_device_info.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace bs::native_device_info {

int MemTotalMegabytes(std::istream& meminfo) {
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string name;
    std::int64_t kilobytes = 0;
    // The name is matched with its colon and the unit is left unread: 24678068 kB gives 24678068 /
    // 1024 = 24099, rounded down.
    if (fields >> name >> kilobytes && name == "MemTotal:" && kilobytes > 0) {
      return static_cast<int>(kilobytes / 1024);
    }
  }
  return 0;
}

bool HasNetworkRoute(std::istream& route) {
  std::string line;
  std::getline(route, line);  // the column names
  while (std::getline(route, line)) {
    std::istringstream fields(line);
    std::string interface_name;
    if (fields >> interface_name && interface_name != "lo") return true;
  }
  return false;
}

int SystemMemoryMegabytes() {
  std::ifstream meminfo("/proc/meminfo");
  return meminfo ? MemTotalMegabytes(meminfo) : 0;
}

bool NetworkReachable() {
  std::ifstream route("/proc/net/route");
  return route && HasNetworkRoute(route);
}

}  // namespace bs::native_device_info

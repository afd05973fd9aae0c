#pragma once

#include <istream>

namespace bs {

// What the device tells about itself where the system shows it as files: its memory and whether
// a network other than the machine's own loopback is there.
namespace native_device_info {

// Megabytes of memory from a /proc/meminfo text ("MemTotal:  24678068 kB"); 0 without the line.
int MemTotalMegabytes(std::istream& meminfo);
// Whether a /proc/net/route text lists a route through an interface other than loopback.
bool HasNetworkRoute(std::istream& route);

// The same from this machine's files; 0 and false where there are none.
int SystemMemoryMegabytes();
bool NetworkReachable();

}  // namespace native_device_info
}  // namespace bs

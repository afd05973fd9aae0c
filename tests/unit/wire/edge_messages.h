#pragma once
// Every message kind with ordinary and edge values: empty and longest strings, extreme numbers,
// special floats, every value type, the most arguments a call may carry, every error code.

#include <vector>

#include "net/wire/messages.h"

namespace bs::net::wire {

std::vector<Message> EdgeMessages();

}  // namespace bs::net::wire

#pragma once
// The client's settings that come by name from where it runs: the process environment on the
// desktop, the address's query in a browser page (which hands them to the game as its
// environment). They say where the room server and the backend are and whether ship turns are
// logged.

#include <memory>

#include "engine/core/world.h"
#include "platform/http/http_transport.h"

namespace bs {

// Adds the one networking service and the web requests (through this transport) to the World,
// both set up from the environment.
void ApplyClientSettings(World& world, std::unique_ptr<HttpTransport> http);

}  // namespace bs

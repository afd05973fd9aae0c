#pragma once

namespace bs {

class World;

// Tells the World's networking service, if it has one, that the app went to the background
// (true) or came back (false): an online session left in the background past the service's
// background time-out is dropped.
void PauseNetwork(World& world, bool paused);

}  // namespace bs

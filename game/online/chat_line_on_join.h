#pragma once
// One chat line that this World's captain sends by itself, once, on first entering a battle
// room (the client's --chat): headless clients talk to each other in tests and demos.

#include <string>

namespace bs {

class World;

struct ChatLineOnJoin {
  std::string line;
  bool sent = false;

  static ChatLineOnJoin& Of(World& world);
};

}  // namespace bs

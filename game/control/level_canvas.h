#pragma once

namespace bs {

class Canvas;

// The campaign level's battle controller as the ship labels reach it: the main canvas their
// labels go on. A scene service of the campaign level scene.
class LevelCanvas {
 public:
  virtual ~LevelCanvas() = default;
  virtual Canvas* maincanvas() const = 0;
};

}  // namespace bs

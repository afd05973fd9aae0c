#pragma once

#include <string_view>

namespace bs {

class World;

// A service of the World that hooks into every frame (physics, input, UI, preferences,
// networking, web requests). Hooks run in the order systems were added. Within a frame:
//   OnFrameBegin        first: deliver received messages, backend answers and input
//   fixed steps         components' FixedUpdate, then OnFixedStep(dt): physics and triggers
//   OnUpdate            before components' Update (UI event dispatch)
//   OnLateUpdate        after components' LateUpdate
//   OnRender            after all game logic of the frame
//   OnFrameEnd          after destroys and scene loads: flush what the frame produced
// OnSceneLoaded runs after a scene's builder and its objects' Awake and OnEnable.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;

  World& world() const { return *world_; }

  virtual void OnAttach() {}
  virtual void OnFrameBegin() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}
  virtual void OnSceneLoaded(std::string_view /*scene_name*/) {}

 private:
  friend class World;
  World* world_ = nullptr;
};

}  // namespace bs

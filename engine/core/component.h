#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Collider;
class Collision;
class GameObject;
class Transform;
class World;

// A script attached to a GameObject. The World calls its hooks:
//   Awake        once, when its object is first active (at creation, or at the end of the
//                building of a scene or prefab, so that the builder's settings are in place)
//   OnEnable     each time it becomes enabled on an active object
//   Start        once, before its first FixedUpdate, Update or LateUpdate
//   FixedUpdate  every fixed step (0.02 s); Update and LateUpdate every frame
//   OnDisable    when it is disabled or its object (or a parent) is deactivated or destroyed
//   OnDestroy    when it or its object is destroyed, at the end of the frame (only after Awake)
// Deactivating its object (or a parent) stops its routines; delayed calls keep running until
// cancelled or the component is destroyed. An exception thrown by a hook is logged.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *game_object_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  std::uint64_t instanceId() const { return instance_id_; }
  // The object's name, as logs show it.
  const std::string& name() const;
  // The class name, for logs.
  std::string TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  // Marked for destruction at the end of the frame.
  bool destroyed() const { return destroy_marked_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines run until they end, are stopped, or the object is deactivated or destroyed.
  // Starting one on an inactive object is refused with a warning (empty handle).
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  std::size_t runningRoutines() const;

  // Delayed calls by name, on scaled time.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float repeat_rate,
                       std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 private:
  friend class World;
  friend class GameObject;
  template <class>
  friend class Ref;

  GameObject* game_object_ = nullptr;
  // Its object's, kept at hand: read by nearly every hook.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  std::uint64_t instance_id_ = 0;
  std::uint32_t ref_slot_ = 0;  // in the World's table of live objects and components
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable called and not yet matched by OnDisable
  bool started_ = false;
  bool start_queued_ = false;
  bool awake_queued_ = false;
  bool destroy_marked_ = false;
  bool destroying_ = false;
};

}  // namespace bs

#include "engine/core/game_object.h"

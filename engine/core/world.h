#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_services.h"
#include "engine/core/transform.h"
#include "engine/core/world_system.h"
#include "engine/log/log.h"
#include "engine/random/rng.h"
#include "engine/routines/invoke_scheduler.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/prefab_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace bs {

// One running game instance: objects, clock, random numbers, log, scenes, prefabs, routines,
// world systems, per-World context objects and the running scene's services. Nothing is shared
// between two Worlds.
//
// A frame (Step):
//   systems' OnFrameBegin
//   fixed steps (0..5): FixedUpdate, systems' OnFixedStep, routines waiting for a fixed step
//   systems' OnUpdate, components' Update
//   routines and delayed calls that are due
//   components' LateUpdate, systems' OnLateUpdate
//   systems' OnRender
//   end of frame: destroys that are due, a requested scene load, systems' OnFrameEnd
// Pending Start calls run before the fixed steps, before Update and before LateUpdate.
class World {
 public:
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

  explicit World(std::uint64_t seed = Rng::kDefaultSeed);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The only clock: runs one frame of dt seconds.
  void Step(float dt);
  void StepFrames(int frames, float dt = kDefaultFrameTime);
  // As many frames of dt as fit in the given seconds (rounded to the nearest frame).
  void StepSeconds(float seconds, float dt = kDefaultFrameTime);
  bool stepping() const { return stepping_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // At the end of the frame in which delay seconds (scaled time) have passed. Destroying an
  // object destroys everything below it.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);
  void DontDestroyOnLoad(GameObject* object) { scenes_.DontDestroyOnLoad(object); }

  // By name among active objects, or by path from a root ("Ship/Cannon Holder/Cannon").
  GameObject* Find(std::string_view name_or_path) const;
  // Active objects only, in creation order.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (Component* c : components_) {
      if (c->destroying_ || (!include_inactive && !c->gameObject().activeInHierarchy())) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (c->destroying_ || (!include_inactive && !c->gameObject().activeInHierarchy())) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }
  // nullptr once the object or component has been freed.
  GameObject* FindById(std::uint64_t instance_id) const;
  Component* FindComponentById(std::uint64_t instance_id) const;

  // Counts the changes that may alter what a ray test meets: a move of a transform that carries
  // a collider (or has one below it) and any object's change of layer. While it stands still,
  // physics may keep what it placed for earlier ray tests.
  std::uint64_t queryVersion() const { return query_version_; }
  // Counts the times any transform was given a new parent.
  std::uint64_t hierarchyVersion() const { return hierarchy_version_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Rng& rng() { return rng_; }
  // The seed the World was made with: other random streams of the World start from it.
  std::uint64_t seed() const { return seed_; }
  Layers& layers() { return layers_; }
  const Layers& layers() const { return layers_; }
  SceneManager& scenes() { return scenes_; }
  PrefabRegistry& prefabs() { return prefabs_; }
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<WorldSystem, T>, "systems derive from WorldSystem");
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    system->world_ = this;
    systems_.push_back(std::move(system));
    system_by_type_[std::type_index(typeid(T))] = &ref;
    ref.OnAttach();
    return ref;
  }
  // The system of exactly this type, else the first one derived from it; nullptr for none.
  template <class T>
  T* FindSystem() const {
    auto it = system_by_type_.find(std::type_index(typeid(T)));
    if (it != system_by_type_.end()) return static_cast<T*>(it->second);
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  // As FindSystem, for systems the caller cannot do without: throws std::logic_error if absent.
  template <class T>
  T& System() const {
    T* s = FindSystem<T>();
    if (s == nullptr)
      throw std::logic_error(std::string("missing world system ") + typeid(T).name());
    return *s;
  }

  // Per-World state that outlives scene loads (the game's "static" fields), made on first use
  // (from the World when T takes a World&) and destroyed with the World, last.
  template <class T>
  T& Context() {
    auto key = std::type_index(typeid(T));
    auto it = contexts_.find(key);
    if (it == contexts_.end()) {
      std::unique_ptr<ContextBase> holder;
      if constexpr (std::is_constructible_v<T, World&>) {
        holder = std::make_unique<ContextHolder<T>>(*this);
      } else {
        holder = std::make_unique<ContextHolder<T>>();
      }
      it = contexts_.emplace(key, std::move(holder)).first;
      context_order_.push_back(key);
    }
    return static_cast<ContextHolder<T>&>(*it->second).value;
  }

  // The running scene's services, which its builder registers (see SceneServices); loading a
  // scene starts with none. Get for a service the caller needs, Find for one that may be absent.
  SceneServices& services() { return services_; }
  template <class T>
  T& Get() {
    return services_.Get<T>();
  }
  template <class T>
  T* Find() const {
    return services_.Find<T>();
  }

  // While one is alive, components added or activated wait with Awake and OnEnable until the
  // outermost scope ends, so that a builder can configure them first (scenes and prefabs).
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { ++world_.build_depth_; }
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // The app went to the background (true) or came back (false).
  void ApplicationPause(bool paused);
  // Tells every active component the app is quitting.
  void ApplicationQuit();
  // Game code asks the app to quit; the app loop reads quitRequested().
  void RequestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;

  struct ContextBase {
    virtual ~ContextBase() = default;
  };
  template <class T>
  struct ContextHolder : ContextBase {
    template <class... Args>
    explicit ContextHolder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  struct PendingDestroy {
    std::uint64_t id = 0;
    bool component = false;
    double at = 0.0;
  };
  static constexpr int kTearDownRounds = 4;
  enum class Hook {
    kAwake,
    kOnEnable,
    kStart,
    kFixedUpdate,
    kUpdate,
    kLateUpdate,
    kOnDisable,
    kOnDestroy
  };

  void AttachComponent(GameObject& owner, std::unique_ptr<Component> component,
                       std::uint8_t frame_hooks);
  void RefreshComponent(Component& c);
  void UpdateActiveState(GameObject& object);
  void EndBuild();
  void NoteQueryChange() { ++query_version_; }
  void NoteHierarchyChange() { ++hierarchy_version_; }
  // The slot table behind Ref: slot_ids_[slot] is the id of the live object or component that
  // holds the slot, 0 for a free one (ids start at 1, slot 0 is never handed out).
  friend const std::vector<std::uint64_t>* ref_detail::SlotTable(const World& world);
  std::uint32_t TakeSlot(std::uint64_t id);
  void FreeSlot(std::uint32_t slot, std::uint64_t id);
  void Call(Component& c, Hook hook);
  void RunPendingStarts();
  void RunPhase(const std::vector<Component*>& list, Hook hook);
  void RunFixedStep();
  void EndOfFrame();
  void ProcessDueDestroys();
  void TearDown(GameObject& root);
  void TearDownComponent(Component& c);
  void FreeTornDown();
  void LoadSceneNow(std::size_t entry);
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  }

  Time time_;
  Log log_;
  std::uint64_t seed_;
  Rng rng_;
  Layers layers_;
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> system_by_type_;
  std::unordered_map<std::type_index, std::unique_ptr<ContextBase>> contexts_;
  std::vector<std::type_index> context_order_;
  SceneServices services_{log_};

  // Before the objects: a Ref read while the last of them are freed finds the table.
  std::vector<std::uint64_t> slot_ids_{0};
  std::vector<std::uint32_t> free_slots_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<std::uint64_t, GameObject*> object_by_id_;
  std::vector<Component*> components_;
  // Subsequences of components_ (creation order): those whose type overrides the hook.
  std::vector<Component*> fixed_updaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> late_updaters_;
  std::unordered_map<std::uint64_t, Component*> component_by_id_;
  std::vector<Component*> start_queue_;
  std::vector<Component*> awake_queue_;
  std::vector<PendingDestroy> pending_destroys_;
  // Torn down and not yet freed.
  std::vector<GameObject*> torn_objects_;
  std::vector<Component*> torn_components_;
  std::uint64_t next_instance_id_ = 1;
  std::uint64_t query_version_ = 0;
  std::uint64_t hierarchy_version_ = 0;
  int build_depth_ = 0;
  bool stepping_ = false;
  bool loading_scene_ = false;
  bool torn_down_pending_ = false;
  bool quit_requested_ = false;

  // Declared last: their builders and loads reach back into everything above.
  SceneManager scenes_;
  PrefabRegistry prefabs_;
};

}  // namespace bs

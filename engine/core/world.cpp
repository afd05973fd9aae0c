/*
 * Runs the frame loop of one game instance and manages its objects and components from creation to
 * freeing. Attaching a component or changing an object's active state leads to RefreshComponent,
 * which fires Awake, OnEnable and OnDisable and queues Start for RunPendingStarts. Destroy records
 * an id and a due time; at the end of the frame the teardown methods run the closing hooks and set
 * destroying_, and FreeTornDown then releases the memory. Until that sweep the pointers in the
 * phase lists stay valid, and flags such as live_ and started_ decide who is still called.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace bs {

// Hands out the vector itself, not its data pointer, because TakeSlot may grow it and move the
// elements.
const std::vector<std::uint64_t>* ref_detail::SlotTable(const World& world) {
  return &world.slot_ids_;
}

// Members are built in the header's order, not this list's: time_ and log_ must stay declared
// before routines_ and invokes_, which take them here.
World::World(std::uint64_t seed)
    : seed_(seed),
      rng_(seed),
      routines_(time_, log_),
      invokes_(time_, log_),
      scenes_(*this),
      prefabs_(*this) {}

World::~World() {
  stepping_ = true;  // scene loads requested while tearing down never run
  // OnDestroy hooks may create objects (an explosion); a few rounds take those too.
  for (int round = 0; round < kTearDownRounds && !objects_.empty(); ++round) {
    for (GameObject* root : RootObjects()) TearDown(*root);
    FreeTornDown();
  }
  // Systems are moved out first, so FindSystem finds none while they are destroyed, newest first.
  std::vector<std::unique_ptr<WorldSystem>> systems;
  systems.swap(systems_);
  system_by_type_.clear();
  while (!systems.empty()) systems.pop_back();
  // Newest first as well: a context that fetched another one in its constructor was recorded after
  // it, so it is erased before the one it uses.
  for (auto it = context_order_.rbegin(); it != context_order_.rend(); ++it) contexts_.erase(*it);
}

void World::Step(float dt) {
  if (stepping_) {
    log_.Error("World::Step called from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  int fixed_steps = time_.BeginFrame(dt);
  log_.SetFrame(time_.frameCount());
  ForEachSystem([](WorldSystem& s) { s.OnFrameBegin(); });
  for (int i = 0; i < fixed_steps; ++i) RunFixedStep();
  RunPendingStarts();
  ForEachSystem([](WorldSystem& s) { s.OnUpdate(); });
  RunPhase(updaters_, Hook::kUpdate);
  routines_.ResumeFrame();
  invokes_.RunDue();
  // Catches components made by Update, routines or delayed calls: they missed this frame's Update
  // but, once started, still get its LateUpdate.
  RunPendingStarts();
  RunPhase(late_updaters_, Hook::kLateUpdate);
  ForEachSystem([](WorldSystem& s) { s.OnLateUpdate(); });
  ForEachSystem([](WorldSystem& s) { s.OnRender(); });
  EndOfFrame();
  ForEachSystem([](WorldSystem& s) { s.OnFrameEnd(); });
  stepping_ = false;
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

// The negated test also turns away a NaN dt. The quotient is rounded, not cut off: 0.02 s at 1/60
// s is 1.2 frames, so one runs. Negative seconds run none.
void World::StepSeconds(float seconds, float dt) {
  if (!(dt > 0.0f)) return;
  StepFrames(static_cast<int>(std::nearbyint(seconds / dt)), dt);
}

void World::RunFixedStep() {
  time_.BeginFixedStep();
  // Inside the loop over fixed steps, so that a component made in one step is started and gets
  // FixedUpdate in the next step of the same frame.
  RunPendingStarts();
  RunPhase(fixed_updaters_, Hook::kFixedUpdate);
  float dt = time_.fixedDeltaTime();
  ForEachSystem([dt](WorldSystem& s) { s.OnFixedStep(dt); });
  routines_.ResumeFixedStep();
  time_.EndFixedStep();
}

// Goes by index because a hook may add a component and move the list's storage. The flags are read
// at each turn, so a component switched off or torn down by an earlier one in the same phase is
// skipped.
void World::RunPhase(const std::vector<Component*>& list, Hook hook) {
  // Components added during the phase wait for the next one (after their Start).
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->live_ && c->started_) Call(*c, hook);
  }
}

void World::RunPendingStarts() {
  // A Start hook may queue further components; they land in the emptied start_queue_ and are taken
  // by the next round, until none is left.
  while (!start_queue_.empty()) {
    std::vector<Component*> batch;
    batch.swap(start_queue_);
    for (Component* c : batch) {
      // Cleared even when Start is skipped: a component disabled while waiting can then be queued
      // again by RefreshComponent once it is enabled.
      c->start_queued_ = false;
      if (c->live_ && !c->started_) {
        c->started_ = true;
        Call(*c, Hook::kStart);
      }
    }
  }
}

void World::Call(Component& c, Hook hook) {
  // Indexed by the value of Hook, so both lists must keep the same order.
  static constexpr const char* kHookNames[] = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                               "Update", "LateUpdate", "OnDisable", "OnDestroy"};
  // A std::exception from one hook is logged and the frame goes on. Callers set awoken_, live_ or
  // started_ before calling, so a hook that failed is not tried again on the next refresh.
  try {
    switch (hook) {
      case Hook::kAwake:
        c.Awake();
        break;
      case Hook::kOnEnable:
        c.OnEnable();
        break;
      case Hook::kStart:
        c.Start();
        break;
      case Hook::kFixedUpdate:
        c.FixedUpdate();
        break;
      case Hook::kUpdate:
        c.Update();
        break;
      case Hook::kLateUpdate:
        c.LateUpdate();
        break;
      case Hook::kOnDisable:
        c.OnDisable();
        break;
      case Hook::kOnDestroy:
        c.OnDestroy();
        break;
    }
  } catch (const std::exception& e) {
    log_.Error(c.TypeName() + "." + kHookNames[static_cast<int>(hook)] + " on " + c.name() +
               " failed: " + e.what());
  }
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  // Objects and components draw ids from this one counter and are appended as they are made, which
  // keeps objects_ and components_ sorted by id. FreeTornDown's binary searches depend on that.
  auto object = std::make_unique<GameObject>(*this, std::move(name), next_instance_id_++);
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  object_by_id_[ref.instance_id_] = &ref;
  ref.ref_slot_ = TakeSlot(ref.instance_id_);
  if (parent != nullptr) {
    ref.transform_.SetParent(&parent->transform_, false);
  }
  return &ref;
}

void World::AttachComponent(GameObject& owner, std::unique_ptr<Component> component,
                            std::uint8_t frame_hooks) {
  Component& c = *component;
  c.game_object_ = &owner;
  c.transform_ = &owner.transform_;
  c.world_ = this;
  c.instance_id_ = next_instance_id_++;
  owner.components_.push_back(std::move(component));
  components_.push_back(&c);
  if (frame_hooks & kFixedUpdateHook) fixed_updaters_.push_back(&c);
  if (frame_hooks & kUpdateHook) updaters_.push_back(&c);
  if (frame_hooks & kLateUpdateHook) late_updaters_.push_back(&c);
  component_by_id_[c.instance_id_] = &c;
  c.ref_slot_ = TakeSlot(c.instance_id_);
  if (owner.destroying_) {
    // Added to an object that is going away: it goes too, never woken.
    c.destroying_ = true;
    c.destroy_marked_ = true;
    torn_components_.push_back(&c);
    torn_down_pending_ = true;
    return;
  }
  RefreshComponent(c);
}

// Brings a component in line with its object's active state and its own enabled_ flag. Calling it
// again without a change does nothing, and inside a BuildScope it only queues the component, once.
void World::RefreshComponent(Component& c) {
  if (build_depth_ > 0) {
    if (!c.awake_queued_) {
      c.awake_queued_ = true;
      awake_queue_.push_back(&c);
    }
    return;
  }
  GameObject& go = *c.game_object_;
  bool active = go.active_in_hierarchy_ && !c.destroying_;
  if (active && !c.awoken_) {
    c.awoken_ = true;
    Call(c, Hook::kAwake);
  }
  // Worked out after Awake, since that hook may disable the component or deactivate its object;
  // OnEnable is then not called.
  bool want_live = go.active_in_hierarchy_ && c.enabled_ && !c.destroying_;
  if (want_live && !c.live_) {
    c.live_ = true;
    Call(c, Hook::kOnEnable);
    // OnEnable may have switched the component off again, so live_ is checked once more. Start is
    // queued once in a component's life, however often it is enabled later.
    if (c.live_ && !c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      start_queue_.push_back(&c);
    }
  } else if (!want_live && c.live_) {
    c.live_ = false;
    Call(c, Hook::kOnDisable);
  }
}

void World::EndBuild() {
  // Only the outermost scope wakes anything: with two scopes open, the inner one's end takes the
  // depth from 2 to 1 and returns.
  if (--build_depth_ > 0) return;
  // Components added by these hooks are handled at once (the scope is over).
  std::vector<Component*> batch;
  batch.swap(awake_queue_);
  for (Component* c : batch) {
    c->awake_queued_ = false;
    RefreshComponent(*c);
  }
}

// Recomputes whether an object is active from its own flag and its parent's state, then passes a
// change down the tree. If the result is the same the whole subtree is skipped, as nothing below
// can have changed through it.
void World::UpdateActiveState(GameObject& object) {
  Transform* parent = object.transform_.parent_;
  bool active = object.active_self_ && (parent == nullptr || parent->owner_.active_in_hierarchy_);
  if (active == object.active_in_hierarchy_) return;
  object.active_in_hierarchy_ = active;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // Deactivating the object ends its components' routines, but delayed calls in invokes_ are
    // left alone. RefreshComponent itself stops neither.
    if (!active) routines_.StopAll(&c);
    RefreshComponent(c);
  }
  // Copy: hooks may reparent children.
  std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) UpdateActiveState(child->owner_);
}

void World::Destroy(GameObject* object, float delay) {
  if (object == nullptr || object->destroying_) return;
  object->destroy_marked_ = true;
  // Keeps the id, not the pointer, so an object freed earlier by other means is simply not found
  // when the entry falls due. At time 10 a delay of 2.5 gives 12.5; a negative delay counts as 0.
  pending_destroys_.push_back(
      {object->instance_id_, false, time_.timeAsDouble() + std::max(0.0f, delay)});
}

void World::Destroy(Component* component, float delay) {
  if (component == nullptr || component->destroying_) return;
  component->destroy_marked_ = true;
  pending_destroys_.push_back(
      {component->instance_id_, true, time_.timeAsDouble() + std::max(0.0f, delay)});
}

void World::EndOfFrame() {
  ProcessDueDestroys();
  if (scenes_.pending_) {
    std::size_t entry = *scenes_.pending_;
    // Reset before loading, so a load requested by the new scene's builder or hooks is kept for a
    // later frame, not wiped.
    scenes_.pending_.reset();
    LoadSceneNow(entry);
    // Objects that the new scene destroyed without delay while it was being built go in this same
    // frame.
    ProcessDueDestroys();
  }
}

void World::ProcessDueDestroys() {
  double now = time_.timeAsDouble();
  // OnDestroy hooks may destroy more; those go in the same frame.
  for (bool again = true; again;) {
    again = false;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& p : pending_destroys_) {
      (p.at <= now ? due : later).push_back(p);
    }
    // Swapped before any hook runs, so that destroys requested by hooks go into the list the next
    // pass reads. Since now is fixed, a request without delay is due in that pass.
    pending_destroys_.swap(later);
    for (const PendingDestroy& p : due) {
      if (p.component) {
        if (Component* c = FindComponentById(p.id); c != nullptr && !c->destroying_) {
          TearDownComponent(*c);
        }
      } else if (GameObject* go = FindById(p.id); go != nullptr && !go->destroying_) {
        TearDown(*go);
      }
      again = true;
    }
    if (again) FreeTornDown();
  }
}

// Sets destroying_ first, so a Destroy call from the hooks is ignored and RefreshComponent cannot
// enable the component again. Routines and delayed calls are cancelled after OnDisable, which
// covers those it started. A component that never woke gets no OnDestroy.
void World::TearDownComponent(Component& c) {
  c.destroying_ = true;
  c.destroy_marked_ = true;
  torn_components_.push_back(&c);
  if (c.live_) {
    c.live_ = false;
    Call(c, Hook::kOnDisable);
  }
  routines_.StopAll(&c);
  invokes_.CancelAll(&c);
  if (c.awoken_) Call(c, Hook::kOnDestroy);
  torn_down_pending_ = true;
}

void World::TearDown(GameObject& root) {
  // Collects the subtree level by level and marks all of it before the first hook runs. For A with
  // children B and C, and D below B, the hooks run in the order A, B, C, D.
  std::vector<GameObject*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    if (!subtree[i]->destroying_) torn_objects_.push_back(subtree[i]);
    subtree[i]->destroying_ = true;
    subtree[i]->destroy_marked_ = true;
    for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->owner_);
  }
  for (GameObject* go : subtree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (!go->components_[i]->destroying_) TearDownComponent(*go->components_[i]);
    }
  }
  torn_down_pending_ = true;
}

void World::FreeTornDown() {
  if (!torn_down_pending_) return;
  torn_down_pending_ = false;
  // Only what was torn down is visited: a frame usually frees a sound or two among thousands of
  // objects. Objects and components are kept in creation order, which is the order of their ids.
  auto by_id = [](const auto* a, const auto* b) { return a->instance_id_ < b->instance_id_; };
  // Children made under a dying object by its hooks go with it, in the creation order of the
  // dying objects.
  auto find_orphans = [this](std::vector<GameObject*>& orphans) {
    orphans.clear();
    for (GameObject* object : torn_objects_) {
      for (Transform* child : object->transform_.children_) {
        if (!child->owner_.destroying_) orphans.push_back(&child->owner_);
      }
    }
  };
  std::vector<GameObject*> orphans;
  for (find_orphans(orphans); !orphans.empty(); find_orphans(orphans)) {
    // Orphans are looked up again after the sort, so that they are torn down in the creation order
    // of their parents. The loop repeats because their hooks may make more children.
    std::sort(torn_objects_.begin(), torn_objects_.end(), by_id);
    find_orphans(orphans);
    for (GameObject* orphan : orphans) TearDown(*orphan);
  }
  for (GameObject* object : torn_objects_) {
    Transform* parent = object->transform_.parent_;
    // Only a surviving parent needs its child list trimmed; a dying one is freed together with
    // that list.
    if (parent == nullptr || parent->owner_.destroying_) continue;
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_),
                   siblings.end());
    object->transform_.parent_ = nullptr;
  }
  auto gone = [](Component* c) { return c->destroying_; };
  if (!torn_components_.empty()) {
    for (Component* c : torn_components_) {
      component_by_id_.erase(c->instance_id_);
      FreeSlot(c->ref_slot_, c->instance_id_);
    }
    Component* earliest =
        *std::min_element(torn_components_.begin(), torn_components_.end(), by_id);
    // Nothing before the earliest torn id can be gone, so the sweep starts there: with ids 3, 8,
    // 15 and 20 and 15 torn, the first two are not visited.
    auto first = std::lower_bound(components_.begin(), components_.end(), earliest, by_id);
    components_.erase(std::remove_if(first, components_.end(), gone), components_.end());
    // These lists and queues hold plain pointers and must drop them before the owners' lists below
    // free the components.
    for (std::vector<Component*>* list : {&fixed_updaters_, &updaters_, &late_updaters_}) {
      list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    }
    start_queue_.erase(std::remove_if(start_queue_.begin(), start_queue_.end(), gone),
                       start_queue_.end());
    awake_queue_.erase(std::remove_if(awake_queue_.begin(), awake_queue_.end(), gone),
                       awake_queue_.end());
    // Components destroyed on their own leave their living objects, in creation order of those.
    std::vector<GameObject*> owners;
    for (Component* c : torn_components_) {
      if (!c->game_object_->destroying_) owners.push_back(c->game_object_);
    }
    std::sort(owners.begin(), owners.end(), by_id);
    // An object that lost several components is listed once for each, so duplicates are removed.
    // Components of dying objects are freed with those objects further down.
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (GameObject* owner : owners) {
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [](const std::unique_ptr<Component>& c) { return c->destroying_; }),
                 list.end());
    }
    torn_components_.clear();
  }
  if (!torn_objects_.empty()) {
    for (GameObject* object : torn_objects_) {
      object_by_id_.erase(object->instance_id_);
      FreeSlot(object->ref_slot_, object->instance_id_);
    }
    GameObject* earliest = *std::min_element(torn_objects_.begin(), torn_objects_.end(), by_id);
    auto first = std::lower_bound(objects_.begin(), objects_.end(), earliest->instance_id_,
                                  [](const std::unique_ptr<GameObject>& o, std::uint64_t id) {
                                    return o->instance_id_ < id;
                                  });
    torn_objects_.clear();
    objects_.erase(
        std::remove_if(first, objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->destroying_; }),
        objects_.end());
  }
}

void World::LoadSceneNow(std::size_t entry) {
  const SceneManager::Entry& scene = scenes_.entries_[entry];
  loading_scene_ = true;
  for (GameObject* root : RootObjects()) {
    // Only the root's own flag counts: a flagged child below an unflagged root goes with it.
    if (!root->dont_destroy_on_load_ && !root->destroying_) TearDown(*root);
  }
  FreeTornDown();
  // The old scene's pieces are gone; the builder registers the new one's.
  services_.Clear();
  scenes_.active_name_ = scene.name;
  scenes_.active_index_ = scene.build_index;
  time_.MarkLevelLoaded();
  // Copied so that it stays usable if entries_ changes while the builder runs.
  SceneManager::Builder builder = scene.builder;
  {
    // Opened outside the try block, so what the builder made before failing stays and is still
    // woken when the scope ends.
    BuildScope scope(*this);
    try {
      builder(*this);
    } catch (const std::exception& e) {
      log_.Error("scene " + scenes_.active_name_ + " failed to build: " + e.what());
    }
  }
  loading_scene_ = false;
  std::string name = scenes_.active_name_;
  ForEachSystem([&name](WorldSystem& s) { s.OnSceneLoaded(name); });
}

GameObject* World::Find(std::string_view name_or_path) const {
  if (name_or_path.find('/') != std::string_view::npos) {
    std::string_view path = name_or_path;
    // A leading slash is optional. "Ship/Cannon Holder/Cannon" splits into the root "Ship" and the
    // rest "Cannon Holder/Cannon"; "/Ship" leaves no rest and means the root itself. If several
    // roots share the name, the search goes on until one leads to an active match.
    if (path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (const auto& object : objects_) {
      if (object->transform_.parent_ != nullptr || object->name_ != root_name) continue;
      Transform* found = rest.empty() ? &object->transform_ : object->transform_.Find(rest);
      if (found != nullptr && found->owner_.active_in_hierarchy_) return &found->owner_;
    }
    return nullptr;
  }
  for (const auto& object : objects_) {
    if (object->active_in_hierarchy_ && object->name_ == name_or_path) return object.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->active_in_hierarchy_ && object->tag_ == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& object : objects_) {
    if (object->active_in_hierarchy_ && object->tag_ == tag) out.push_back(object.get());
  }
  return out;
}

// Returns a copy, so callers can tear down or create objects while going through it.
std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& object : objects_) {
    if (object->transform_.parent_ == nullptr && !object->destroying_) out.push_back(object.get());
  }
  return out;
}

std::uint32_t World::TakeSlot(std::uint64_t id) {
  std::uint32_t slot;
  if (free_slots_.empty()) {
    slot = static_cast<std::uint32_t>(slot_ids_.size());
    slot_ids_.push_back(id);
  } else {
    slot = free_slots_.back();
    free_slots_.pop_back();
    slot_ids_[slot] = id;
  }
  return slot;
}

void World::FreeSlot(std::uint32_t slot, std::uint64_t id) {
  // Does nothing if the slot no longer holds this id, so a slot already passed on to another owner
  // is not freed under it.
  if (slot_ids_[slot] != id) return;
  slot_ids_[slot] = 0;
  free_slots_.push_back(slot);
}

// Still returns an object that is torn down but not yet freed, which is why ProcessDueDestroys
// also checks destroying_.
GameObject* World::FindById(std::uint64_t instance_id) const {
  auto it = object_by_id_.find(instance_id);
  return it == object_by_id_.end() ? nullptr : it->second;
}

Component* World::FindComponentById(std::uint64_t instance_id) const {
  auto it = component_by_id_.find(instance_id);
  return it == component_by_id_.end() ? nullptr : it->second;
}

void World::ApplicationPause(bool paused) {
  // The count is taken up front, so components added by these hooks are not called. A failure is
  // logged and the rest are still told.
  std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c->live_) continue;
    try {
      c->OnApplicationPause(paused);
    } catch (const std::exception& e) {
      log_.Error(c->TypeName() + ".OnApplicationPause failed: " + e.what());
    }
  }
}

void World::ApplicationQuit() {
  std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c->live_) continue;
    try {
      c->OnApplicationQuit();
    } catch (const std::exception& e) {
      log_.Error(c->TypeName() + ".OnApplicationQuit failed: " + e.what());
    }
  }
}

}  // namespace bs

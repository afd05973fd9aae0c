#pragma once

#include <cstdint>

namespace bs {

class World;

// A reference to a GameObject or component that reads as null once it has been destroyed
// (freed at the end of a frame), instead of dangling. Reading it costs one look into the
// World's table of live slots: the slot it was made with still holds its target's id.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target)  // NOLINT: implicit, like assigning a pointer
      : world_(target != nullptr ? &target->world() : nullptr),
        id_(target != nullptr ? target->instanceId() : 0),
        target_(target),
        slot_(target != nullptr ? target->ref_slot_ : 0) {}

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  World* world_ = nullptr;
  std::uint64_t id_ = 0;
  T* target_ = nullptr;
  std::uint32_t slot_ = 0;
};

}  // namespace bs
